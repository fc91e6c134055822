// The model view's drawing: the cached picture against a direct one, what a cursor move repaints,
// and geometry far outside the view.
#include <QApplication>
#include <QImage>
#include <cmath>
#include <random>

#include "PlatformFixture.h"
#include "vorm/Pick.h"

using namespace trel_test;
using vorm::ElementId;
using vorm::Vector3d;

namespace {

const vorm::UniIdentity kLines(vorm::GuidUtils::FromStringOrNull(L"{71111111-2222-3333-4444-555555555501}"), L"lines");
const vorm::UniIdentity kFills(vorm::GuidUtils::FromStringOrNull(L"{71111111-2222-3333-4444-555555555502}"), L"fills");
const QColor kLinePen(200, 20, 20);
const QColor kFill(20, 160, 40);

class ModelViewTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        vorm::CategoryStyles::Set(kLines, vorm::CategoryStyle{kLinePen, QColor(0, 0, 0, 0), 1.0, 2});
        vorm::CategoryStyles::Set(kFills, vorm::CategoryStyle{QColor(20, 100, 30), kFill, 1.0, 1});
    }
    void TearDown() override {
        vorm::CategoryStyles::SetVisible(kLines, true);
        vorm::CategoryStyles::SetVisible(kFills, true);
        PlatformFixture::TearDown();
    }
    QImage Picture() { return ViewPicture(); }
    // A root whose child is the platform pick, so moves pre-highlight.
    class PickRoot : public vorm::ActionBase {
    public:
        explicit PickRoot(ModelViewTest* t) : m_t(t) {}
        void InitAction(vorm::IUiView*) override {
            StartChildAction(vorm::IPickNodeReferenceAction::Create(
                vorm::PickNodeReferenceExchangeData(true, &m_t->picked, &m_t->cancelled, &m_t->point), nullptr,
                vorm::PickNodeReferenceOption(), false));
        }
    private:
        ModelViewTest* m_t;
    };
    void StartPick() { Manager()->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new PickRoot(this))); }
    // Fills, lines, an arc, a polyline and a label: every kind of node the view draws.
    void AddScene() {
        AddRect(kFills, -300, -200, 100, 50);
        AddRect(kFills, 150, -100, 350, 250);
        AddLine(kLines, {-390, -290, 0}, {390, 290, 0});
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IArc3d::Create({0, 0, 0}, 120, 0.2, 4.0)));
        std::vector<Vector3d> wave;
        for (int i = 0; i <= 400; ++i) wave.emplace_back(-380 + i * 1.9, 200 + 30 * std::sin(i * 0.1), 0);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(wave)));
        shape->AddChild(vorm::IGraphicsText::Create({-50, -250, 0}, L"K0+100", 0.3));
        Doc()->AddElement(vorm::IPlainElement::Create(kLines, std::move(shape)));
    }
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> picked;
    bool cancelled = false;
    Vector3d point;
};

// Pixels that differ by more than `slack` in a colour channel.
//
// Tiles cut lines where a drawing of the whole view does not, and the painter steps a smoothed
// one-pixel line from where it enters its device: along such lines the shading of a pixel may move
// by a few levels. Beyond that slack, tiled and direct pictures must agree.
constexpr int kLineShading = 8;
TEST_F(ModelViewTest, CachedPictureIsTheDirectPictureWithHighlightsAndPreHighlights) {
    AddScene();
    vorm::IHighlights::Get()->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(ElementId(1)));
    vorm::IPreHighlights::Get()->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(ElementId(3)));
    // At drawing scale, zoomed in, and so far out that every element is under a pixel.
    for (double scale : {1.0, 3.5, 0.001}) {
        View()->SetTransform({10, 5, 0}, scale);
        View()->SetCacheEnabled(true);
        const QImage cached = Picture();
        View()->SetCacheEnabled(false);
        const QImage direct = Picture();
        EXPECT_EQ(Differing(cached, direct, kLineShading), 0) << "scale " << scale;
        // Something was drawn at all: the picture is not the bare background.
        const QImage blank(cached.size(), cached.format());
        QImage background = blank;
        background.fill(cached.pixel(0, 0));
        EXPECT_GT(Differing(cached, background), 0) << "scale " << scale;
    }
    // Panned by whole pixels the tiles drawn stay and only uncovered ones are drawn; the picture must
    // still be the one a whole drawing gives, but for the painter's rounding of smoothing along
    // lines (drawn from a centre moved by whole pixels), past the slack on a stray pixel or two.
    for (double scale : {1.7, 0.2}) {
        View()->SetCacheEnabled(true);
        View()->SetTransform({10, 5, 0}, scale);
        Picture();
        for (const QPoint& by : {QPoint(37, -12), QPoint(-5, 0), QPoint(0, 250), QPoint(-300, -90)}) {
            View()->Pan(by.x(), by.y());
            const QImage panned = Picture();
            const Vector3d center = View()->GetCenter();
            View()->SetCacheEnabled(false);
            View()->SetTransform(center, scale);
            EXPECT_LE(Differing(panned, Picture(), 8), 2) << "pan " << by.x() << ", " << by.y() << " at " << scale;
            View()->SetCacheEnabled(true);
            View()->SetTransform(center, scale);
            Picture();
        }
    }
}

