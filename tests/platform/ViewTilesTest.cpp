// The view's tiles, level of detail and labels: what a pan or a zoom draws, the coarse picture of
// a crowded view against the detailed one, and labels that would overlap.
#include <QImage>
#include <cmath>
#include <random>

#include "PlatformFixture.h"
#include "vorm/Overview.h"

using namespace trel_test;
using vorm::ElementId;
using vorm::Vector3d;

namespace {

const vorm::UniIdentity kAxes(vorm::GuidUtils::FromStringOrNull(L"{81111111-2222-3333-4444-555555555501}"), L"axes");
const vorm::UniIdentity kBands(vorm::GuidUtils::FromStringOrNull(L"{81111111-2222-3333-4444-555555555502}"), L"bands");
const QColor kAxisPen(200, 20, 20);
const QColor kBandFill(90, 90, 100);
const QRgb kBackground = qRgb(250, 250, 247);

class ViewTilesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        vorm::CategoryStyles::Set(kAxes, vorm::CategoryStyle{kAxisPen, QColor(0, 0, 0, 0), 1.0, 2});
        vorm::CategoryStyles::Set(kBands, vorm::CategoryStyle{QColor(60, 60, 70), kBandFill, 1.0, 1});
    }
    void TearDown() override {
        vorm::CategoryStyles::SetVisible(kAxes, true);
        PlatformFixture::TearDown();
    }
    struct Road {
        Vector3d a, b;
        ElementId axis, left;
    };
    // Straight roads at random: two bands each side of an axis with ticks every 10 units; the
    // overview holds each road's outline (standing for its left band) and its axis.
    std::vector<Road> AddRoads(int n) {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> u(0, 1);
        auto overview = std::make_shared<vorm::Overview>();
        std::vector<Road> roads;
        std::vector<ElementId> ids;
        for (int i = 0; i < n; ++i) {
            const Vector3d a(u(rng) * 1800, u(rng) * 1300, 0);
            const double angle = u(rng) * 3.14159, length = 150 + 250 * u(rng);
            const Vector3d d(std::cos(angle), std::sin(angle), 0), r(d.Y(), -d.X(), 0);
            const Vector3d b = a + d * length;
            auto band = [&](double inner, double outer) {
                return AddPolygon({a + r * inner, b + r * inner, b + r * outer, a + r * outer});
            };
            Road road{a, b, band(-6, 0), ElementId()};
            band(0, 6);
            road.left = road.axis;
            auto shape = vorm::IGraphicsElementShape::Create(0);
            shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(a, b)));
            for (double t = 0; t <= length; t += 10)
                shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(a + d * t - r, a + d * t + r)));
            road.axis = Doc()->AddElement(vorm::IPlainElement::Create(kAxes, std::move(shape)));
            overview->AddOutline(ids.size(), kBands, kBands, {a - r * 6, b - r * 6, b + r * 6, a + r * 6});
            ids.push_back(road.left);
            overview->AddLine(ids.size(), kAxes, {a, b});
            ids.push_back(road.axis);
            roads.push_back(road);
        }
        overview->Bind(ids);
        overview->Pack();
        Doc()->SetOverview(overview);
        return roads;
    }
    ElementId AddPolygon(std::vector<Vector3d> ring) {
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsPolygon::Create(std::move(ring)));
        return Doc()->AddElement(vorm::IPlainElement::Create(kBands, std::move(shape)));
    }
    ElementId AddLabels(const std::vector<std::pair<Vector3d, std::wstring>>& labels) {
        auto shape = vorm::IGraphicsElementShape::Create(0);
        for (const auto& [at, text] : labels) shape->AddChild(vorm::IGraphicsText::Create(at, text));
        return Doc()->AddElement(vorm::IPlainElement::Create(kAxes, std::move(shape)));
    }
    QRgb PixelAt(const QImage& image, const Vector3d& p) {
        double x = 0, y = 0;
        View()->WorldToScreen(p, x, y);
        return image.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
};

