/*
 * Forwards the start stake, the full range and a cancel of the stake-range selection as Qt
 * signals. The base is given the address of the record owned here, so the outcome can also be read
 * through GetExchangeData.
 */
#include "ActionComponents/QTrelSelectStakesAction.h"

namespace trel {

QTrelSelectStakesAction::QTrelSelectStakesAction(trel::AxisDbObject* pAxis)
    : QObject(nullptr), TrelSelectStakesAction(&m_ownData, pAxis) {
    // Assigned in the body, after the base constructor has run, so the record begins with default
    // values whichever constructor is used.
    m_ownData = SPickRoadExchangeData();
}

QTrelSelectStakesAction::QTrelSelectStakesAction(trel::CRBRoadObj* pRoad)
    : QObject(nullptr), TrelSelectStakesAction(&m_ownData, pRoad) {
    m_ownData = SPickRoadExchangeData();
}

QTrelSelectStakesAction::~QTrelSelectStakesAction() = default;

void QTrelSelectStakesAction::OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake,
                                                 bool& IsCancel, bool& IsRepeat) {
    emit SignalSelectStartStake(pAxis, bLeftSide, dStartStake, IsCancel, IsRepeat);
}

void QTrelSelectStakesAction::OnSelectStartEndStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake,
                                                    double dEndStake, bool& IsCancel, bool& IsRepeat) {
    // IsCancel and IsRepeat are the base's own references, so a receiver's answer reaches it
    // without being copied back.
    emit SignalSelectStartEndStake(pAxis, bLeftSide, dStartStake, dEndStake, IsCancel, IsRepeat);
}

void QTrelSelectStakesAction::OnSelectCanel() { emit SignalSelectCancel(); }

}  // namespace trel
