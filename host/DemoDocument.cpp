/*
 * Draws the sample from plain elements: wavy contours, a main road made of a straight, an arc and
 * a straight, and a cross road in two halves. Each road starts as a list of stations, points with
 * a direction and a running stake, and At shifts a station sideways to find band edges, lane
 * dashes and stake ticks. The helpers build a shape and pass it to AddShape, which wraps it in a
 * named element and moves that into the document. Category identities are made once on first use
 * and shared by the styles and the elements.
 */
#include "DemoDocument.h"

#include <QString>
#include <cmath>

#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

constexpr double kPi = 3.14159265358979323846;

vorm::UniIdentity Category(const wchar_t* guid, const wchar_t* name) {
    return vorm::UniIdentity(vorm::GuidUtils::FromStringOrNull(guid), name);
}

const vorm::UniIdentity& Contour() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1001}", L"Terrain contour"); return c; }
const vorm::UniIdentity& SideWalk() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1002}", L"Side walk"); return c; }
const vorm::UniIdentity& GreenBand() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1003}", L"Green band"); return c; }
const vorm::UniIdentity& Separator() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1004}", L"Separator"); return c; }
const vorm::UniIdentity& Carriageway() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1005}", L"Carriageway"); return c; }
const vorm::UniIdentity& LaneMarking() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1006}", L"Lane marking"); return c; }
const vorm::UniIdentity& CentreLine() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1007}", L"Centre line"); return c; }
const vorm::UniIdentity& StakeMark() { static auto c = Category(L"{6B1F0E52-2C7A-4D0B-9A51-0C3E7D5A1008}", L"Stake mark"); return c; }

// A centre line sampled every metre or so: points and unit directions, with stakes.
struct Station {
    // The direction (dx, dy) must have length 1, because At multiplies it by an offset to get a
    // distance.
    double stake, x, y, dx, dy;
};

// A straight, then a left-hand arc, then a straight.
std::vector<Station> MainAlignment() {
    std::vector<Station> out;
    const double straight1 = 400, radius = 300, sweep = 50 * kPi / 180, straight2 = 260;
    // The arc is 300 * 0.8727 = 261.8 long, which makes the total 921.8. Sampling every 2 gives
    // 461 stations, the last at stake 920.
    const double arc = radius * sweep;
    const double total = straight1 + arc + straight2;
    for (double s = 0; s <= total + 1e-9; s += 2.0) {
        Station st{s, 0, 0, 1, 0};
        if (s <= straight1) {
            // The first straight runs along y = 0 from x = -400 to the origin, where the arc
            // begins.
            st.x = -400 + s;
        } else if (s <= straight1 + arc) {
            // The arc's centre is (0, 300). At the full 50 degrees the point is about (229.8,
            // 107.2), which is where the second straight starts; the direction is the circle's
            // tangent, so the road has no kink at either join.
            const double a = (s - straight1) / radius;
            st.x = radius * std::sin(a);
            st.y = radius - radius * std::cos(a);
            st.dx = std::cos(a);
            st.dy = std::sin(a);
        } else {
            const double t = s - straight1 - arc;
            st.dx = std::cos(sweep);
            st.dy = std::sin(sweep);
            st.x = radius * std::sin(sweep) + t * st.dx;
            st.y = radius - radius * std::cos(sweep) + t * st.dy;
        }
        out.push_back(st);
    }
    return out;
}

// The two points must differ, since the direction is divided by their distance. The step divides
// the length evenly so that the last station falls on the end point: for 248.5, ceil(49.7) = 50
// steps of 4.97. The 1e-9 keeps rounding from dropping that last station.
std::vector<Station> StraightAlignment(double x0, double y0, double x1, double y1, double startStake) {
    std::vector<Station> out;
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double dx = (x1 - x0) / len, dy = (y1 - y0) / len;
    for (double s = 0; s <= len + 1e-9; s += len / std::ceil(len / 5.0))
        out.push_back({startStake + s, x0 + s * dx, y0 + s * dy, dx, dy});
    return out;
}

// Offset to the left is positive.
vorm::Vector3d At(const Station& s, double offset) { return {s.x - s.dy * offset, s.y + s.dx * offset, 0}; }

void AddShape(vorm::IDocument* doc, const vorm::UniIdentity& category, vorm::OwnerPtr<vorm::IGraphicsElementShape> shape,
              const wchar_t* name) {
    auto element = vorm::IPlainElement::Create(category, std::move(shape));
    element->GetBasicInformation()->SetName(name);
    doc->AddElement(std::move(element));
}

