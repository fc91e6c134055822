#pragma once
#include <QObject>

#include "ActionComponents/ComponentActionSelectRoadStake.h"
// Receivers connect to signals that carry a view.
#include "vorm/Ui.h"

namespace trel {

/// The road-edge stake action for receivers that connect instead of deriving: each callback is a
/// signal whose receiver answers through IsContinue and IsMark (connect directly, same thread).
class TREL_BASE_INTERACTION_EXPORT QComponentActionSelectRoadStake : public QObject,
                                                                     public ComponentActionSelectRoadStake {
    Q_OBJECT
public:
    explicit QComponentActionSelectRoadStake(std::wstring roadPrompt = std::wstring(), trel::CRBRoadObj* road = nullptr,
                                             std::wstring startPrompt = std::wstring(),
                                             std::wstring endPrompt = std::wstring());
    /// Emits signalOnActionCancel first, whatever the outcome.
    ~QComponentActionSelectRoadStake() override;

signals:
    void signalOnSelectRoad(vorm::IUiView* pView, CRBRoadObj* pRoad, bool& IsContinue, bool& IsMark);
    void signalOnSelectStartStake(vorm::IUiView* pView, CRBRoadObj* pRoad, double stake, bool IsLeftSide,
                                  bool& IsContinue, bool& IsMark);
    void signalOnSelectStakes(vorm::IUiView* pView, CRBRoadObj* pRoad, double StartStake, double EndStake,
                              bool IsLeftSide, bool& IsContinue, bool& IsMark);
    void signalOnSelectCancel();
    void signalOnActionCancel();

public:
    // Public as in the action: a caller holding the wrapper may call them.
    bool OnSelectRoad(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, bool& IsMark) override;
    bool OnSelectStartStake(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double stake, bool IsLeftSide,
                            bool& IsMark) override;
    bool OnSelectStakes(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double StartStake, double EndStake,
                        bool IsLeftSide, bool& IsMark) override;
    void OnSelectCancel() override;
};

}  // namespace trel
