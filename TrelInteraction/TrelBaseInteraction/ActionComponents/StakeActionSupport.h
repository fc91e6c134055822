#pragma once
/// What the stake actions share: translated texts, the live prompt texts, the temporary line and
/// the stake under the input on an axis.
#include <QString>
#include <string>

#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace trel {

class AxisAdapter;
class AxisDbObject;
struct StakeInputExchangeData;

namespace detail {

/// `text` through the platform translator under the library's module name.
std::wstring TrStakeText(const wchar_t* text);
/// "结束桩号:%s (长度 %.3fm)" after translation, filled in by substitution rather than printf, so a
/// translation file cannot change what the formatting does.
std::wstring EndStakePrompt(const std::wstring& stakeText, double length);
/// The live prompt of a stake step, built again only when what it shows changed since the last
/// cursor move: the stake text, the length. The translations are looked up again only when the
/// application's translations changed. The texts are those of TrStakeText and EndStakePrompt.
class StakePromptText {
public:
    /// The translated caption followed by the stake text ("起始桩号:K0+120.000").
    const std::wstring& Caption(const wchar_t* caption, const std::wstring& stakeText);
    /// EndStakePrompt(stakeText, length).
    const std::wstring& EndStake(const std::wstring& stakeText, double length);

private:
    enum class Kind { None, Caption, EndStake };
    /// Whether the translated texts kept for `kind` (and `caption`) still hold.
    bool Translated(Kind kind, const wchar_t* caption) const;
    Kind m_kind = Kind::None;
    unsigned m_generation = 0;
    std::wstring m_caption;
    std::wstring m_stakeText;
    double m_length = 0.0;
    std::wstring m_text;
    // The translated caption, or the end-stake format around its stake and length (when the
    // stake comes first; otherwise the whole format in m_pieces[0]).
    bool m_split = false;
    std::wstring m_pieces[3];
};
/// The adapter registered for the axis; null when none is (or there is no adapter manager).
AxisAdapter* AdapterOfAxis(const AxisDbObject* axis);
/// The temporary line between two points, on the temporary render layer, neither snappable nor selectable.
vorm::OwnerPtr<vorm::IGraphicsElementShape> TempLine(const vorm::Vector3d& from, const vorm::Vector3d& to,
                                                     const vorm::Vector3d& shift = vorm::Vector3d());

/// The axis point at a stake; the origin without an axis.
vorm::Vector3d AxisPointAtStake(const AxisDbObject* axis, double stake);
/// The foot of `point` on the axis, with its stake and side; the origin, nothing written, without an axis.
vorm::Vector3d AxisFootOf(const AxisDbObject* axis, const vorm::Vector3d& point, bool& leftSide, double& stake);
/// Gives the stake input the axis's range on its own scale and the axis's adapter.
void AimStakeInput(StakeInputExchangeData& input, const AxisDbObject* axis);
/// The stake the running input shows: a typed one clamped to the axis, the key point snapped to,
/// else that of the cursor's foot; `point` is the axis point there. The cursor, when the input knows one, sets the side.
/// The axis must not be null.
double StakeUnderInput(const AxisDbObject* axis, const StakeInputExchangeData& input, const vorm::Vector3d& cursor,
                       bool& leftSide, vorm::Vector3d& point);
/// The axis's displayed station of a stake, three decimals.
std::wstring DisplayedStake(const AxisDbObject* axis, double stake);
/// What the prompt shows for the stake under the input: the snapped key point's name and station
/// ("HY K0+245.000"), else the displayed station.
std::wstring StakeTextUnderInput(const AxisDbObject* axis, const StakeInputExchangeData& input, double stake);
/// The stake the finished input gave, on the axis's own scale: a typed one as typed, a click's
/// from the key point it snapped to or from its foot; the position, when the input knows one, sets the side.
double ConfirmedInputStake(const AxisDbObject* axis, const StakeInputExchangeData& input, bool& leftSide);

/// Render layer of the stake actions' temporary lines.
constexpr int kTempLineLayer = 6;

}  // namespace detail
}  // namespace trel