void AddBand(vorm::IDocument* doc, const std::vector<Station>& line, double from, double to,
             const vorm::UniIdentity& category, const wchar_t* name) {
    // The ring goes out along one edge and back along the other; adding the second edge in forward
    // order would make the outline cross itself.
    std::vector<vorm::Vector3d> ring;
    for (const Station& s : line) ring.push_back(At(s, from));
    for (auto it = line.rbegin(); it != line.rend(); ++it) ring.push_back(At(*it, to));
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsPolygon::Create(std::move(ring)));
    AddShape(doc, category, std::move(shape), name);
}

void AddPolyline(vorm::IDocument* doc, const std::vector<Station>& line, double offset, const vorm::UniIdentity& category,
                 const wchar_t* name) {
    std::vector<vorm::Vector3d> pts;
    for (const Station& s : line) pts.push_back(At(s, offset));
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(std::move(pts))));
    AddShape(doc, category, std::move(shape), name);
}

// The station at `stake`, between samples.
Station Interpolate(const std::vector<Station>& line, double stake) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Station& a = line[i];
        const Station& b = line[i + 1];
        // A segment is passed over only when another follows, so a stake beyond the end is
        // extended along the last segment, and one before the start along the first.
        if (stake > b.stake && i + 2 < line.size()) continue;
        const double t = b.stake > a.stake ? (stake - a.stake) / (b.stake - a.stake) : 0.0;
        // A blend of two unit vectors is shorter than 1 unless they are equal, so it is scaled
        // back to length 1 for At.
        const double dx = a.dx + t * (b.dx - a.dx), dy = a.dy + t * (b.dy - a.dy), n = std::hypot(dx, dy);
        return {stake, a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), dx / n, dy / n};
    }
    // Reached only with fewer than two stations; the line must hold at least one.
    return line.front();
}

// Dashes 6 m long every 12 m.
void AddDashes(vorm::IDocument* doc, const std::vector<Station>& line, double offset) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    // A dash is drawn only if all 6 m fit. On the main road, ending at stake 920, the last one
    // starts at 912 and there are 77, all in one element.
    for (double s = line.front().stake; s + 6 <= line.back().stake; s += 12)
        shape->AddChild(vorm::IGraphicsCurve3d::Create(
            *vorm::ILine3d::Create(At(Interpolate(line, s), offset), At(Interpolate(line, s + 6), offset))));
    AddShape(doc, LaneMarking(), std::move(shape), L"Lane line");
}

void AddStakeMarks(vorm::IDocument* doc, const std::vector<Station>& line, double halfWidth, double every) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    // Starts at the first multiple of the spacing on or after the line's start: the northern half
    // begins at 271.5, so with a spacing of 100 its first tick is at 300.
    for (double stake = std::ceil(line.front().stake / every) * every; stake <= line.back().stake + 1e-9; stake += every) {
        const Station s = Interpolate(line, stake);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(At(s, -halfWidth), At(s, halfWidth))));
        const int km = static_cast<int>(stake / 1000);
        // The metres are padded to three digits: stake 50 reads K0+050 and 1250 reads K1+250.
        const QString text = QStringLiteral("K%1+%2").arg(km).arg(stake - km * 1000.0, 3, 'f', 0, QLatin1Char('0'));
        // Labels run along the tick, outside the road, and never upside down.
        double angle = std::atan2(s.dy, s.dx) + kPi / 2;
        double side = 1;
        // A road heading east has its tick at 90 degrees, and the small tolerance keeps rounding
        // from flipping it. At a heading of 50 degrees the tick is at 140, so the text turns to
        // -40 and starts on the right of the road, still reading outwards.
        if (angle > kPi / 2 + 1e-9) {
            // Turned the right way up, the text reads towards the road: start it on the other side.
            angle -= kPi;
            side = -1;
        }
        shape->AddChild(vorm::IGraphicsText::Create(At(s, side * (halfWidth + 2)), text.toStdWString(), angle));
    }
    // Marks annotate the road; clicks should reach the road under them.
    shape->SetIsSelectable(false);
    AddShape(doc, StakeMark(), std::move(shape), L"Stakes");
}

struct Section {
    // Each band starts where the one before it ends, so the values must not decrease in this
    // order. A separator of 0 means none, and the carriageway then starts at the centre.
    double separator, carriageway, green, walk;  // outer edges, from the centre
    std::vector<double> lanes;                    // dashed lines
};

