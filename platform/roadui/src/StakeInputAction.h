#pragma once
#include "kest/ValueInputAction.h"
#include "trel/AxisDbObject.h"
#include "trel/StakeInput.h"

namespace trel {

class AxisDbObject;

/// The stake input: the number input's way of working on a stake record. Typed stakes are read
/// here, in one place, so other stake notations can be added to this reader alone. A typed stake
/// beyond the axis is refused, with the axis's range on the prompt line.
class StakeInputAction : public kest::ValueInputAction {
public:
    StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback);
    void InitAction(vorm::IUiView* view) override;

protected:
    bool ReadTypedValue(const std::wstring& text, double& value) const override;
    /// The stake notation's 'K', '+' and blanks between its parts.
    wchar_t ExtraTypedChar(int key, const std::wstring& text) const override;
    std::wstring WhyNoValue(const std::wstring& text, bool confirming) const override;
    /// The key point the cursor snaps to while snapping is active, with a marker there.
    vorm::Vector3d SecondPosition(vorm::IUiView* view, const vorm::Vector3d& cursor, bool typed) override;

private:
    const AxisDbObject* Axis() const;
    /// Whether the stake lies on the axis, on its own scale (true without an axis).
    bool OnAxis(double stake) const;
    void Unsnap();
    StakeInputExchangeData* m_stakeData;
    int m_tolerancePixels = 0;
    // What the last move showed of the point it snapped to; no axis when it did not snap.
    struct Shown {
        const AxisDbObject* axis = nullptr;
        double stake = 0.0;
        AxisKeyPointKind kind = AxisKeyPointKind::Start;
        vorm::Vector3d point;
        double worldPerPixel = 0.0;
        unsigned generation = 0;
    };
    Shown m_shown;
};

}  // namespace trel