TEST_F(ViewTilesTest, APanDrawsOnlyWhatItUncoversAndAZoomShowsTheLastPictureScaledFirst) {
    AddRect(kBands, -200, -150, 200, 150);
    ViewPicture();
    // 800 x 600 pixels from a tile corner: four columns of three 256-pixel tiles, of which the
    // six wholly in view are drawn whole and the last column and row only as far as they show.
    EXPECT_EQ(View()->GetTilesRendered(), 6);
    EXPECT_EQ(View()->GetTilePartsRendered(), 6);
    View()->Pan(10, 0);
    ViewPicture();
    // The strip left of the old column: a part of each of its three tiles, no tile drawn whole.
    EXPECT_EQ(View()->GetTilesRendered(), 6);
    EXPECT_EQ(View()->GetTilePartsRendered(), 6 + 3);
    // Back where it was drawn: nothing in view to draw, but the cells past the edge it moves
    // towards, all of one tile of the last column.
    View()->Pan(-10, 0);
    ViewPicture();
    EXPECT_EQ(View()->GetTilePartsRendered(), 6 + 3 + 1);
    View()->Pan(0, 5);
    ViewPicture();
    EXPECT_EQ(View()->GetTilePartsRendered(), 6 + 3 + 1 + 4);  // the strip above the old row
    EXPECT_EQ(View()->GetTilesRendered(), 6);
    // A wheel step paints the last picture scaled at once, the sharp one from the event loop.
    const int drawn = View()->GetTilesRendered(), parts = View()->GetTilePartsRendered();
    View()->ZoomAt(400, 300, 2.0);
    View()->repaint();
    EXPECT_FALSE(View()->IsPictureComplete());
    const QImage preview = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(View()->GetTilesRendered(), drawn);
    EXPECT_EQ(View()->GetTilePartsRendered(), parts);
    const QImage sharp = ViewPicture();
    EXPECT_TRUE(View()->IsPictureComplete());
    EXPECT_GT(View()->GetTilesRendered(), drawn);
    // The rectangle grew to 800 x 600 about the cursor in both; the preview is no blank frame.
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(-150, 100, 0), Vector3d(150, -100, 0)}) {
        EXPECT_EQ(QColor(PixelAt(preview, p)), kBandFill);
        EXPECT_EQ(QColor(PixelAt(sharp, p)), kBandFill);
    }
}

// A pan draws what it uncovers of a tile, a strip at a time, into the tile it belongs to: after
// panning a tile's width four pixels at a time, left and then up, over roads and turned labels
// that cross the strips, the picture is the one whole tiles draw in the same place. Against the
// direct picture, only unsmoothed lines may step a pixel aside where a tile cuts them.
TEST_F(ViewTilesTest, ThePannedTilesAreTheTilesDrawnAtOnce) {
    AddRoads(40);
    std::vector<std::pair<Vector3d, std::wstring>> labels;
    auto shape = vorm::IGraphicsElementShape::Create(0);
    for (int i = 0; i < 24; ++i)
        shape->AddChild(vorm::IGraphicsText::Create(Vector3d(930 + 9.0 * i, 420 + 17.0 * i, 0), L"K1+" + std::to_wstring(100 + i),
                                                    (i % 5) * 0.4));
    Doc()->AddElement(vorm::IPlainElement::Create(kAxes, std::move(shape)));
    View()->SetDetailLimit(0);
    View()->SetTransform({700, 600, 0}, 1.5);
    ViewPicture();
    const int drawn = View()->GetTilesRendered(), parts = View()->GetTilePartsRendered();
    for (int moved = 0; moved < 2 * 256; moved += 4) {
        View()->Pan(moved < 256 ? -4 : 0, moved < 256 ? 0 : 4);
        View()->repaint();
    }
    const QImage panned = ViewPicture();
    EXPECT_EQ(View()->GetTilesRendered(), drawn);  // no step drew a whole tile
    EXPECT_GT(View()->GetTilePartsRendered(), parts);
    // Back to the start: every tile there is drawn, whole or as far as it showed.
    const int before = View()->GetTilePartsRendered();
    View()->SetTransform({700, 600, 0}, 1.5);
    ViewPicture();
    EXPECT_EQ(View()->GetTilesRendered(), drawn);
    EXPECT_EQ(View()->GetTilePartsRendered(), before);
    View()->Pan(-256, 256);
    ASSERT_EQ(Differing(ViewPicture(), panned, 0), 0);
    View()->ClearTileCache();
    EXPECT_EQ(Differing(ViewPicture(), panned, 0), 0);
    View()->SetCacheEnabled(false);
    EXPECT_LE(Differing(ViewPicture(), panned, 8), panned.width() * panned.height() / 1000);
    View()->SetCacheEnabled(true);
}

