// Stake inputs snapping to the key points of the sample's axes: joints, curve middles, station
// equations, vertical curves, ends and whole displayed stakes, with the tolerance's edge.
#include <QCoreApplication>
#include <QTranslator>
#include <cmath>

#include "ActionComponents/TrelSelectSingleStakeAction.h"
#include "ActionComponents/TrelSelectStakesAction.h"
#include "StakeFixture.h"
#include "trel/StakeInput.h"
#include "trel/StakeSnap.h"

using namespace stake_test;

namespace {

class SingleProbe : public trel::TrelSelectSingleStakeAction {
public:
    SingleProbe(trel::SPickRoadExchangeData* data, trel::AxisDbObject* axis, std::vector<double>* heard)
        : TrelSelectSingleStakeAction(data, axis), m_heard(heard) {}

protected:
    void OnSelectStartStake(trel::AxisDbObject*, bool, double stake, bool&, bool&) override { m_heard->push_back(stake); }

private:
    std::vector<double>* m_heard;
};

class RangeProbe : public trel::TrelSelectStakesAction {
public:
    RangeProbe(trel::SPickRoadExchangeData* data, trel::AxisDbObject* axis) : TrelSelectStakesAction(data, axis) {}
};

class StakeSnapTest : public StakeFixture {
protected:
    void TearDown() override {
        // Snapping lasts for the process: each test starts as the host does.
        trel::StakeSnap::SetOn(false);
        trel::StakeSnap::SetInterval(20.0);
        StakeFixture::TearDown();
    }
    void Start(trel::AxisDbObject* axis) {
        heard.clear();
        record = trel::SPickRoadExchangeData();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new SingleProbe(&record, axis, &heard)));
    }
    double Tolerance() const { return WorldTolerance(); }
    /// The stake input's snap marker: the child's temporary graphics.
    bool MarkerShown() const {
        vorm::ActionBase* input = Manager()->GetInnermostAction();
        return input && input != Action() && !input->GetTempGraphics().empty();
    }

    /// The snap marker's centre and side, from the corners of its square.
    bool Marker(vorm::Vector3d& centre, double& side) const {
        vorm::ActionBase* input = Manager()->GetInnermostAction();
        if (!input || input == Action() || input->GetTempGraphics().size() != 1) return false;
        const vorm::IGraphicsElementShape& shape = *input->GetTempGraphics()[0];
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int i = 0; i < shape.GetChildCount(); ++i) {
            const auto* curve = dynamic_cast<const vorm::IGraphicsCurve3d*>(shape.GetChild(i));
            if (!curve) return false;
            for (const vorm::Vector3d& p : {curve->GetGeometry()->GetStartPoint(), curve->GetGeometry()->GetEndPoint()}) {
                minX = std::min(minX, p.X()), maxX = std::max(maxX, p.X());
                minY = std::min(minY, p.Y()), maxY = std::max(maxY, p.Y());
            }
        }
        centre = vorm::Vector3d(0.5 * (minX + maxX), 0.5 * (minY + maxY), 0.0);
        side = maxX - minX;
        return shape.GetChildCount() == 4;
    }

    trel::SPickRoadExchangeData record;
    std::vector<double> heard;
};

// English names for two of the key points and the single stake's caption.
class KeyPointsInEnglish : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "TrelBaseInteraction") != 0) return QString();
        const QString text = QString::fromUtf8(source);
        if (text == QStringLiteral("ZH")) return QStringLiteral("TS");
        if (text == QStringLiteral("HY")) return QStringLiteral("SC");
        if (text == QStringLiteral("桩号:")) return QStringLiteral("Stake: ");
        return QString();
    }
};

}  // namespace

