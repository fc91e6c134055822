/*
 * Turns each callback of the stake action into a Qt signal and returns the receiver's answer to
 * the action. IsMark goes through by reference, so a receiver writes straight to the flag the
 * action passed in.
 */
#include "ActionComponents/QComponentActionSelectRoadStake.h"

namespace trel {

QComponentActionSelectRoadStake::QComponentActionSelectRoadStake(std::wstring roadPrompt, trel::CRBRoadObj* road,
                                                                 std::wstring startPrompt, std::wstring endPrompt)
    : QObject(nullptr),
      ComponentActionSelectRoadStake(nullptr, std::move(roadPrompt), road, std::move(startPrompt),
                                     std::move(endPrompt)) {}

// Emitted in the destructor body, while the QObject base and its connections still exist. The
// object is already being destroyed, so receivers should not keep the sender.
QComponentActionSelectRoadStake::~QComponentActionSelectRoadStake() { emit signalOnActionCancel(); }

bool QComponentActionSelectRoadStake::OnSelectRoad(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, bool& IsMark) {
    // Starts as true, so the action goes on when nothing is connected or no receiver changes it.
    // The answer must be written before emit returns.
    bool isContinue = true;
    emit signalOnSelectRoad(pView, pRoad, isContinue, IsMark);
    return isContinue;
}

bool QComponentActionSelectRoadStake::OnSelectStartStake(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double stake,
                                                         bool IsLeftSide, bool& IsMark) {
    bool isContinue = true;
    emit signalOnSelectStartStake(pView, pRoad, stake, IsLeftSide, isContinue, IsMark);
    return isContinue;
}

bool QComponentActionSelectRoadStake::OnSelectStakes(vorm::IUiView* pView, trel::CRBRoadObj* pRoad,
                                                     double StartStake, double EndStake, bool IsLeftSide,
                                                     bool& IsMark) {
    bool isContinue = true;
    emit signalOnSelectStakes(pView, pRoad, StartStake, EndStake, IsLeftSide, isContinue, IsMark);
    return isContinue;
}

void QComponentActionSelectRoadStake::OnSelectCancel() { emit signalOnSelectCancel(); }

}  // namespace trel
