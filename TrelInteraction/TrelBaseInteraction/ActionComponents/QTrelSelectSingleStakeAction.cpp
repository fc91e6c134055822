/*
 * Forwards the result of the single-stake selection as Qt signals, and hands the base the record
 * in which that result is kept.
 */
#include "ActionComponents/QTrelSelectSingleStakeAction.h"

namespace trel {

QTrelSelectSingleStakeAction::QTrelSelectSingleStakeAction(trel::AxisDbObject* pAxis, bool offsetMode)
    : QObject(nullptr), TrelSelectSingleStakeAction(&m_ownData, pAxis) {
    // Runs after the base and the member are constructed, so the selection starts from a default
    // record.
    m_ownData = SPickRoadExchangeData();
    m_bOffsetMode = offsetMode;
}

QTrelSelectSingleStakeAction::QTrelSelectSingleStakeAction(trel::CRBRoadObj* pRoad, bool offsetMode)
    : QObject(nullptr), TrelSelectSingleStakeAction(&m_ownData, pRoad) {
    m_ownData = SPickRoadExchangeData();
    m_bOffsetMode = offsetMode;
}

QTrelSelectSingleStakeAction::~QTrelSelectSingleStakeAction() = default;

void QTrelSelectSingleStakeAction::OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStake,
                                                      bool& IsCancel, bool& IsRepeat) {
    // The callback carries no offset, so it is added here from the inherited m_dOffset.
    emit SignalSelectStartStake(pAxis, bLeftSide, dStake, IsCancel, IsRepeat, m_dOffset);
}

void QTrelSelectSingleStakeAction::OnSelectCanel() { emit SignalSelectCancel(); }

}  // namespace trel