// What a tile or a cell draws of a ring or line reaching far out of it is cut down to what can
// show there. Rings that go round a tile or a cell, or round the whole view, with none of their
// edges near it, fill it as they wind about it: a hole shows the ground, a ring wound twice (odd
// and even fill) leaves its middle, an open ring leaves what it bends round; and panned cells
// match whole tiles.
TEST_F(ViewTilesTest, RingsAndLinesReachingOutOfATileDrawThereAsWhole) {
    const vorm::UniIdentity ground(vorm::GuidUtils::FromStringOrNull(L"{81111111-2222-3333-4444-555555555503}"), L"ground");
    const QColor groundFill(200, 222, 200);
    vorm::CategoryStyles::Set(ground, vorm::CategoryStyle{QColor(120, 140, 120), groundFill, 1.0, 0});
    constexpr double kPi = 3.14159265358979323846;
    auto circle = [&](const Vector3d& c, double r0, double r1, double from, double sweep, int n) {
        std::vector<Vector3d> pts;
        for (int i = 0; i <= n; ++i) {
            const double t = from + sweep * i / n, r = r0 + (r1 - r0) * i / n;
            pts.emplace_back(c.X() + r * std::cos(t), c.Y() + r * std::sin(t), 0);
        }
        return pts;
    };
    auto add = [&](const vorm::UniIdentity& category, std::vector<Vector3d> ring) {
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsPolygon::Create(std::move(ring)));
        Doc()->AddElement(vorm::IPlainElement::Create(category, std::move(shape)));
    };
    // Ground far round the view with a round hole, reached by a slit.
    const Vector3d hole(-250, 180, 0);
    std::vector<Vector3d> land{{-5000, 180, 0}, {-5000, -5000, 0}, {5000, -5000, 0}, {5000, 5000, 0}, {-5000, 5000, 0}};
    for (const Vector3d& p : circle(hole, 60, 60, kPi, -2 * kPi, 200)) land.push_back(p);
    add(ground, land);
    // A band spiralling twice round its middle.
    const Vector3d spiral(250, 60, 0);
    add(kBands, circle(spiral, 170, 185, 0, 4 * kPi, 800));
    // A band bent round most of a circle, open on its right.
    const Vector3d bend(-200, -60, 0);
    std::vector<Vector3d> arc = circle(bend, 150, 150, 0.35, 2 * kPi - 0.7, 300);
    for (const Vector3d& p : circle(bend, 162, 162, 2 * kPi - 0.35, -(2 * kPi - 0.7), 300)) arc.push_back(p);
    add(kBands, arc);
    // A wavy line across the view and beyond.
    std::vector<Vector3d> wave;
    for (int x = -900; x <= 900; ++x) wave.emplace_back(x, 40 * std::sin(x / 15.0) - 250, 0);
    auto line = vorm::IGraphicsElementShape::Create(0);
    line->AddChild(vorm::IGraphicsCurve3d::Create(vorm::IPolyline3d::Create(wave)));
    Doc()->AddElement(vorm::IPlainElement::Create(kAxes, std::move(line)));

    View()->SetDetailLimit(0);
    View()->SetTransform({0, 0, 0}, 1.0);
    const QImage tiled = ViewPicture();
    EXPECT_EQ(PixelAt(tiled, hole + Vector3d(0, 20, 0)), kBackground);
    EXPECT_EQ(QColor(PixelAt(tiled, spiral)), groundFill);
    EXPECT_EQ(QColor(PixelAt(tiled, bend)), groundFill);
    EXPECT_EQ(QColor(PixelAt(tiled, bend - Vector3d(156, 0, 0))), kBandFill);
    EXPECT_EQ(QColor(PixelAt(tiled, Vector3d(-390, -290, 0))), groundFill);
    View()->SetCacheEnabled(false);
    EXPECT_LE(Differing(ViewPicture(), tiled, 8), tiled.width() * tiled.height() / 1000);
    View()->SetCacheEnabled(true);
    // Half a tile across and up, a few pixels at a time, drawing cells.
    const int parts = View()->GetTilePartsRendered();
    for (int moved = 0; moved < 256; moved += 4) {
        View()->Pan(moved < 128 ? -4 : 0, moved < 128 ? 0 : 4);
        View()->repaint();
    }
    const QImage panned = ViewPicture();
    EXPECT_GT(View()->GetTilePartsRendered(), parts);
    View()->ClearTileCache();
    EXPECT_EQ(Differing(ViewPicture(), panned, 0), 0);
}

