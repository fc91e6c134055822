#pragma once
/// Creates the value editor of a property row by its type, and moves values between the
/// editor and the model.
#include <QPointer>
#include <QStyledItemDelegate>

class QKeyEvent;

namespace trel {

class QPropertyWidget;

enum PropertyRole : int {
    TypeRole = Qt::UserRole + 1,
    RowRole,
    EntriesRole,
    DisabledRole,
    RangeRole,
    PatternRole,
};

class PropertyDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PropertyDelegate(QPropertyWidget* widget);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kRowHeight = 22;

protected:
    /// Escape in an editor drops what was typed there and gives the keyboard back to where it
    /// came from; with nothing typed, Escape and Enter (and Space in a number box) go on there.
    /// Tab and Shift+Tab commit and move to the next or previous row's editor. The wheel edits
    /// only the editor that has the keyboard.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    /// Gives the keyboard back to where it came from, and sends `forward` (if any) on there.
    void GiveKeyboardBack(QWidget* editor, QKeyEvent* forward);

    QPropertyWidget* m_widget;
    // The widget outside the tree that had the keyboard before an editor took it.
    QPointer<QWidget> m_returnFocus;
};

}  // namespace trel
