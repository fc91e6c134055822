/*
 * Looks up the sample model's axes and roads by name, turns stakes into points and back through
 * the axis object itself, and feeds keys to or reads the drawn line from the running action.
 * Expected values thus come from the same road model the actions use. Failed lookups are recorded
 * without stopping the test, and a null or default value is returned.
 */
#include "StakeFixture.h"

#include "trel/Database.h"

namespace stake_test {

// The first axis with exactly this name; empty slots are skipped. A caller goes on with null after
// a miss, since ADD_FAILURE does not end the test.
trel::AxisDbObject* StakeFixture::Axis(const std::wstring& name) {
    trel::AxisAdapterManager* manager = &trel::AxisAdapterManager::Storage();
    for (int i = 0; i < manager->Count(); ++i)
        if (manager->Item(i) && manager->Item(i)->GetName() == name) return manager->Item(i)->GetAxisDbObject();
    ADD_FAILURE() << "no axis " << QString::fromStdWString(name).toStdString();
    return nullptr;
}

trel::CRBRoadObj* StakeFixture::Road(const std::wstring& name) {
    for (const auto& object : trel::IqSys::GetDatabase()->GetObjects(QStringLiteral("trel::CRBRoadObj"))) {
        auto* road = dynamic_cast<trel::CRBRoadObj*>(object.get());
        if (road && road->Name().toStdWString() == name) return road;
    }
    ADD_FAILURE() << "no road " << QString::fromStdWString(name).toStdString();
    return nullptr;
}

vorm::Vector3d StakeFixture::Beside(const trel::AxisDbObject* axis, double stake, double offset) {
    return axis->PointAtOffset(stake, offset, false);
}

double StakeFixture::StakeAt(const trel::AxisDbObject* axis, const vorm::Vector3d& p, vorm::Vector3d* foot) {
    double stake = 0.0;
    vorm::Vector3d f;
    // A point the axis gives no stake for fails the test here, yet the function still returns.
    EXPECT_TRUE(axis->GetStakeAtPoint(p, stake, f, nullptr, nullptr, nullptr, false));
    if (foot) *foot = f;
    return stake;
}

std::wstring StakeFixture::StakeText(const trel::AxisDbObject* axis, double stake) {
    return axis->GetRealStakeDimStr(stake, L"", nullptr, true);
}

// Sends one key per character: "-2.5" becomes Key_Minus, Key_2, Key_Period, Key_5. Whatever is no
// sign, point or letter is counted from Key_0, so the text must hold nothing else but digits.
void StakeFixture::TypeDigits(const QString& text) {
    for (QChar c : text) {
        if (c == QLatin1Char('.')) Key(Qt::Key_Period);
        else if (c == QLatin1Char('-')) Key(Qt::Key_Minus);
        else if (c == QLatin1Char('+')) Key(Qt::Key_Plus);
        else if (c.isLetter()) Key(Qt::Key_A + (c.toUpper().unicode() - 'A'));
        else Key(Qt::Key_0 + (c.unicode() - '0'));
    }
}

Line StakeFixture::TempLine(const vorm::ActionBase* action) {
    Line line;
    if (!action) {
        ADD_FAILURE() << "no action";
        return line;
    }
    const auto& shapes = action->GetTempGraphics();
    // Exactly one shape with exactly one child; a leftover line from an earlier move would be
    // caught here.
    if (shapes.size() != 1 || shapes[0]->GetChildCount() != 1) {
        ADD_FAILURE() << "expected one temporary line, found " << shapes.size() << " shapes";
        return line;
    }
    EXPECT_EQ(shapes[0]->GetRenderLayer(), 6);
    EXPECT_FALSE(shapes[0]->IsSelectable());
    EXPECT_FALSE(shapes[0]->IsSnappable());
    const auto* curve = dynamic_cast<const vorm::IGraphicsCurve3d*>(shapes[0]->GetChild(0));
    if (!curve) {
        ADD_FAILURE() << "the temporary shape holds no curve";
        return line;
    }
    // The curve's direction matters: the tests expect the foot on the axis at its start and the
    // cursor or typed offset at its end.
    line.from = curve->GetGeometry()->GetStartPoint();
    line.to = curve->GetGeometry()->GetEndPoint();
    return line;
}

}  // namespace stake_test
