/*
 * Gives stake actions their prompt texts, their temporary line and the conversion from input to a
 * stake on an axis. While the cursor moves, StakeUnderInput works out stake, point and side,
 * StakeTextUnderInput words the stake, and StakePromptText builds the prompt from cached
 * translated pieces. On confirming, ConfirmedInputStake resolves the same three cases from the
 * position stored in the input: a typed value (input type 0), a snapped stake, or the cursor
 * projected onto the axis. Stakes run from the axis's start stake to that plus its length.
 */
#include "ActionComponents/StakeActionSupport.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/StakeInput.h"
#include "vorm/Services.h"

namespace trel {
namespace detail {

std::wstring TrStakeText(const wchar_t* text) {
    return vorm::TranslatorManager::Get()->Translate(L"TrelBaseInteraction", text);
}

namespace {

QString TrStakeQText(const wchar_t* text) {
    return vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QString::fromWCharArray(text));
}

QString EndStakeFormat() {
    return vorm::TranslatorManager::Get()->Translate("TrelBaseInteraction", u8"结束桩号:%s (长度 %.3fm)");
}

// Fills the placeholders by hand, so a translation may reorder or drop them. "End %s (%.3fm)" with
// "K1+200" and 35.5 gives "End K1+200 (35.500m)".
std::wstring FillEndStakePrompt(QString format, const std::wstring& stakeText, double length) {
    const int s = format.indexOf(QStringLiteral("%s"));
    const QString lengthText = QString::number(length, 'f', 3);
    int f = format.indexOf(QStringLiteral("%.3f"));
    if (s >= 0 && f > s) {
        // The later placeholder goes first: the earlier index stays valid, and the stake text is
        // never searched for a placeholder.
        format.replace(f, 4, lengthText);
        format.replace(s, 2, QString::fromStdWString(stakeText));
    } else {
        if (s >= 0) format.replace(s, 2, QString::fromStdWString(stakeText));
        // Searched again, because putting in the stake text may have moved it.
        f = format.indexOf(QStringLiteral("%.3f"));
        if (f >= 0) format.replace(f, 4, lengthText);
    }
    return format.toStdWString();
}

// Appends `value` with three decimals as QString::number(value, 'f', 3) writes it (rounded half
// away from zero on the exact binary value), without making strings for it: a length is
// written on every cursor move. False, nothing appended, outside 0 to 1e12.
bool AppendThreeDecimals(double value, std::wstring& out) {
    // Written as a negation so that NaN is refused too. Below 1e12 the result needs at most 17
    // characters of the buffer.
    if (!(value >= 0.0 && value < 1e12)) return false;
    // value * 1000 exactly, as hi + lo; hi - whole and the half taken from it are exact too.
    const double hi = value * 1000.0;
    const double lo = std::fma(value, 1000.0, -hi);
    double whole = std::floor(hi);
    const double aboveHalf = (hi - whole) - 0.5;
    // The exact fraction is hi - whole + lo, so this asks whether it is at least one half. 0.0625
    // gives hi 62.5, lo 0 and whole 62, and rounds up to 63. If hi was itself rounded up to a
    // half, lo is negative and the value stays down.
    if (aboveHalf >= -lo) whole += 1.0;
    long long units = static_cast<long long>(whole);
    wchar_t buffer[32];
    wchar_t* const end = buffer + sizeof buffer / sizeof buffer[0];
    wchar_t* at = end;
    // Digits are written from the right: 63 gives 3, 6, 0, then the point, then one more 0, which
    // reads "0.063".
    for (int i = 0; i < 3; ++i, units /= 10) *--at = static_cast<wchar_t>(L'0' + units % 10);
    *--at = L'.';
    // Runs at least once, so a value below 1 still gets its leading zero.
    do {
        *--at = static_cast<wchar_t>(L'0' + units % 10);
        units /= 10;
    } while (units > 0);
    out.append(at, end);
    return true;
}

}  // namespace

std::wstring EndStakePrompt(const std::wstring& stakeText, double length) {
    return FillEndStakePrompt(EndStakeFormat(), stakeText, length);
}

// Tells whether the pieces still fit: the same kind of prompt, the same translator generation and,
// unless null is passed, the same caption.
bool StakePromptText::Translated(Kind kind, const wchar_t* caption) const {
    return m_kind == kind && m_generation == vorm::TranslatorManager::Get()->Generation() &&
           (!caption || m_caption == caption);
}

// The returned reference is to m_text, which the next call of Caption or EndStake on this object
// overwrites. Switching between the two on one object translates again each time.
const std::wstring& StakePromptText::Caption(const wchar_t* caption, const std::wstring& stakeText) {
    if (Translated(Kind::Caption, caption)) {
        if (stakeText != m_stakeText) {
            m_text.assign(m_pieces[0]).append(stakeText);
            m_stakeText = stakeText;
        }
        return m_text;
    }
    m_kind = Kind::Caption;
    m_generation = vorm::TranslatorManager::Get()->Generation();
    m_caption = caption;
    m_pieces[0] = TrStakeQText(caption).toStdWString();
    m_stakeText = stakeText;
    m_text = m_pieces[0] + stakeText;
    return m_text;
}

const std::wstring& StakePromptText::EndStake(const std::wstring& stakeText, double length) {
    const bool translated = Translated(Kind::EndStake, nullptr);
    if (translated && stakeText == m_stakeText && length == m_length) return m_text;
    if (!translated) {
        m_kind = Kind::EndStake;
        m_generation = vorm::TranslatorManager::Get()->Generation();
        // The stake before the length: the pieces between them stay while the translation does.
        const QString format = EndStakeFormat();
        const int s = format.indexOf(QStringLiteral("%s")), f = format.indexOf(QStringLiteral("%.3f"));
        m_split = s >= 0 && f > s;
        if (m_split) {
            // "End %s (%.3fm)" has s at 4 and f at 8, which gives the pieces "End ", " (" and
            // "m)".
            m_pieces[0] = format.left(s).toStdWString();
            m_pieces[1] = format.mid(s + 2, f - s - 2).toStdWString();
            m_pieces[2] = format.mid(f + 4).toStdWString();
        } else {
            // With the placeholders missing or in the other order, the whole format is kept and
            // searched again on each change.
            m_pieces[0] = format.toStdWString();
        }
    }
    if (m_split) {
        m_text.assign(m_pieces[0]).append(stakeText).append(m_pieces[1]);
        // Negative lengths and those from 1e12 up take the slower way through QString.
        if (!AppendThreeDecimals(length, m_text)) m_text += QString::number(length, 'f', 3).toStdWString();
        m_text.append(m_pieces[2]);
    } else {
        m_text = FillEndStakePrompt(QString::fromStdWString(m_pieces[0]), stakeText, length);
    }
    m_stakeText = stakeText;
    m_length = length;
    return m_text;
}

AxisAdapter* AdapterOfAxis(const AxisDbObject* axis) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!axis || !manager) return nullptr;
    return manager->Item(axis->GetGUID());
}

