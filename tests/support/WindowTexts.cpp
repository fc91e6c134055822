/*
 * Gathers the strings held by a window's visible widgets and by other visible top-level windows,
 * and tests strings for the script they are written in. The collector returns a flat list without
 * empty entries; the two checks take one string each and keep no state between calls, so a caller
 * can run them over that list in any order.
 */
#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

namespace trel_test {

// The range starts at 0x3000, so CJK punctuation such as U+3002 counts even without an ideograph.
bool HasChinese(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) return true;
    return false;
}

QStringList ShownTexts(QWidget* window) {
    QStringList texts;
    // A dialog parented to the window is found here and again among the top-level widgets, so its
    // texts can appear twice.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != window) widgets << w << w->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // A widget inside a hidden parent is not visible either, so closed pages add nothing.
        if (!w->isVisible()) continue;
        texts << w->windowTitle() << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->text() << e->placeholderText();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) texts << p->toPlainText();
        if (auto* t = qobject_cast<QTreeWidget*>(w)) {
            for (int c = 0; c < t->columnCount(); ++c) texts << t->headerItem()->text(c);
            for (int i = 0; i < t->topLevelItemCount(); ++i) texts << t->topLevelItem(i)->text(0) << t->topLevelItem(i)->toolTip(0);
        }
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->horizontalHeaderItem(c)) texts << t->horizontalHeaderItem(c)->text();
            // Cells that were never given an item return null.
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->item(r, c)) texts << t->item(r, c)->text();
        }
    }
    // Actions are not widgets, so the visibility test does not apply to them.
    for (QAction* a : window->findChildren<QAction*>()) texts << a->text() << a->toolTip();
    texts.removeAll(QString());
    return texts;
}

QStringList EnglishWords(const QString& text, const QStringList& allowed) {
    // Ids and option names are typed as they stand in every language.
    static const QRegularExpression id(QStringLiteral("\\b[A-Za-z]+\\.[A-Za-z]+\\b|\\b[A-Za-z]+="));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QString rest = text;
    // Ids go first, or their parts would count as words: "Run Demo.PickRoad multi=2" leaves only
    // "Run".
    rest.remove(id);
    QStringList words;
    auto it = word.globalMatch(rest);
    while (it.hasNext()) {
        const QString w = it.next().captured(0);
        // The match is case-sensitive, and repeated words stay repeated.
        if (!allowed.contains(w)) words << w;
    }
    return words;
}

}  // namespace trel_test