// Two labels on one anchor cannot both be read: the second is left out, so the picture is the
// one with the first alone. Apart, both show. A label across a tile border is whole in both tiles.
TEST_F(ViewTilesTest, OverlappingLabelsAreLeftOutAndLabelsAcrossTilesMatchTheDirectPicture) {
    AddLabels({{{-144, 0, 0}, L"K0+100"}});
    const QImage alone = ViewPicture();
    const ElementId both = AddLabels({{{-144, 0, 0}, L"K9+999"}});
    EXPECT_EQ(Differing(ViewPicture(), alone, 0), 0);
    Doc()->DeleteElement(both, 0);
    AddLabels({{{-144, -40, 0}, L"K9+999"}});
    EXPECT_GT(Differing(ViewPicture(), alone, 0), 20);
    // x = 256 is a tile border (world -144): a label anchored left of it runs on into the next tile.
    AddLabels({{{-170, 60, 0}, L"K1+234"}});
    const QImage tiled = ViewPicture();
    View()->SetCacheEnabled(false);
    EXPECT_EQ(Differing(ViewPicture(), tiled, 0), 0);
    View()->SetCacheEnabled(true);
}

// Seen whole, a drawing of more elements than the limit shows its overview: every road's outline
// and axis where the detailed picture draws its bands and axis. The tolerance: the coarse
// picture covers 85 % of the pixels the detailed one draws, and draws no more than 5 % of its own
// pixels farther than one pixel from them.
TEST_F(ViewTilesTest, ManyElementsInViewDrawTheCoarsePictureWhereTheDetailedOneDraws) {
    const std::vector<Road> roads = AddRoads(40);
    View()->ZoomExtents();
    View()->SetDetailLimit(50);
    const QImage coarse = ViewPicture();
    ASSERT_TRUE(View()->IsCoarse());
    View()->SetCacheEnabled(false);
    // Tiled and direct alike, but that unsmoothed lines may step a pixel aside where a tile cuts them.
    EXPECT_LE(Differing(ViewPicture(), coarse, 8), coarse.width() * coarse.height() / 1000);
    View()->SetCacheEnabled(true);
    // Panned into view a strip at a time, the coarse picture is the one whole tiles draw.
    for (int step = 0; step < 40; ++step) {
        View()->Pan(3, -2);
        View()->repaint();
    }
    ASSERT_TRUE(View()->IsCoarse());
    const QImage panned = ViewPicture();
    View()->ClearTileCache();
    EXPECT_EQ(Differing(ViewPicture(), panned, 0), 0);
    View()->Pan(-120, 80);
    View()->SetDetailLimit(0);
    const QImage detailed = ViewPicture();
    ASSERT_FALSE(View()->IsCoarse());
    int drawn = 0, covered = 0, own = 0, stray = 0;
    auto near = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = std::clamp(x + dx, 0, detailed.width() - 1), py = std::clamp(y + dy, 0, detailed.height() - 1);
                if (detailed.pixel(px, py) != kBackground) return true;
            }
        return false;
    };
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) {
            const bool d = detailed.pixel(x, y) != kBackground, c = coarse.pixel(x, y) != kBackground;
            drawn += d;
            covered += d && c;
            own += c;
            stray += c && !near(x, y);
        }
    ASSERT_GT(drawn, 5000);
    EXPECT_GE(covered, drawn * 85 / 100);
    EXPECT_LE(stray, own * 5 / 100);
    // Up close fewer elements are in view than the limit: detail again.
    View()->SetDetailLimit(50);
    View()->SetTransform((roads[0].a + roads[0].b) * 0.5, 4.0);
    ViewPicture();
    EXPECT_FALSE(View()->IsCoarse());
}

