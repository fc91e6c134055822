#include "DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>

namespace trel_test {
namespace {

QListWidget* ListOf(QWidget* dialog) { return dialog ? dialog->findChild<QListWidget*>() : nullptr; }

}  // namespace

QStringList ListItems(QWidget* dialog) {
    QStringList items;
    if (QListWidget* list = ListOf(dialog))
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

bool ClickListItem(QWidget* dialog, const QString& text, bool doubleClick) {
    QListWidget* list = ListOf(dialog);
    if (!list) return false;
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->scrollToItem(found.front());
    const QPoint centre = list->visualItemRect(found.front()).center();
    // A double click is a press and release, then the double-click press and its release, as a mouse sends them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    if (doubleClick) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    return true;
}

void KeyToDialog(QWidget* dialog, int qtKey) {
    // A dialog just shown may not be active yet; once it is, its first widget has the focus.
    if (!dialog->focusWidget()) QApplication::setActiveWindow(dialog);
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey));
}

bool ClickDialogButton(QWidget* dialog, const QString& textOrName) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->text() == textOrName || b->objectName() == textOrName) {
            b->click();
            return true;
        }
    }
    return false;
}

}  // namespace trel_test
