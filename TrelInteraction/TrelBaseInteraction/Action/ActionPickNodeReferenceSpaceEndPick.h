#pragma once
#include <vector>

#include "Action/SelectionBox.h"
#include "Action/TrelActionBase.h"
#include "PickFilter/PickFilterBase.h"
#include "vorm/ActionManager.h"
#include "vorm/Pick.h"

/// Picks again and again and merges each pick into the caller's selection: plain replaces,
/// Ctrl adds, Shift removes. A drag from a spot with nothing to pick takes a box: left to right
/// what lies wholly inside, right to left what it touches, through the same filter and merge.
/// Space or Enter ends with the selection, Escape cancels and empties it.
class ActionPickNodeReferenceSpaceEndPick : public trel::TrelActionBase {
public:
    ActionPickNodeReferenceSpaceEndPick(std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* pickedNodes,
                                        bool* isUserCancelled, vorm::Vector3d* pickedPoint, bool isSingleSelect,
                                        vorm::OwnerPtr<trel::PickFilterBase> pickFilter,
                                        const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickNodeReferenceSpaceEndPick() override;

    void SetContinuousPick(bool on);
    void InitAction(vorm::IUiView* view) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    bool PreviewKeyEvent() override;
    bool PreviewMouseEvent() override;
    bool OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnLButtonUp(vorm::IUiView* view, const vorm::Vector3d& pos) override;

    /// How a finished pick changes the selection, from the keys held at that moment.
    enum class MergeMode { Replace, Add, Remove };
    /// Exported alone for its table test; the class stays internal.
    TREL_BASE_INTERACTION_EXPORT static MergeMode MergeModeFor(bool ctrl, bool shift);

private:
    void EnterGettingNodeReference();
    /// Merges `nodes` into the caller's selection by the keys held and shows it highlighted.
    void Merge(vorm::IUiDocument* uiDocument, std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes,
               const vorm::KeyboardState& keys);
    /// Whether a press at `pos` finds nothing the pick would take, so it may start a box.
    bool PressOnNothing(vorm::IUiView* view, const vorm::Vector3d& pos) const;
    void OnPickMove(vorm::IUiView* view, const vorm::Vector3d& position);

    void AddNodes(vorm::IDocument* document, std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes);
    void RemoveNodes(vorm::IDocument* document, std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes);
    /// The caller's entry matching `node`, or end.
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>::iterator FindNode(
        vorm::IDocument* document, const vorm::IGraphicsNodeReference& node);

    bool m_bContinuousPick = true;
    bool m_bIsSingleSelect;
    bool* m_pIsUserCancelled;
    vorm::Vector3d* m_pPickedPoint;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* m_pPickedNodes;
    vorm::OwnerPtr<trel::PickFilterBase> m_opPickFilter;
    vorm::PickNodeReferenceOption m_pickOption;
    bool m_bPickFlag;
    bool m_bChildCancelled = false;
    vorm::Vector3d m_childPickedPoint;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_childPickedNodes;
    trel::detail::SelectionBox m_box;
};
