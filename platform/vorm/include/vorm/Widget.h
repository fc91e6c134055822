#pragma once
/// A panel widget of the platform, as docks and panels see it.

namespace vorm {

class IWidget {
public:
    virtual ~IWidget() = default;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace vorm