// Each kind of key point on the sample's axes, reached from a cursor beside it, is named on the
// prompt, starts the temporary line and is the stake a click gives. The expected stakes come from
// the sample's design: Main Avenue is 300 m of line, 80 m spirals around a 400 m arc, 250 m of
// line; Ring Road (from 1000) 200 m, 60 m spirals, 150 m; the Survey Line 120 m, an arc, 60 m.
TEST_F(StakeSnapTest, EveryKindOfKeyPointIsNamedShownAndGiven) {
    const double mainEnd = Axis(L"Main Avenue")->AxisLength();
    const double ringEnd = 1000.0 + Axis(L"Ring Road")->AxisLength();
    const double surveyEnd = Axis(L"Survey Line")->AxisLength();
    struct Case {
        const wchar_t* axis;
        double stake;
        std::wstring label;  // the name before the displayed station
        double side;  // which side of the axis the cursor is on
    } cases[] = {
        {L"Main Avenue", 0.0, L"起点 K0+000.000", 2.0},
        {L"Main Avenue", 300.0, L"ZH K0+300.000", -2.0},
        {L"Main Avenue", 380.0, L"HY K0+380.000", 2.0},
        {L"Main Avenue", (300.0 + mainEnd - 250.0) / 2, L"QZ", 1.0},
        {L"Main Avenue", mainEnd - 330.0, L"YH", -1.0},
        {L"Main Avenue", mainEnd - 250.0, L"HZ", 1.0},
        {L"Main Avenue", mainEnd, L"终点", -1.0},
        {L"Main Avenue", 500.0, L"断链 K0+500.000=K0+520.000", 2.0},
        {L"Main Avenue", 220.0, L"竖曲线起点 K0+220.000", 1.0},
        {L"Main Avenue", 280.0, L"变坡点 K0+280.000", 1.0},
        {L"Main Avenue", 340.0, L"竖曲线终点 K0+340.000", 1.0},
        {L"Main Avenue", 620.0, L"变坡点", 1.0},  // 640 as displayed, after the equation
        {L"Ring Road", 1200.0, L"ZH K1+200.000", 2.0},
        {L"Ring Road", 1260.0, L"HY K1+260.000", -2.0},
        {L"Ring Road", 1450.0, L"断链 K1+450.000=K1+460.000", 2.0},
        {L"Ring Road", ringEnd - 150.0, L"HZ", 1.0},
        {L"Survey Line", 120.0, L"ZY K0+120.000", 1.0},
        {L"Survey Line", (120.0 + surveyEnd - 60.0) / 2, L"QZ", -1.0},
        {L"Survey Line", surveyEnd - 60.0, L"YZ", 1.0},
        // Whole stakes every 20 m as displayed: after an equation they sit 20 m of station apart
        // from its ahead station, not from the axis's own scale.
        {L"Main Avenue", 140.0, L"K0+140.000", 2.0},
        {L"Main Avenue", 520.0, L"K0+540.000", 2.0},
        {L"Ring Road", 1470.0, L"K1+480.000", -2.0},
    };
    trel::StakeSnap::SetOn(true);
    for (const Case& c : cases) {
        trel::AxisDbObject* axis = Axis(c.axis);
        SCOPED_TRACE(QString::fromWCharArray(c.axis).toStdString() + " " + std::to_string(c.stake));
        Start(axis);
        // Beside the point and a little along the axis, well within the tolerance.
        const double step = 0.4 * Tolerance();
        const double along = c.stake + (c.stake > axis->StartStake() + 1.0 ? -step : step);
        const vorm::Vector3d cursor = Beside(axis, along, c.side > 0 ? step : -step);
        MoveAt(cursor);
        const std::wstring prompt = Prompt();
        EXPECT_EQ(prompt.rfind(L"桩号:" + c.label, 0), 0u) << QString::fromStdWString(prompt).toStdString();
        EXPECT_NE(prompt.find(StakeText(axis, c.stake)), std::wstring::npos);
        const Line line = TempLine(Action());
        EXPECT_LT(line.from.Distance(axis->PointAtOffset(c.stake, 0.0, false)), 1e-6) << "drawn from the key point";
        EXPECT_TRUE(MarkerShown());
        ClickAt(cursor);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0], c.stake, 1e-6);
        EXPECT_EQ(Manager()->GetRootAction(), nullptr);
    }
}

