#pragma once
#include <QObject>

#include "ActionComponents/TrelSelectSingleStakeAction.h"

namespace trel {

/// The single-stake action for receivers that connect instead of deriving; it owns the result
/// record. Receivers answer through IsCancel and IsRepeat, so connect directly on the same thread.
class TREL_BASE_INTERACTION_EXPORT QTrelSelectSingleStakeAction : public QObject, public TrelSelectSingleStakeAction {
    Q_OBJECT
public:
    /// `offsetMode` asks for a centre-line offset instead of a stake.
    QTrelSelectSingleStakeAction(trel::AxisDbObject* pAxis, bool offsetMode);
    QTrelSelectSingleStakeAction(trel::CRBRoadObj* pRoad, bool offsetMode);
    ~QTrelSelectSingleStakeAction() override;

    /// The result record: the road and axis chosen, the stake, or the cancel flag.
    const SPickRoadExchangeData& GetExchangeData() const { return m_ownData; }

signals:
    void SignalSelectStartStake(AxisDbObject* m_pCurrentAxis, bool m_bLeftSide, double m_dStartStake, bool& IsCancel,
                                bool& IsRepeat, double m_dOffset);
    void SignalSelectCancel();

protected:
    void OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStake, bool& IsCancel,
                            bool& IsRepeat) override;
    void OnSelectCanel() override;

private:
    SPickRoadExchangeData m_ownData;
};

}  // namespace trel
