#pragma once
#include <QDialog>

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

private:
    void FillList();

    Ui::SelectRoadDialog* m_pUi;
    bool m_bPickClicked = false;
    GUID m_selectedAxisId{};
};
