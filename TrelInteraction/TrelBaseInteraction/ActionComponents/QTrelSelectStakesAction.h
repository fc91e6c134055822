#pragma once
#include <QObject>

#include "ActionComponents/TrelSelectStakesAction.h"

namespace trel {

/// The stake-range action for receivers that connect instead of deriving; it owns the result
/// record. Receivers answer through IsCancel and IsRepeat, so connect directly on the same thread.
class TREL_BASE_INTERACTION_EXPORT QTrelSelectStakesAction : public QObject, public TrelSelectStakesAction {
    Q_OBJECT
public:
    explicit QTrelSelectStakesAction(trel::AxisDbObject* pAxis);
    explicit QTrelSelectStakesAction(trel::CRBRoadObj* pRoad);
    ~QTrelSelectStakesAction() override;

    /// The result record: the road and axis chosen, both stakes, or the cancel flag.
    const SPickRoadExchangeData& GetExchangeData() const { return m_ownData; }

signals:
    void SignalSelectStartStake(AxisDbObject* m_pCurrentAxis, bool m_bLeftSide, double m_dStartStake, bool& IsCancel,
                                bool& IsRepeat);
    void SignalSelectStartEndStake(AxisDbObject* m_pCurrentAxis, bool m_bLeftSide, double m_dStartStake,
                                   double m_dEndStake, bool& IsCancel, bool& IsRepeat);
    void SignalSelectCancel();

protected:
    void OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake, bool& IsCancel,
                            bool& IsRepeat) override;
    void OnSelectStartEndStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake, double dEndStake,
                               bool& IsCancel, bool& IsRepeat) override;
    void OnSelectCanel() override;

private:
    SPickRoadExchangeData m_ownData;
};

}  // namespace trel
