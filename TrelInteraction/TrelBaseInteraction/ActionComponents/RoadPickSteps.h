#pragma once
/// What the road selections share: the translated prompt, the form beside the cursor, and
/// resolving a picked element to its road and axis.
#include <memory>
#include <string>
#include <vector>

#include "vorm/Graphics.h"
#include "vorm/Guid.h"
#include "vorm/Values.h"

class InteractiveForm;

namespace vorm {
class IDocument;
class IUiView;
}  // namespace vorm

namespace trel::detail {

/// The text through the translator, under the library's module name.
std::wstring TrText(const wchar_t* text);
/// Shows `tip` alone in the form.
void ShowTip(const std::shared_ptr<InteractiveForm>& form, const std::wstring& tip);
/// Moves the form beside the cursor; activates it only when it has a field to type into.
void FollowCursor(const std::shared_ptr<InteractiveForm>& form);
/// The view's database document; null when there is none.
vorm::IDocument* DocumentOfView(vorm::IUiView* view);

/// Resolves the first picked node: a road part gives its road and the road's axis, an axis
/// gives itself and its first road. False (nothing written) for anything else.
/// `pDocument` is never null here.
bool ResolvePickedRoad(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& roadId, GUID& axisId);

}  // namespace trel::detail
