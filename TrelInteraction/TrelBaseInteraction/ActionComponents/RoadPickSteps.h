#pragma once
/// What the road selections share: the translated prompt, the form beside the cursor, the start
/// of a road pick, and resolving a picked element to its road and axis.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorm/Action.h"
#include "vorm/Graphics.h"
#include "vorm/Guid.h"
#include "vorm/Values.h"

class InteractiveForm;

namespace vorm {
class IDocument;
class IUiView;
}  // namespace vorm

namespace trel {
class TrelActionBase;
}

namespace trel::detail {

/// The text through the translator, under the library's module name.
std::wstring TrText(const wchar_t* text);
/// Shows `tip` alone in the form.
void ShowTip(const std::shared_ptr<InteractiveForm>& form, const std::wstring& tip);
/// Moves the form beside the cursor; activates it only when it has a field to type into.
void FollowCursor(const std::shared_ptr<InteractiveForm>& form);
/// The view's database document; null when there is none.
vorm::IDocument* DocumentOfView(vorm::IUiView* view);

/// What a road pick offers: axes and every part of a road, or the road parts alone.
enum class RoadPickTargets { AxisOrRoad, RoadOnly };

/// A road pick to start: what it says and offers, and where its result goes (the picking
/// action's own storage, which outlives the pick).
struct RoadPickStart {
    const wchar_t* prompt;
    RoadPickTargets targets;
    vorm::CursorType cursor;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* pickedNodes;
    bool* cancelled;
    vorm::Vector3d* pickPoint;
    std::function<void(vorm::IUiView*, const vorm::Vector3d&)> onMove;
};

/// The road pick step's common start: the prompt on the prompt line and as the form's tip, the
/// picked nodes cleared and the cancelled flag reset, the node record, the pick option, the
/// cursor and the child pick, started at once as `action`'s child. `form` is not null here.
void StartRoadPick(TrelActionBase& action, const std::shared_ptr<InteractiveForm>& form, const RoadPickStart& start);

/// The road on `axisId` at `point`: the first listed whose segments cover the stake there, else
/// the first road on the axis; the null GUID when the axis carries none.
GUID RoadOnAxisAt(const GUID& axisId, const vorm::Vector3d& point);

/// Resolves the first picked node: a road part gives its road and the road's axis, an axis gives
/// itself and its road at `point` (RoadOnAxisAt). False (nothing written) for anything else.
/// `pDocument` is never null here.
bool ResolvePickedRoad(vorm::IDocument* pDocument, const vorm::ElementId& id, const vorm::Vector3d& point,
                       GUID& roadId, GUID& axisId);

}  // namespace trel::detail
