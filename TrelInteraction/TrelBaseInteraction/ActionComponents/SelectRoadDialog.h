#pragma once
#include <QDialog>
#include <QString>
#include <vector>

#include "vorm/Guid.h"

class QKeyEvent;
class QListWidgetItem;

namespace Ui {
class SelectRoadDialog;
}

/// The modal route list: choose an axis of the model, or ask to pick a road in the view instead.
class SelectRoadDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectRoadDialog(QWidget* parent);
    ~SelectRoadDialog() override;

    /// True when the dialog ended through the pick button.
    bool IsPickClicked();
    GUID GetSelectedAxisId();

private slots:
    void OnOkButtonClicked();
    void OnCancleButtonClicked();
    void OnPickButtonClicked();
    void OnListWidgetClicked(QListWidgetItem* item);
    void OnListWidgetDbClicked(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// The filter field hands the keys that move through a list on to the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    /// Shows the routes whose name holds `text` (any letter case); the highlight stays on a shown
    /// route, or goes to the first one shown.
    void ApplyFilter(const QString& text);

    Ui::SelectRoadDialog* m_pUi;
    bool m_bPickClicked = false;
    GUID m_selectedAxisId{};
    std::vector<QString> m_names;  // by row, for the filter
    std::vector<char> m_shown;     // by row: what the filter shows
};
