#pragma once
#include <string>

namespace kest {

/// Records what a command does, for journaling and replay.
class ICommandTracking {
public:
    virtual ~ICommandTracking() = default;
    virtual void Track(const std::wstring& event) = 0;
};

}  // namespace kest
