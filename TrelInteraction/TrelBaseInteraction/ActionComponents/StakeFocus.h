#pragma once
#include "vorm/Guid.h"

namespace vorm {
class IDocument;
}

namespace trel {
namespace detail {

/// While an action's stakes are chosen, the road it works on (or, with no road, its axis) stays
/// highlighted and the status line's stake readout follows its axis. Ends with End() or with its
/// owner; a highlight someone else set in the meantime is left alone.
class StakeFocus {
public:
    StakeFocus() = default;
    StakeFocus(const StakeFocus&) = delete;
    StakeFocus& operator=(const StakeFocus&) = delete;
    ~StakeFocus() { End(); }

    void Begin(vorm::IDocument* document, const GUID& roadId, const GUID& axisId);
    void End();

private:
    bool m_active = false;
    GUID m_axisId{};
    int m_highlightChanges = -1;
};

}  // namespace detail
}  // namespace trel