// Just inside the tolerance the cursor snaps; just outside, and with snapping off, the stake is
// the cursor's own foot and no marker shows. Shift snaps for the move it is held on only.
TEST_F(StakeSnapTest, ToleranceEdgeSnappingOffAndShiftForOneMove) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // HY at 380: no other key point or whole stake within 10 m of it.
    ASSERT_LT(Tolerance(), 5.0);
    const vorm::Vector3d inside = Beside(axis, 380.0, 0.9 * Tolerance());
    const vorm::Vector3d outside = Beside(axis, 380.0, 1.1 * Tolerance());
    trel::StakeSnap::SetOn(true);
    Start(axis);
    MoveAt(inside);
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");
    MoveAt(outside);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, outside)));
    EXPECT_FALSE(MarkerShown());

    trel::StakeSnap::SetOn(false);
    const vorm::Vector3d near = Beside(axis, 380.0 + 0.4 * Tolerance(), 0.4 * Tolerance());
    MoveAt(near);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, near)));
    MoveAt(near, trel_test::Shift);
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");
    EXPECT_TRUE(MarkerShown());
    MoveAt(near);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, near)));
    EXPECT_FALSE(MarkerShown());
}

// A typed stake is taken as typed with the cursor on a key point, and the marker goes.
TEST_F(StakeSnapTest, TypedStakeNeverSnaps) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    trel::StakeSnap::SetOn(true);
    Start(axis);
    MoveAt(Beside(axis, 300.0 + 0.4 * Tolerance(), 0.4 * Tolerance()));
    ASSERT_TRUE(MarkerShown());
    TypeDigits(QStringLiteral("303.5"));
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, 303.5));
    EXPECT_FALSE(MarkerShown());
    Key(Qt::Key_Return);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0], 303.5);
}

// The interval the designer sets: whole stakes every 50 m, the 20 m ones no longer; a refused
// interval leaves it as it was.
TEST_F(StakeSnapTest, WholeStakesFollowTheInterval) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    trel::StakeSnap::SetOn(true);
    EXPECT_FALSE(trel::StakeSnap::SetInterval(0.0));
    EXPECT_FALSE(trel::StakeSnap::SetInterval(-5.0));
    EXPECT_DOUBLE_EQ(trel::StakeSnap::Interval(), 20.0);
    ASSERT_TRUE(trel::StakeSnap::SetInterval(50.0));
    Start(axis);
    const double step = 0.4 * Tolerance();
    const vorm::Vector3d at140 = Beside(axis, 140.0 + step, step), at150 = Beside(axis, 150.0 - step, step);
    MoveAt(at140);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, at140)));
    MoveAt(at150);
    EXPECT_EQ(Prompt(), L"桩号:K0+150.000");
}

// The start and end stakes snap as the single stake does, and the status line's readout names
// the key point under a cursor when asked to snap.
TEST_F(StakeSnapTest, StakeRangeAndStatusReadoutSnap) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    trel::StakeSnap::SetOn(true);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new RangeProbe(&record, axis)));
    const double step = 0.4 * Tolerance();
    const vorm::Vector3d start = Beside(axis, 1200.0 + step, step), end = Beside(axis, 1450.0 - step, -step);
    MoveAt(start);
    EXPECT_EQ(Prompt(), L"起始桩号:ZH K1+200.000");
    ClickAt(start);
    MoveAt(end);
    EXPECT_EQ(Prompt(), EndPrompt(axis, 1450.0, 250.0).replace(5, 0, L"断链 K1+450.000="));
    ClickAt(end);
    EXPECT_NEAR(record.m_dStartStake, 1200.0, 1e-9);
    EXPECT_NEAR(record.m_dEndStake, 1450.0, 1e-9);

    const QString readout = trel::StakeOffsetInfo(start, -1.0, Tolerance());
    EXPECT_TRUE(readout.contains(QStringLiteral("ZH K1+200.000"))) << readout.toStdString();
    EXPECT_FALSE(trel::StakeOffsetInfo(start, -1.0).contains(QStringLiteral("ZH")));
}

