// Stakes typed as designers write them: the notation, the way back through station equations
// (gaps and overlaps refused with a reason), and the round trip through the printed stake.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "trel/TypedStake.h"

using trel::TypedStake;
using Result = trel::TypedStake::Result;

namespace {

// Two kinds of refusal are kept apart: metres of 1000 or more also raise the tooLarge flag, while
// every other bad form is just refused. The flag is compared for accepted texts too, so it must
// stay false there.
TEST(TypedStakeText, KilometrePlusMetreFormsReadAsStationsAndOthersAreRefused) {
    struct Case {
        const wchar_t* text;
        bool ok;
        double station;
        bool tooLarge;
    };
    // The sign covers the whole station, not the kilometres alone: "-K0+012.345" is -(0 * 1000 +
    // 12.345) = -12.345. Leading zeros and blanks around the parts do not matter, and the K may be
    // missing but the plus may not.
    const Case cases[] = {
        {L"K1+200", true, 1200, false},        {L"k1+200.5", true, 1200.5, false},
        {L"K0+085.25", true, 85.25, false},    {L"1+200", true, 1200, false},
        {L"-K0+012.345", true, -12.345, false}, {L"K1 + 200", true, 1200, false},
        {L"  K12+ 003.", true, 12003, false},  {L"- k0 +5", true, -5, false},
        {L"K1+999.999", true, 1999.999, false}, {L"K1+1000", false, 0, true},
        {L"K1+1200", false, 0, true},          {L"1200", false, 0, false},
        {L"K", false, 0, false},               {L"K1", false, 0, false},
        {L"K1+", false, 0, false},             {L"+200", false, 0, false},
        {L"KK1+2", false, 0, false},           {L"K1+2+3", false, 0, false},
        {L"K1+2.3.4", false, 0, false},        {L"", false, 0, false},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a read that reports success without writing the station fails the
        // comparison below.
        double station = -99;
        bool tooLarge = false;
        EXPECT_EQ(TypedStake::ReadStation(c.text, station, &tooLarge), c.ok) << QString::fromWCharArray(c.text).toStdString();
        EXPECT_EQ(tooLarge, c.tooLarge) << QString::fromWCharArray(c.text).toStdString();
        if (c.ok) {
            EXPECT_NEAR(station, c.station, 1e-9) << QString::fromWCharArray(c.text).toStdString();
        }
    }
}

TEST(TypedStakeText, TextsOnTheirWayToAStakeAreTellable) {
    // Several of these are refused by ReadStation, such as "K" and the empty text; they count as
    // beginnings because more typing can still complete them.
    for (const wchar_t* t : {L"", L"K", L"k1", L"-", L"- K0 +", L"1+2", L"K1+200."})
        EXPECT_TRUE(TypedStake::IsBeginning(t)) << QString::fromWCharArray(t).toStdString();
    // No further typing can mend these: a second K, plus or point, a foreign letter, or digits
    // split by a blank.
    for (const wchar_t* t : {L"KK", L"K1+2+", L"x", L"K1+2.3.", L"1 2"})
        EXPECT_FALSE(TypedStake::IsBeginning(t)) << QString::fromWCharArray(t).toStdString();
}

class TypedStakeOnAxes : public RoadFixture {
protected:
    // Searches by name at the time of the call, so the same check works after another model has
    // been loaded. Null means no manager or no such name.
    const trel::AxisDbObject* Axis(const wchar_t* name) const {
        trel::AxisAdapterManager* m = trel::AxisAdapterManager::GetInstance();
        for (int i = 0; m && i < m->Count(); ++i)
            if (m->Item(i) && m->Item(i)->GetName() == name) return m->Item(i)->GetAxisDbObject();
        return nullptr;
    }
    // Void because ASSERT_TRUE leaves the function without a value; the loader's own error text
    // goes into the failure message.
    void LoadSample() {
        QString error;
        ASSERT_TRUE(trel::RoadModelFile::Load(trel::RoadModelFile::DefaultSamplePath(), Doc(), &error)) << error.toStdString();
    }
};

TEST_F(TypedStakeOnAxes, StationsGoBackThroughTheEquationsAndGapsAndOverlapsAreRefused) {
    struct Case {
        const wchar_t* axis;
        const wchar_t* text;
        Result result;
        // Compared only when the result is Stake; the zeros in the refused rows are fillers.
        double stake;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString::fromWCharArray(c.text).toStdString());
            const trel::AxisDbObject* axis = c.axis ? Axis(c.axis) : nullptr;
            // A row that names an axis must find it; otherwise a misspelt name would be read as
            // the case without an axis.
            ASSERT_TRUE(axis || !c.axis);
            double stake = -1;
            EXPECT_EQ(TypedStake::Read(c.text, axis, stake), c.result);
            if (c.result == Result::Stake) {
                EXPECT_NEAR(stake, c.stake, 1e-9);
            }
            // Why must be empty for a stake that was read and give some text for each refusal in
            // the tables.
            EXPECT_EQ(TypedStake::Why(c.result, c.text).empty(), c.result == Result::Stake);
        }
    };
    // An axis whose equation steps back: stations 90 to 100 come twice.
    QTemporaryDir dir;
    // The road file below refers to this one by its bare name, so both are written to the same
    // temporary directory.
    QFile xml(dir.filePath(QStringLiteral("back.xml")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // At internal stake 100 the station drops from 100 to 90, so from there on a station is the
    // stake less 10. Station 95 then belongs to both stake 95 and stake 105.
    xml.write("<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">"
              "<Alignments><Alignment name=\"Back\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start><End>300 0</End></Line>"
              "</CoordGeom><StaEquation staInternal=\"100\" staBack=\"100\" staAhead=\"90\"/></Alignment></Alignments></LandXML>\n");
    // Closed before the load so that the buffered text is on disk when the loader opens the file
    // by name.
    xml.close();
    QFile road(dir.filePath(QStringLiteral("back.road.json")));
    ASSERT_TRUE(road.open(QIODevice::WriteOnly));
    road.write(R"({"format": "trel-road", "version": 1, "landxml": "back.xml", "roads": []})");
    road.close();
    QString error;
    ASSERT_TRUE(trel::RoadModelFile::Load(road.fileName(), Doc(), &error)) << error.toStdString();
    // Station 150 lies only past the equation: 150 - 90 + 100 = 160. Station 50 lies only before
    // it and stays 50, while 95 fits both sides and is refused instead of one side being chosen.
    check({{L"Back", L"K0+095", Result::InOverlap, 0},
           {L"Back", L"K0+150", Result::Stake, 160},
           {L"Back", L"K0+050", Result::Stake, 50},
           {L"Back", L"95", Result::Stake, 95},  // a plain number is the axis's own stake
           {nullptr, L"K2+010", Result::Stake, 2010}});  // no axis: the station as it stands

    // The rows that follow name the sample's axes, where the equations jump forward. Past a jump
    // the stake is the station less the new value plus the old: 530 - 520 + 500 = 510, and 1470.5
    // - 1460 + 1450 = 1460.5. Station 510 falls between 500 and 520, which no point of the axis
    // carries.
    trel::RoadModel::Reset();
    LoadSample();
    // Main Avenue: 500 becomes 520; Ring Road starts at 1000 and 1450 becomes 1460.
    check({{L"Main Avenue", L"K0+400", Result::Stake, 400},
           {L"Main Avenue", L"K0+530", Result::Stake, 510},
           {L"Main Avenue", L"K0+510", Result::InGap, 0},
           {L"Main Avenue", L"510", Result::Stake, 510},
           {L"Main Avenue", L"K0+520", Result::Stake, 500},
           {L"Ring Road", L"K1+470.5", Result::Stake, 1460.5},
           {L"Ring Road", L"K1+455", Result::InGap, 0},
           {L"Main Avenue", L"K0+1500", Result::MetresTooLarge, 0},
           {L"Main Avenue", L"K", Result::NotAStake, 0}});
    // The reason quotes the text as typed, so the user can tell which stake was refused.
    EXPECT_NE(TypedStake::Why(Result::InGap, L"K0+510").find(L"K0+510"), std::wstring::npos);
}

TEST_F(TypedStakeOnAxes, PrintedStakesReadBackToTheStakeOnEverySampleAxis) {
    LoadSample();
    trel::AxisAdapterManager* m = trel::AxisAdapterManager::GetInstance();
    // An exact count, so a sample without axes fails here instead of passing a loop that never
    // runs.
    ASSERT_EQ(m->Count(), 3);
    for (int i = 0; i < m->Count(); ++i) {
        const trel::AxisAdapter* a = m->Item(i);
        ASSERT_TRUE(a);
        SCOPED_TRACE(QString::fromStdWString(a->GetName()).toStdString());
        int checked = 0;
        // The uneven step makes the stakes fall at varied fractions of a millimetre, so rounding
        // in the printed text is exercised along the whole axis.
        for (double s = a->StartStake(); s <= a->StartStake() + a->AxisLength(); s += 0.7317, ++checked) {
            const std::wstring text = a->GetRealStakeDimStr(s, L"", nullptr, true);
            double back = -1;
            ASSERT_EQ(TypedStake::Read(text, a->GetAxisDbObject(), back), Result::Stake) << QString::fromStdWString(text).toStdString();
            // Exact to the printed precision: three decimals.
            EXPECT_LE(std::fabs(back - s), 0.0005 + 1e-9) << QString::fromStdWString(text).toStdString() << " from " << s;
        }
        // Guards against an axis too short to prove anything: more than 100 samples need about 73
        // units of length.
        EXPECT_GT(checked, 100);
    }
}

}  // namespace
