/*
 * Builds parameters that start with the drag flag set and a mouse button option in place. Both
 * constructors end in the same one, which makes the option at once, so a GUI application must
 * already be running.
 */
#include "SettingPanel/ActionParameterDrag.h"

namespace trel {

ActionParameterDrag::ActionParameterDrag() : ActionParameterDrag(nullptr) {}

ActionParameterDrag::ActionParameterDrag(vorm::IParameter* parameter) : ActionParameter(parameter) {
    SetDragParam(true);
    // During construction a further derived override would not be reached; the qualified name
    // makes that plain.
    ActionParameterDrag::CreateButtonOption();
}

ActionParameterDrag::~ActionParameterDrag() = default;

// Unlike the base version, this does not keep an existing option, so pointers to the old one
// become invalid.
int ActionParameterDrag::CreateButtonOption() {
    MakeMouseButtonOption();
    return 1;
}

ActionParameterDrag* ActionParameterDrag::CreateParameter(vorm::IDocument* document, vorm::ParameterStorageType storage,
                                                          const vorm::ParameterAttributes& attributes,
                                                          const vorm::UniIdentity& uid, vorm::ParameterProcessType) {
    vorm::OwnerPtr<vorm::IParameter> parameter =
        vorm::IParameter::CreateParameter(document, storage, attributes, uid, vorm::ParameterProcessType::Interactive);
    return new ActionParameterDrag(parameter.release());
}

}  // namespace trel
