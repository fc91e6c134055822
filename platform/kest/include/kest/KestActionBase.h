#pragma once
#include <memory>

#include "kest/ICommandTracking.h"
#include "vorm/Action.h"

namespace kest {

/// The interaction layer's action base; it keeps the command tracking it is given.
class KestActionBase : public vorm::ActionBase {
public:
    KestActionBase() = default;
    explicit KestActionBase(std::shared_ptr<ICommandTracking> tracking) : m_tracking(std::move(tracking)) {}
    ~KestActionBase() override = default;
    const std::shared_ptr<ICommandTracking>& GetCommandTracking() const { return m_tracking; }

private:
    std::shared_ptr<ICommandTracking> m_tracking;
};

}  // namespace kest