// A generated drawing seen whole: tens of thousands of elements under a pixel in two styles, long
// wavy lines and a filled band of many vertices, the index query and the batched pixels included.
// Tiled and direct draw the same primitives in the same order, so the pictures agree within the
// lines' shading; panned by whole pixels they agree as the pan above does.
TEST_F(ModelViewTest, WholeDrawingOfAGeneratedModelIsTheSameCachedAndDirect) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    constexpr int kPerRow = 150;
    constexpr double kCell = 10.0;
    for (int i = 0; i < kPerRow * kPerRow; ++i) {
        const double x = (i % kPerRow + u(rng)) * kCell, y = (i / kPerRow + u(rng)) * kCell, a = u(rng) * 6.28;
        AddLine(i % 3 ? kLines : kFills, {x, y, 0}, {x + 1.5 * std::cos(a), y + 1.5 * std::sin(a), 0});
    }
    std::vector<Vector3d> band, wave;
    for (int i = 0; i <= 3000; ++i) band.emplace_back(i * 0.5, 700 + 20 * std::sin(i * 0.01), 0);
    for (int i = 3000; i >= 0; --i) band.emplace_back(i * 0.5, 740 + 20 * std::sin(i * 0.01), 0);
    for (int i = 0; i <= 3000; ++i) wave.emplace_back(i * 0.5, 300 + 60 * std::sin(i * 0.02), 0);
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsPolygon::Create(band));
    Doc()->AddElement(vorm::IPlainElement::Create(kFills, std::move(shape)));
    shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(wave)));
    Doc()->AddElement(vorm::IPlainElement::Create(kLines, std::move(shape)));
    // Alone in a corner, one short line is one pixel of its pen.
    AddLine(kLines, {-500, -500, 0}, {-499, -499, 0});
    View()->SetCacheEnabled(true);
    View()->ZoomExtents();
    ASSERT_LT(View()->GetScale(), 0.5);
    const QImage cached = Picture();
    View()->SetCacheEnabled(false);
    const QImage direct = Picture();
    EXPECT_EQ(Differing(cached, direct, kLineShading), 0);
    double sx = 0, sy = 0;
    View()->WorldToScreen({-499.5, -499.5, 0}, sx, sy);
    EXPECT_EQ(QColor(cached.pixel(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)))), kLinePen);
    // Both styles show: the pens of the two categories each colour many pixels.
    int lines = 0, fills = 0;
    for (int y = 0; y < cached.height(); ++y)
        for (int x = 0; x < cached.width(); ++x) {
            lines += QColor(cached.pixel(x, y)) == kLinePen;
            fills += QColor(cached.pixel(x, y)) == QColor(20, 100, 30);
        }
    EXPECT_GT(lines, 1000);
    EXPECT_GT(fills, 1000);
    View()->SetCacheEnabled(true);
    const double scale = View()->GetScale();
    Picture();
    View()->Pan(23, -17);
    const QImage panned = Picture();
    const Vector3d center = View()->GetCenter();
    View()->SetCacheEnabled(false);
    View()->SetTransform(center, scale);
    EXPECT_LE(Differing(panned, Picture(), 8), 2);
}

