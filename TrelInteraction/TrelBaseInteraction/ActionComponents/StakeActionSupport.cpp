#include "ActionComponents/StakeActionSupport.h"

#include <QString>

#include "trel/AxisAdapter.h"
#include "vorm/Services.h"

namespace trel {
namespace detail {

std::wstring TrStakeText(const wchar_t* text) {
    return vorm::TranslatorManager::Get()->Translate(L"TrelBaseInteraction", text);
}

std::wstring EndStakePrompt(const std::wstring& stakeText, double length) {
    QString format = QString::fromStdWString(TrStakeText(L"结束桩号:%s (长度 %.3fm)"));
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

}  // namespace detail
}  // namespace trel
