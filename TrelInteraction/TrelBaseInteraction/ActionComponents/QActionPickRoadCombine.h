#pragma once
#include <QObject>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "TrelBaseInteractionExport.h"
// Complete types, so that receivers can connect to the signals with the pointer-to-member syntax.
#include "trel/AxisDbObject.h"
#include "vorm/Ui.h"

namespace trel {

/// The road selection with its own record, telling its outcome through Qt signals.
class TREL_BASE_INTERACTION_EXPORT QActionPickRoadCombine : public QObject, public ActionPickRoadCombine {
    Q_OBJECT
public:
    QActionPickRoadCombine();
    ~QActionPickRoadCombine() override;

signals:
    /// A road or route was chosen; `pAxis` is its axis (null when the database has none).
    void signalOnSelectRoad(vorm::IUiView* pView, AxisDbObject* pAxis, bool& IsContinue, bool& IsMark);
    void signalOnSelectCancel();

protected:
    void OnRoadPicked(vorm::IUiView* view) override;
    void OnRoadSelect(GUID axisId, vorm::IUiView* view) override;
    void OnSelectCancel() override;

    /// The form's own record; derived classes read the outcome here.
    SPickRoadExchangeData m_data;
};

}  // namespace trel
