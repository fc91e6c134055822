#include "ActionComponents/StakeActionSupport.h"

#include <QString>
#include <algorithm>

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

std::wstring FillEndStakePrompt(QString format, const std::wstring& stakeText, double length) {
    const int s = format.indexOf(QStringLiteral("%s"));
    const QString lengthText = QString::number(length, 'f', 3);
    int f = format.indexOf(QStringLiteral("%.3f"));
    if (s >= 0 && f > s) {
        format.replace(f, 4, lengthText);
        format.replace(s, 2, QString::fromStdWString(stakeText));
    } else {
        if (s >= 0) format.replace(s, 2, QString::fromStdWString(stakeText));
        f = format.indexOf(QStringLiteral("%.3f"));
        if (f >= 0) format.replace(f, 4, lengthText);
    }
    return format.toStdWString();
}

}  // namespace

std::wstring EndStakePrompt(const std::wstring& stakeText, double length) {
    return FillEndStakePrompt(EndStakeFormat(), stakeText, length);
}

const std::wstring& StakePromptText::Caption(const wchar_t* caption, const std::wstring& stakeText) {
    const QString translated = TrStakeQText(caption);
    if (m_kind != Kind::Caption || translated != m_translated || stakeText != m_stakeText) {
        m_text = translated.toStdWString() + stakeText;
        Remember(Kind::Caption, translated, stakeText, 0.0);
    }
    return m_text;
}

const std::wstring& StakePromptText::EndStake(const std::wstring& stakeText, double length) {
    const QString format = EndStakeFormat();
    if (m_kind == Kind::EndStake && format == m_translated && stakeText == m_stakeText && length == m_length)
        return m_text;
    if (m_kind != Kind::EndStake || format != m_translated) {
        // The stake before the length: the pieces between them stay while the translation does.
        const int s = format.indexOf(QStringLiteral("%s")), f = format.indexOf(QStringLiteral("%.3f"));
        m_split = s >= 0 && f > s;
        if (m_split) {
            m_pieces[0] = format.left(s).toStdWString();
            m_pieces[1] = format.mid(s + 2, f - s - 2).toStdWString();
            m_pieces[2] = format.mid(f + 4).toStdWString();
        }
    }
    if (m_split)
        m_text = m_pieces[0] + stakeText + m_pieces[1] + QString::number(length, 'f', 3).toStdWString() + m_pieces[2];
    else
        m_text = FillEndStakePrompt(format, stakeText, length);
    Remember(Kind::EndStake, format, stakeText, length);
    return m_text;
}

void StakePromptText::Remember(Kind kind, const QString& translated, const std::wstring& stakeText, double length) {
    m_kind = kind;
    m_translated = translated;
    m_stakeText = stakeText;
    m_length = length;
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
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*line));
    shape->SetIsSnappable(false);
    shape->SetIsSelectable(false);
    return shape;
}

vorm::Vector3d AxisPointAtStake(const AxisDbObject* axis, double stake) {
    vorm::Vector3d point, dir;
    if (axis) axis->GetPointAtStake(stake, point, dir, false);
    return point;
}

vorm::Vector3d AxisFootOf(const AxisDbObject* axis, const vorm::Vector3d& point, bool& leftSide, double& stake) {
    vorm::Vector3d foot;
    if (!axis) return foot;
    // The side from the same projection as the stake: one projection per cursor move, not two.
    int side = 0;
    leftSide = axis->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, false) && side < 0;
    return foot;
}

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
        stake = std::min(std::max(input.m_dValue, start), start + axis->AxisLength());
        point = AxisPointAtStake(axis, stake);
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
    if (input.m_nInputType != 0 && input.m_bSnapped) return input.m_wstrSnapName;
    return DisplayedStake(axis, stake);
}

double ConfirmedInputStake(const AxisDbObject* axis, const StakeInputExchangeData& input, bool& leftSide) {
    if (input.m_nInputType == 0) {
        if (input.m_bPositionKnown) leftSide = axis->IsLeftOfAxis(input.m_ptPosition);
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