void AddRoad(vorm::IDocument* doc, const std::vector<Station>& line, const Section& sec, const wchar_t* name) {
    // The sign mirrors each offset, left side first and then right.
    for (int side : {1, -1}) {
        if (sec.separator > 0) AddBand(doc, line, 0, side * sec.separator, Separator(), L"Separator");
        AddBand(doc, line, side * sec.separator, side * sec.carriageway, Carriageway(), L"Carriageway");
        AddBand(doc, line, side * sec.carriageway, side * sec.green, GreenBand(), L"Green band");
        AddBand(doc, line, side * sec.green, side * sec.walk, SideWalk(), L"Side walk");
        for (double lane : sec.lanes) AddDashes(doc, line, side * lane);
    }
    // Only the centre line carries the road's own name; the bands are named after their kind.
    AddPolyline(doc, line, 0, CentreLine(), name);
}

void AddContours(vorm::IDocument* doc) {
    for (int k = -4; k <= 6; ++k) {
        std::vector<vorm::Vector3d> pts;
        // Neighbouring lines lie 60 apart at base. The phase shift by k changes that by at most 18
        // * 0.96 = 17.3, and the cosine term is the same for all of them, so the gap stays above
        // 42 and the lines never cross.
        for (double x = -520; x <= 520; x += 10)
            pts.emplace_back(x, 60.0 * k + 18 * std::sin(x / 95 + k) + 8 * std::cos(x / 37), 0);
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(std::move(pts))));
        AddShape(doc, Contour(), std::move(shape), L"Contour");
    }
}

// The last number of each style rises from 0 to 7 in the order in which Categories() lists them;
// keep the two in step when adding a category.
void SetStyles() {
    using vorm::CategoryStyle;
    using vorm::CategoryStyles;
    CategoryStyles::Set(Contour(), CategoryStyle{QColor(205, 185, 150), QColor(0, 0, 0, 0), 1.0, 0});
    CategoryStyles::Set(SideWalk(), CategoryStyle{QColor(170, 150, 120), QColor(222, 208, 180), 0.8, 1});
    CategoryStyles::Set(GreenBand(), CategoryStyle{QColor(100, 145, 80), QColor(150, 196, 120), 0.8, 2});
    CategoryStyles::Set(Separator(), CategoryStyle{QColor(100, 145, 80), QColor(168, 204, 140), 0.8, 3});
    CategoryStyles::Set(Carriageway(), CategoryStyle{QColor(85, 88, 94), QColor(118, 122, 130), 0.8, 4});
    CategoryStyles::Set(LaneMarking(), CategoryStyle{QColor(250, 250, 250), QColor(0, 0, 0, 0), 1.2, 5});
    CategoryStyles::Set(CentreLine(), CategoryStyle{QColor(210, 40, 40), QColor(0, 0, 0, 0), 1.4, 6});
    CategoryStyles::Set(StakeMark(), CategoryStyle{QColor(160, 30, 30), QColor(0, 0, 0, 0), 1.0, 7});
}

}  // namespace

std::vector<vorm::UniIdentity> DemoDocument::Categories() {
    return {Contour(), SideWalk(), GreenBand(), Separator(), Carriageway(), LaneMarking(), CentreLine(), StakeMark()};
}

void DemoDocument::Build(vorm::IDocument* document) {
    SetStyles();
    AddContours(document);
    const std::vector<Station> main = MainAlignment();
    // Dashes at 4.5 and 8.0 divide the carriageway from 1.0 to 11.5 into three lanes of 3.5 on
    // each side.
    AddRoad(document, main, Section{1.0, 11.5, 14.0, 18.0, {4.5, 8.0}}, L"纬一路");
    // The ticks reach 20, which is 2 past the side walk's edge at 18; the cross road's 13 stands
    // in the same relation to its 11.
    AddStakeMarks(document, main, 20.0, 50.0);
    // The cross road ends at the main road's carriageway on either side.
    const Section cross{0.0, 7.0, 8.5, 11.0, {3.5}};
    const std::vector<Station> south = StraightAlignment(-200, -260, -200, -11.5, 0);
    // The stakes go on as if the road ran through: the southern half ends at 248.5, the gap across
    // the main carriageway is 2 * 11.5 = 23, and the northern half starts at 271.5. If the main
    // carriageway's width changes, the 11.5 and the 23 must follow.
    const std::vector<Station> north = StraightAlignment(-200, 11.5, -200, 260, south.back().stake + 23);
    AddRoad(document, south, cross, L"经二路");
    AddRoad(document, north, cross, L"经二路");
    AddStakeMarks(document, south, 13.0, 100.0);
    AddStakeMarks(document, north, 13.0, 100.0);
}

}  // namespace trelhost