TEST_F(ModelViewTest, MovesRepaintOnlyWhenThePreHighlightChangesAndNeverRedrawTheModel) {
    AddLine(kLines, {-100, 0, 0}, {100, 0, 0});
    AddRect(kFills, 200, 100, 300, 200);
    StartPick();
    Picture();
    const int modelDraws = View()->GetModelDrawCount();
    auto paintsFor = [&](double x, double y) {
        const int before = View()->GetPaintCount();
        Move(x, y);
        Pump();
        return View()->GetPaintCount() - before;
    };
    EXPECT_EQ(paintsFor(0, 150), 0);   // nothing under the cursor, nothing new to show
    EXPECT_EQ(paintsFor(10, 150), 0);
    EXPECT_EQ(paintsFor(0, 1), 1);     // the line lights up
    EXPECT_EQ(paintsFor(5, 1), 0);     // still the same line
    EXPECT_EQ(paintsFor(250, 150), 1); // the fill instead
    EXPECT_EQ(paintsFor(0, 150), 1);   // and off again
    EXPECT_EQ(View()->GetModelDrawCount(), modelDraws);
    // A highlight redraws the highlight layer, not the model.
    vorm::IHighlights::Get()->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(ElementId(1)));
    View()->RefreshDisplay(false);
    Pump();
    EXPECT_EQ(View()->GetModelDrawCount(), modelDraws);
    // A change of view or model does.
    View()->Pan(10, 0);
    Pump();
    EXPECT_EQ(View()->GetModelDrawCount(), modelDraws + 1);
    AddLine(kLines, {0, -50, 0}, {0, 50, 0});
    Pump();
    EXPECT_EQ(View()->GetModelDrawCount(), modelDraws + 2);
}

TEST_F(ModelViewTest, HidingACategoryRedrawsWithoutIt) {
    AddRect(kFills, -50, -50, 50, 50);
    const QRgb shown = Picture().pixel(400, 300);
    EXPECT_EQ(QColor(shown), kFill);
    vorm::CategoryStyles::SetVisible(kFills, false);
    EXPECT_NE(Picture().pixel(400, 300), shown);
    vorm::CategoryStyles::SetVisible(kFills, true);
    EXPECT_EQ(Picture().pixel(400, 300), shown);
}

// World coordinates far outside the view must neither overflow the conversion to the screen nor
// lose what is in view: a line from -1e10 to 1e10, a fill reaching 1e10 past the view, an element
// at 1e10, and a zoom of 1e9 pixels per unit clamped to the view's range.
TEST_F(ModelViewTest, FarCoordinatesAreClippedBeforeTheyBecomeScreenCoordinates) {
    AddLine(kLines, {-1e10, 100, 0}, {1e10, 100, 0});
    AddRect(kFills, -1e10, -1e10, 1e10, -100);
    AddRect(kFills, 1e10, 1e10, 1e10 + 5, 1e10 + 5);
    const QImage image = Picture();
    for (int x : {5, 200, 400, 600, 795}) {
        // Antialiasing spreads the one-unit line over the rows beside y = 300 - 100.
        bool line = false;
        for (int y = 198; y <= 201; ++y) line = line || qRed(image.pixel(x, y)) > 150;
        EXPECT_TRUE(line) << "line missing at x " << x;
        EXPECT_EQ(QColor(image.pixel(x, 500)), kFill) << "fill missing at x " << x;
    }
    View()->SetTransform({0, 0, 0}, 1e9);
    EXPECT_LE(View()->GetScale(), 1e6);
    View()->SetTransform({1e10 + 2.5, 1e10 + 2.5, 0}, 1e9);
    EXPECT_EQ(QColor(Picture().pixel(400, 300)), kFill);  // inside the far element
    View()->SetTransform({1e300, 0, 0}, 1.0);
    EXPECT_LE(std::fabs(View()->GetCenter().X()), 1e12);
    Picture();
}

}  // namespace