vorm::OwnerPtr<vorm::IGraphicsElementShape> TempLine(const vorm::Vector3d& from, const vorm::Vector3d& to,
                                                     const vorm::Vector3d& shift) {
    vorm::OwnerPtr<vorm::IGraphicsElementShape> shape = vorm::IGraphicsElementShape::Create(kTempLineLayer);
    vorm::OwnerPtr<vorm::ILine3d> line = vorm::ILine3d::Create(from, to);
    if (shift != vorm::Vector3d()) line->Translate(shift);
    // The line handed over, not copied: this runs on every cursor move.
    shape->AddChild(vorm::IGraphicsCurve3d::Create(vorm::OwnerPtr<vorm::ICurve3d>(std::move(line))));
    // Keeps the temporary line itself from being snapped to or selected during the pick.
    shape->SetIsSnappable(false);
    shape->SetIsSelectable(false);
    return shape;
}

vorm::Vector3d AxisPointAtStake(const AxisDbObject* axis, double stake) {
    vorm::Vector3d point, dir;
    if (axis) axis->GetPointAtStake(stake, point, dir, false);
    return point;
}

// A null axis leaves leftSide and stake as they were; a failed projection sets leftSide to false.
vorm::Vector3d AxisFootOf(const AxisDbObject* axis, const vorm::Vector3d& point, bool& leftSide, double& stake) {
    vorm::Vector3d foot;
    if (!axis) return foot;
    // The side from the same projection as the stake: one projection per cursor move, not two.
    int side = 0;
    // The projection has to come first in the condition, because it fills in side. A negative side
    // is the left.
    leftSide = axis->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, false) && side < 0;
    return foot;
}

// The axis must not be null here, nor in the functions below that read a stake from it.
void AimStakeInput(StakeInputExchangeData& input, const AxisDbObject* axis) {
    // On the axis's own scale, which starts at its start stake.
    input.m_dMin = axis->StartStake();
    input.m_dMax = axis->StartStake() + axis->AxisLength();
    input.m_pAxisAdapter = AdapterOfAxis(axis);
}

double StakeUnderInput(const AxisDbObject* axis, const StakeInputExchangeData& input, const vorm::Vector3d& cursor,
                       bool& leftSide, vorm::Vector3d& point) {
    double stake = 0.0;
    if (input.m_nInputType == 0) {
        const double start = axis->StartStake();
        // With a start of 1000 and a length of 500, a typed 1700 gives 1500 and a typed 900 gives
        // 1000, so the point shown stays on the axis.
        stake = std::min(std::max(input.m_dValue, start), start + axis->AxisLength());
        point = AxisPointAtStake(axis, stake);
        // Without a known cursor position the caller's side is kept.
        if (input.m_bPositionKnown) leftSide = axis->IsLeftOfAxis(cursor);
    } else if (input.m_bSnapped) {
        stake = input.m_dSnappedStake;
        point = AxisPointAtStake(axis, stake);
        leftSide = axis->IsLeftOfAxis(cursor);
    } else {
        point = AxisFootOf(axis, cursor, leftSide, stake);
    }
    return stake;
}

std::wstring DisplayedStake(const AxisDbObject* axis, double stake) {
    return axis->GetRealStakeDimStr(stake, L"", nullptr, true);
}

std::wstring StakeTextUnderInput(const AxisDbObject* axis, const StakeInputExchangeData& input, double stake) {
    // A snapped stake shows the name of what it snapped to. A typed value comes first, even if a
    // snap is still recorded.
    if (input.m_nInputType != 0 && input.m_bSnapped) return input.m_wstrSnapName;
    return DisplayedStake(axis, stake);
}

double ConfirmedInputStake(const AxisDbObject* axis, const StakeInputExchangeData& input, bool& leftSide) {
    if (input.m_nInputType == 0) {
        if (input.m_bPositionKnown) leftSide = axis->IsLeftOfAxis(input.m_ptPosition);
        // Returned as entered; the clamping in StakeUnderInput applies only to what is shown while
        // moving.
        return input.m_dValue;
    }
    if (input.m_bSnapped) {
        leftSide = axis->IsLeftOfAxis(input.m_ptPosition);
        return input.m_dSnappedStake;
    }
    double stake = 0.0;
    AxisFootOf(axis, input.m_ptPosition, leftSide, stake);
    return stake;
}

}  // namespace detail
}  // namespace trel