TEST_F(ViewTilesTest, TheCoarsePictureLeavesOutDeletedAndHiddenRoads) {
    const std::vector<Road> roads = AddRoads(40);
    View()->ZoomExtents();
    View()->SetDetailLimit(50);
    const Vector3d middle = (roads[3].a + roads[3].b) * 0.5;
    const QRgb axis = PixelAt(ViewPicture(), middle);  // the faint axis over the outline
    EXPECT_TRUE(qRed(axis) > kBandFill.red() + 20 && qGreen(axis) < kBandFill.green()) << std::hex << axis;
    vorm::CategoryStyles::SetVisible(kAxes, false);
    EXPECT_EQ(QColor(PixelAt(ViewPicture(), middle)), kBandFill);
    ASSERT_TRUE(Doc()->DeleteElement(roads[3].left, 0));
    EXPECT_TRUE(View()->IsCoarse());
    EXPECT_EQ(PixelAt(ViewPicture(), middle), kBackground);
}

TEST_F(ViewTilesTest, WhatIsAddedAfterTheCoarsePictureWasMadeShowsInIt) {
    AddRoads(40);
    View()->ZoomExtents();
    View()->SetDetailLimit(50);
    // A square beside the city, where no road runs: drawn as the detailed picture draws it.
    const Vector3d at(-150, 650, 0);
    ASSERT_EQ(PixelAt(ViewPicture(), at), kBackground);
    const ElementId added = AddPolygon({at + Vector3d(-40, -40, 0), at + Vector3d(40, -40, 0), at + Vector3d(40, 40, 0), at + Vector3d(-40, 40, 0)});
    const QImage coarse = ViewPicture();
    ASSERT_TRUE(View()->IsCoarse());
    EXPECT_EQ(QColor(PixelAt(coarse, at)), kBandFill);
    ASSERT_TRUE(Doc()->DeleteElement(added, 0));
    EXPECT_EQ(PixelAt(ViewPicture(), at), kBackground);
}

// The coarse picture keeps a road's points in small steps about its centre: far from the origin,
// where a float's step is a quarter metre, every level still follows the line to half a pixel at
// its zoom, keeps the line's ends, and thins more as the zoom falls.
TEST(OverviewPoints, EachLevelFollowsTheLineToHalfAPixelFarFromTheOrigin) {
    const Vector3d centre(3'000'000.0, 5'000'000.0, 0);
    const double radius = 400.0;
    std::vector<Vector3d> arc;
    for (int i = 0; i <= 2000; ++i) {
        const double a = 1.5707963 * i / 2000.0;
        arc.emplace_back(centre.X() + radius * std::cos(a), centre.Y() + radius * std::sin(a), 0);
    }
    vorm::Overview overview;
    overview.AddLine(0, kAxes, arc);
    overview.Bind({ElementId(1)});
    overview.Pack();
    const vorm::Overview::Item& item = overview.GetItem(0);
    size_t coarser = arc.size() + 1;
    for (double pixelsPerUnit : {4.0, 0.5, 0.01}) {
        const auto& pts = overview.LevelFor(pixelsPerUnit).points[0];
        ASSERT_GE(pts.size(), 2u);
        std::vector<Vector3d> kept;
        for (const auto& p : pts) kept.emplace_back(item.origin.X() + p.x(), item.origin.Y() + p.y(), 0);
        EXPECT_LT((kept.front() - arc.front()).Length(), 0.01) << pixelsPerUnit;
        EXPECT_LT((kept.back() - arc.back()).Length(), 0.01) << pixelsPerUnit;
        // Each kept point is on the arc; each point of the arc is near the kept line.
        for (const Vector3d& k : kept) EXPECT_NEAR((k - centre).Length(), radius, 0.01) << pixelsPerUnit;
        double worst = 0;
        for (const Vector3d& p : arc) {
            double best = 1e300;
            for (size_t i = 0; i + 1 < kept.size(); ++i) {
                const Vector3d d = kept[i + 1] - kept[i], w = p - kept[i];
                const double t = std::clamp((w.X() * d.X() + w.Y() * d.Y()) / std::max(d.X() * d.X() + d.Y() * d.Y(), 1e-300), 0.0, 1.0);
                best = std::min(best, (w - d * t).Length());
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst * pixelsPerUnit, 0.5 + 0.01 * pixelsPerUnit) << pixelsPerUnit;
        EXPECT_LT(pts.size(), coarser) << pixelsPerUnit;
        coarser = pts.size();
    }
}

}  // namespace
