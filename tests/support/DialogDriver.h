#pragma once
/// Real widget events into an open dialog, for the answers armed with PlatformFixture::OnNextDialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace trel_test {

/// The texts of the dialog's list, top to bottom (empty without a list).
QStringList ListItems(QWidget* dialog);
/// Clicks (or double-clicks) the list item with this text; false when there is none.
bool ClickListItem(QWidget* dialog, const QString& text, bool doubleClick = false);
/// A key to the widget of the dialog that has the focus (the dialog when none does).
void KeyToDialog(QWidget* dialog, int qtKey);
/// Clicks the button with this text or object name; false when there is none.
bool ClickDialogButton(QWidget* dialog, const QString& textOrName);

}  // namespace trel_test
