#pragma once
/// A property tree: group rows, and property rows with an editor chosen by the value's Qt
/// meta-type (integer and floating spin boxes, an entry list, a check box, a text field), a lock
/// toggle for lockable rows and the row's own buttons. Every edit, lock change and button click
/// reaches a virtual hook; a widget of this library is used by overriding them.
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "trel/QtPropertyData.h"

class QAbstractButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;

namespace trel {

class PanelButtonOption;
class ToolButtonOption;

/// One property row as the widget shows it.
struct PropertyRowInfo {
    int propertyId = 0;
    /// -1 for a top-level row.
    int groupId = -1;
    QString name;
    QString text;
    int type = 0;
    QVariant value;
    /// The value as the row shows it: a number, the chosen entry's text, "true"/"false", the text.
    QString displayText;
    bool canLock = false;
    bool locked = false;
    bool disabled = false;
    int buttonCount = 0;
};

class QPropertyWidget : public QFrame {
    Q_OBJECT
public:
    explicit QPropertyWidget(QWidget* parent = nullptr);
    ~QPropertyWidget() override;

    /// The property type of enumeration rows: the value is an entry index, the entry texts are
    /// the row record's extra value (a QStringList).
    static int GetEnumType();

    /// Removes every row and group.
    void Reset();
    /// Adds a group row under `parentGroupId` (-1: top level); returns its id (from 1 up).
    int AddPropertyGroup(int parentGroupId, const QString& name, const QString& caption);
    /// The id of the first group with this name; 0 when there is none.
    int FindPropertyIdGroupByName(const QString& name) const;
    /// Adds a property row under a group (-1: top level); false for an unknown group id.
    /// Types: 1 check box, 2 integer, 6 floating, 10 text, GetEnumType() entry list; any other
    /// type is a text field with an editor button (OnItemEditorButtonClicked).
    bool AddProperty(int groupId, int propertyId, const QString& name, const QString& text, int type,
                     const QVariant& value, const QtPropertyData& data);
    /// The least height of the tree, in pixels.
    void SetTreeWidgetHeight(double height);
    double GetTreeWidgetHeight() const { return m_treeHeight; }

    // Reading the rows, for hosts and tests.
    std::vector<PropertyRowInfo> GetRows() const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    /// Index of the first row with this name, -1 when none.
    int FindRow(const QString& name) const;
    /// The row's value editor (a spin box, combo box, check box or line edit); null out of range.
    QWidget* GetRowEditor(int row) const;
    /// Null for rows that cannot be locked.
    QAbstractButton* GetRowLockButton(int row) const;
    QAbstractButton* GetRowItemButton(int row, int index) const;
    /// Gives the keyboard to the first row editor that takes it (the last with `last`), showing
    /// its row; false when no row's editor does.
    bool FocusFirstEditor(bool last = false);
    /// Number of group rows.
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    QTreeView* GetTreeView() const { return m_tree; }

    /// Called once after rows were added or removed, when the event loop next runs (the host
    /// reports what the panel shows); an empty function removes it.
    static void SetRowsChangedListener(std::function<void(QPropertyWidget*)> listener);

signals:
    void rowsChanged();

    // The hooks, in this order; the defaults do nothing (the queries answer empty).
protected:
    virtual void OnPropertyValueChanged(int propertyId, const QVariant& value);
    /// `state` 1 locked, 0 unlocked; the third value is the row's group id.
    virtual void OnPropertyLockStateChanged(int propertyId, int state, int groupId);
    virtual void OnPropertyItemButtonClicked(int propertyId, int button);
    /// The tool button reports 0; panel buttons report their option's id.
    virtual void OnToolButtonClicked(int button);

public:
    virtual QString GetToolButtonStyle() { return QString(); }
    virtual PanelButtonOption* GetPanelButtonOption() { return nullptr; }
    virtual ToolButtonOption* GetToolButtonOption() { return nullptr; }

protected:
    /// No row of this widget has a bind button; the hook is there for widgets that add one.
    virtual void OnItemBindButtonClicked(int propertyId);
    virtual void OnItemEditorButtonClicked(int propertyId);

    QVBoxLayout* MainLayout() const { return m_layout; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PropertyDelegate;
    struct Row;
    struct Group {
        int id;
        QString name;
        QStandardItem* item;
    };
    void OnItemChanged(QStandardItem* item);
    void ScheduleRowsChanged();
    void FitColumns();
    void EditorButtonClicked(int row);
    /// The keyboard to the next row editor after `row` that takes it (before it, backwards),
    /// round past the ends; false when none does.
    bool FocusNextEditor(int row, bool forward);
    bool FocusRowEditor(int row);
    static QString DisplayText(const Row& row);

    QVBoxLayout* m_layout;
    QTreeView* m_tree;
    QStandardItemModel* m_model;
    class PropertyDelegate* m_delegate;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<Group> m_groups;
    int m_nextGroupId = 1;
    double m_treeHeight = 0.0;
    bool m_building = false;
    bool m_notifyPending = false;
};

}  // namespace trel