// What a move shows of the point it snaps to is that point's, whatever the move before showed:
// from one key point to the next, back after a move that did not snap, at another zoom, in
// another language, and with snapping turned off and on again while the cursor stays put.
TEST_F(StakeSnapTest, LabelAndMarkerFollowEachMove) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    trel::StakeSnap::SetOn(true);
    Start(axis);
    const double step = 0.4 * Tolerance();
    const vorm::Vector3d atZH = axis->PointAtOffset(300.0, 0.0, false), atHY = axis->PointAtOffset(380.0, 0.0, false);
    const vorm::Vector3d nearHY = Beside(axis, 380.0 - step, step), nearZH = Beside(axis, 300.0 + step, -step);
    const vorm::Vector3d away = Beside(axis, 340.0 + 7.0, 3.0 * Tolerance());
    auto expectMarker = [&](const vorm::Vector3d& at, double side) {
        vorm::Vector3d centre;
        double shown = 0.0;
        ASSERT_TRUE(Marker(centre, shown));
        EXPECT_LT(centre.Distance(at), 1e-6);
        EXPECT_NEAR(shown, side, 1e-9);
    };
    const double side = 12.0 / kScale;

    MoveAt(nearHY);
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");
    expectMarker(atHY, side);
    MoveAt(Beside(axis, 380.0 + step, -step));
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");
    expectMarker(atHY, side);
    MoveAt(nearZH);
    EXPECT_EQ(Prompt(), L"桩号:ZH K0+300.000");
    expectMarker(atZH, side);
    MoveAt(away);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, away)));
    EXPECT_FALSE(MarkerShown());
    MoveAt(nearZH);
    EXPECT_EQ(Prompt(), L"桩号:ZH K0+300.000");
    expectMarker(atZH, side);

    // Twice the zoom, the cursor near enough for half the tolerance: the marker keeps its size
    // on the screen.
    const vorm::Vector3d closeToZH = Beside(axis, 300.0 + 0.5 * step, 0.5 * step);
    View()->SetTransform(closeToZH, 2.0 * kScale);
    Move(closeToZH.X(), closeToZH.Y());
    EXPECT_EQ(Prompt(), L"桩号:ZH K0+300.000");
    expectMarker(atZH, side / 2.0);

    KeyPointsInEnglish english;
    QCoreApplication::installTranslator(&english);
    MoveAt(nearZH);
    const std::wstring inEnglish = Prompt();
    MoveAt(nearHY);
    const std::wstring nextInEnglish = Prompt();
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(inEnglish, L"Stake: TS K0+300.000");
    EXPECT_EQ(nextInEnglish, L"Stake: SC K0+380.000");
    MoveAt(nearHY);
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");

    trel::StakeSnap::SetOn(false);
    MoveAt(nearHY);
    EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, StakeAt(axis, nearHY)));
    EXPECT_FALSE(MarkerShown());
    trel::StakeSnap::SetOn(true);
    MoveAt(nearHY);
    EXPECT_EQ(Prompt(), L"桩号:HY K0+380.000");
    expectMarker(atHY, side);
    ClickAt(nearHY);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 380.0, 1e-6);
}

// The end stake's prompt follows a translation installed while the stake is chosen, and writes
// the length as Qt writes numbers.
TEST_F(StakeSnapTest, EndStakePromptFollowsTheLanguage) {
    class EndInEnglish : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override {
            return qstrcmp(context, "TrelBaseInteraction") == 0 && QString::fromUtf8(source) == QStringLiteral("结束桩号:%s (长度 %.3fm)")
                       ? QStringLiteral("length %.3f m to %s")
                       : QString();
        }
    };
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new RangeProbe(&record, axis)));
    const vorm::Vector3d end = Beside(axis, 1300.0, 2.0);
    TypeDigits(QStringLiteral("1100"));
    Key(Qt::Key_Return);
    MoveAt(end);
    EXPECT_EQ(Prompt(), EndPrompt(axis, 1300.0, 200.0));
    EndInEnglish english;
    QCoreApplication::installTranslator(&english);
    MoveAt(end);
    const std::wstring inEnglish = Prompt();
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(inEnglish, L"length 200.000 m to " + StakeText(axis, 1300.0));
    MoveAt(end);
    EXPECT_EQ(Prompt(), EndPrompt(axis, 1300.0, 200.0));
    // A length exactly halfway between two thousandths rounds up, as Qt writes numbers.
    TypeDigits(QStringLiteral("1300.0625"));
    EXPECT_EQ(Prompt(), EndPrompt(axis, 1300.0625, 200.0625));
    EXPECT_NE(Prompt().find(L"200.063m"), std::wstring::npos);
}
