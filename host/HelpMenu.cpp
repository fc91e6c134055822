/*
 * Adds two entries to the Help menu and shows each one's text in a message box that can stay open
 * beside the view. Both entries go through Show, which keeps one box per entry, makes it on first
 * use and refills it on later calls. The texts are HTML built on every call, so the add-in list
 * set before a call is the one shown.
 */
#include "HelpMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#ifndef TREL_VERSION
// Must be a string literal when the build defines it, because AboutText pastes it into
// QStringLiteral.
#define TREL_VERSION "unknown"
#endif

namespace trelhost {

HelpMenu::HelpMenu(QWidget* window, QMenu* menu) : QObject(window), m_window(window) {
    QAction* keys = menu->addAction(tr("&Keys"), this, &HelpMenu::ShowKeys);
    keys->setObjectName(QStringLiteral("HelpKeys"));
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    menu->addAction(tr("&About"), this, &HelpMenu::ShowAbout)->setObjectName(QStringLiteral("HelpAbout"));
}

QString HelpMenu::KeysText() {
    // These rows are written by hand, not read from the actions, so a changed shortcut needs its
    // row changed too.
    const QStringList rows = {
        tr("Type a command's id anywhere outside a text field: it goes to the command line. "
           "Enter takes the entry marked in the list; a text several ids fit lists them."),
        tr("Enter or Space in the view with no command running: repeat the last command with its options."),
        tr("Right click in the view with no command running: repeat, recent commands, zoom."),
        tr("Escape: give up the running command, or clear the selection."),
        tr("Enter or Space ends a multiple pick; Escape or a right click gives up a pick."),
        tr("Tab, Shift+Tab while picking: step through the elements under the cursor. Ctrl+Tab: leave the view."),
        tr("Arrow keys: move the cursor in the view (Shift: ten pixels); Enter or Space clicks there."),
        tr("Ctrl+click adds to the selection, Shift+click removes; a box left to right takes what is inside, "
           "right to left what it touches."),
        tr("Wheel: zoom at the cursor. Middle button drag: pan. Middle double click: zoom to extents."),
        tr("Shift + middle button drag, or Ctrl+Shift+W and a box: zoom window. Ctrl+Shift+P: zoom previous "
           "(the last ten views). Ctrl+E or Home: zoom to extents."),
        tr("Ctrl+Z: undo. Ctrl+Shift+Z or Ctrl+Y: redo. Ctrl+O: open. F5: reload. F1: these keys. Ctrl+Q: exit."),
    };
    QString html = QStringLiteral("<ul>");
    // Escaped because the box reads the text as HTML: a "<" or "&" in a translated row would
    // otherwise be taken as markup.
    for (const QString& row : rows) html += QStringLiteral("<li>%1</li>").arg(row.toHtmlEscaped());
    return html + QStringLiteral("</ul>");
}

QString HelpMenu::AboutText() const {
    QStringList names;
    for (const QString& path : m_addins) names << QFileInfo(path).fileName().toHtmlEscaped();
    const QString addins = names.isEmpty() ? tr("none") : names.join(QStringLiteral(", "));
    // Both values go in with one arg call, so a "%1" inside a file name is not itself replaced.
    return tr("<b>Trel road workbench</b> %1<br>Add-ins loaded: %2").arg(QStringLiteral(TREL_VERSION), addins);
}

QMessageBox* HelpMenu::Show(QPointer<QMessageBox>& box, const QString& name, const QString& title, const QString& text) {
    // Closing deletes the box and the QPointer then reads null, so the next call builds a new one;
    // while it is open, the same box is reused.
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Close, m_window);
        box->setObjectName(name);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::RichText);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(text);
    box->show();
    box->raise();
    return box;
}

QMessageBox* HelpMenu::ShowKeys() { return Show(m_keys, QStringLiteral("HelpKeysBox"), tr("Keys"), KeysText()); }

QMessageBox* HelpMenu::ShowAbout() { return Show(m_about, QStringLiteral("HelpAboutBox"), tr("About"), AboutText()); }

}  // namespace trelhost
