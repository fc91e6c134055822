// Generic elements made with their shape in one block answer as elements given the same shape
// apart do; categories come from one pool; the document's batch paths keep ids, index and owners.
#include <atomic>
#include <cmath>
#include <functional>
#include <iomanip>
#include <sstream>
#include <thread>

#include "PlatformFixture.h"

using namespace trel_test;
using vorm::ElementId;
using vorm::OffsetRun;
using vorm::OwnerPtr;
using vorm::Vector3d;

namespace {

const vorm::UniIdentity kCat(vorm::GuidUtils::FromStringOrNull(L"{31111111-2222-3333-4444-555555555555}"), L"band");

/// An external object that counts the live ones, to see who frees it.
class Tag final : public vorm::IExternalObject {
public:
    explicit Tag(std::atomic<int>* live) : m_live(live) { ++*m_live; }
    ~Tag() override { --*m_live; }
    const char* ObjectKind() const override { return "test::Tag"; }
    void* QueryObject(const char* kind) const override { return vorm::QueryKinds<vorm::IExternalObject>(this, kind); }
    vorm::IElement* GetOwnerElement() const override { return m_owner; }
    void SetOwnerElement(vorm::IElement* e) override { m_owner = e; }

private:
    std::atomic<int>* m_live;
    vorm::IElement* m_owner = nullptr;
};

std::shared_ptr<const vorm::OffsetSamples> Bend(double x0) {
    const double r = std::sqrt(0.5);
    return std::make_shared<const vorm::OffsetSamples>(std::vector<Vector3d>{{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 20, 10, 0}},
                                                       std::vector<Vector3d>{{0, -1, 0}, {r, -r, 0}, {1, 0, 0}});
}

std::string Num(double v) {
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}
std::string Pt(const Vector3d& p) { return "(" + Num(p.X()) + "," + Num(p.Y()) + "," + Num(p.Z()) + ")"; }
// Compact kinds hold bounds as floats rounded outward: boxes are told so, that those and exact ones compare.
double Outward(double v, bool up) {
    const float f = static_cast<float>(v);
    if (up) return static_cast<double>(f) < v ? std::nextafter(f, HUGE_VALF) : f;
    return static_cast<double>(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
}
std::string BoxText(const vorm::Box2d& b) {
    return "[" + Num(Outward(b.minX, false)) + " " + Num(Outward(b.minY, false)) + " " + Num(Outward(b.maxX, true)) + " " +
           Num(Outward(b.maxY, true)) + "]";
}

const char* const kKinds[] = {"vorm::IElement", "vorm::IGenericElement", "vorm::IPlainElement", "vorm::IGraphicsElementShape",
                              "vorm::IGraphicsNode", "vorm::IGraphicsCurve3d", "vorm::IGraphicsPolygon", "vorm::ICurve3d",
                              "vorm::ILine3d", "vorm::IPolyline3d"};

std::string Kinds(const vorm::IObject& o) {
    std::string s = std::string(o.ObjectKind()) + " answers";
    for (const char* k : kKinds)
        if (o.QueryObject(k)) s += std::string(" ") + k;
    return s;
}

// Everything a caller can read of a node, probed at a few points.
std::string DescribeNode(const vorm::IGraphicsNode& n) {
    std::string s = Kinds(n) + " bounds " + BoxText(n.GetBounds());
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(5, -3, 0), Vector3d(15, 1, 0), Vector3d(1e5 + 5, -2, 0)})
        s += " d" + Num(n.DistanceInPlan(p));
    if (auto* poly = static_cast<const vorm::IGraphicsPolygon*>(n.QueryObject(vorm::IGraphicsPolygon::ClassType()))) {
        s += " ring " + std::to_string(poly->GetPointCount());
        for (const Vector3d& p : poly->GetRing()) s += Pt(p);
    }
    if (auto* c = static_cast<const vorm::IGraphicsCurve3d*>(n.QueryObject(vorm::IGraphicsCurve3d::ClassType()))) {
        const vorm::ICurve3d* g = c->GetGeometry();
        s += " curve " + Kinds(*g) + " from " + Pt(g->GetStartPoint()) + " to " + Pt(g->GetEndPoint()) + " bounds " + BoxText(g->GetBounds());
        s += std::string(" line ") + (g->IsKindOf(vorm::UniqueString::Find("vorm::ILine3d", true)) ? "yes" : "no");
        for (const Vector3d& p : g->Tessellate(0.01)) s += Pt(p);
        Vector3d nearest;
        s += " near " + Num(g->DistanceInPlan({12, -4, 0}, &nearest)) + Pt(nearest);
    }
    if (auto* t = static_cast<const vorm::IGraphicsText*>(n.QueryObject(vorm::IGraphicsText::ClassType()))) {
        s += " text at " + Pt(t->GetPosition()) + " angle " + Num(t->GetAngle()) + " ";
        for (wchar_t c : t->GetText()) s += static_cast<char>(c);
    }
    return s;
}

std::string DescribeShape(const vorm::IGraphicsElementShape* shape) {
    if (!shape) return "no shape";
    std::string s = Kinds(*shape) + " layer " + std::to_string(shape->GetRenderLayer()) + " bounds " + BoxText(shape->GetBounds()) +
                    " snap " + std::to_string(shape->IsSnappable()) + " select " + std::to_string(shape->IsSelectable()) + " width " +
                    Num(shape->GetLineWidth()) + " d" + Num(shape->DistanceInPlan({5, -3, 0})) + " children " +
                    std::to_string(shape->GetChildCount());
    for (int i = 0; i < shape->GetChildCount(); ++i) s += "\n  " + DescribeNode(*shape->GetChild(i));
    s += std::string("\n  out of range ") + (shape->GetChild(-1) || shape->GetChild(shape->GetChildCount()) ? "found" : "null");
    return s;
}

std::string DescribeElement(const vorm::IElement& e) {
    auto* g = static_cast<const vorm::IGenericElement*>(e.QueryObject(vorm::IGenericElement::ClassType()));
    const vorm::IElementBasicInformation* info = e.GetBasicInformation();
    std::string s = Kinds(e) + " name ";
    for (wchar_t c : info->GetName()) s += static_cast<char>(c);
    s += " category " + std::to_string(info->GetCategoryUid() == kCat) + " " + std::to_string(info->GetCategoryUid().GetName() == kCat.GetName());
    s += " external " + std::string(g && g->GetExternalObject() && g->GetExternalObject()->GetOwnerElement() == &e ? "owned" : "none");
    return s + "\n" + DescribeShape(e.GetElementShape());
}

// A band's ring as the road model makes it: its inner line forward, its outer line back, one samples.
std::vector<OffsetRun> BandRing(double x0) {
    const auto samples = Bend(x0);
    return {{samples, 1.0, false}, {samples, 4.0, true}};
}

// The ring a joint's mark has, as the road model made it before octagons had a kind of their own.
std::vector<Vector3d> OctagonRing(const Vector3d& c, double r) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<Vector3d> ring;
    for (int i = 0; i < 8; ++i) ring.emplace_back(c.X() + r * std::cos(i * kPi / 4), c.Y() + r * std::sin(i * kPi / 4), 0);
    return ring;
}

struct Case {
    const char* what;
    std::function<OwnerPtr<vorm::IGenericElement>(std::atomic<int>*)> compact, apart;
};

// A Tag made in the element's block; the tuple lives through the call that makes the element.
template <class F>
OwnerPtr<vorm::IGenericElement> InBlock(std::atomic<int>* live, F make) {
    const auto args = std::make_tuple(live);
    return make(vorm::ExternalInPlaceOf<Tag>(args));
}

// Each kind made in one block, and the same made the common way: element, then a shape of its own.
std::vector<Case> Cases() {
    auto apart = [](std::atomic<int>* live, std::function<void(vorm::IGraphicsElementShape&)> fill) {
        auto e = vorm::IGenericElement::Create(kCat, vorm::NewObject<Tag>(live));
        auto shape = vorm::IGraphicsElementShape::Create(0);
        fill(*shape);
        e->SetElementShape(std::move(shape));
        return e;
    };
    auto line = [](std::vector<OffsetRun> runs, bool closed) {
        return vorm::IGraphicsCurve3d::Create(OwnerPtr<vorm::ICurve3d>(vorm::IPolyline3d::CreateOffset(std::move(runs), closed)));
    };
    const auto bend = Bend(0);
    const std::vector<Vector3d> octagon = {{1, 0, 0}, {0.7, 0.7, 0}, {0, 1, 0}, {-0.7, 0.7, 0}, {-1, 0, 0}, {-0.7, -0.7, 0}, {0, -1, 0}, {0.7, -0.7, 0}};
    return {
        {"ring", [=](std::atomic<int>* l) { return vorm::IGenericElement::CreateWithRing(kCat, vorm::NewObject<Tag>(l), octagon); },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::Create(octagon)); }); }},
        {"offset ring", [](std::atomic<int>* l) { return vorm::IGenericElement::CreateWithOffsetRing(kCat, vorm::NewObject<Tag>(l), BandRing(0)); },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::CreateOffset(BandRing(0))); }); }},
        {"outline", [](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetLines(kCat, vorm::NewObject<Tag>(l), {{BandRing(0), true}});
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(line(BandRing(0), true)); }); }},
        {"one edge", [](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetLines(kCat, vorm::NewObject<Tag>(l), {{{{Bend(0), -2.0, false}, {Bend(30), -2.0, false}}, false}});
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(line({{Bend(0), -2.0, false}, {Bend(30), -2.0, false}}, false)); }); }},
        {"two edges", [](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetLines(kCat, vorm::NewObject<Tag>(l),
                                                                 {{{{Bend(0), -2.0, false}, {Bend(30), -2.0, false}}, false},
                                                                  {{{Bend(0), 3.0, false}}, false}});
         },
         [=](std::atomic<int>* l) {
             return apart(l, [&](auto& s) {
                 s.AddChild(line({{Bend(0), -2.0, false}, {Bend(30), -2.0, false}}, false));
                 s.AddChild(line({{Bend(0), 3.0, false}}, false));
             });
         }},
        {"ring, its object in the block", [=](std::atomic<int>* l) {
             return InBlock(l, [&](const vorm::ExternalInPlace& e) { return vorm::IGenericElement::CreateWithRing(kCat, e, octagon); });
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::Create(octagon)); }); }},
        {"octagon", [](std::atomic<int>* l) { return vorm::IGenericElement::CreateWithOctagon(kCat, vorm::NewObject<Tag>(l), {3, -1, 0}, 0.8); },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::Create(OctagonRing({3, -1, 0}, 0.8))); }); }},
        {"octagon, its object in the block", [](std::atomic<int>* l) {
             return InBlock(l, [&](const vorm::ExternalInPlace& e) { return vorm::IGenericElement::CreateWithOctagon(kCat, e, {15, 0.5, 0}, 0.5); });
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::Create(OctagonRing({15, 0.5, 0}, 0.5))); }); }},
        {"offset ring, its object in the block", [](std::atomic<int>* l) {
             return InBlock(l, [&](const vorm::ExternalInPlace& e) { return vorm::IGenericElement::CreateWithOffsetRing(kCat, e, BandRing(0)); });
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::CreateOffset(BandRing(0))); }); }},
        // Offsets are kept as given, and a ring of another form is one of the common kind.
        {"offset ring at offsets a float does not hold", [=](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetRing(kCat, vorm::NewObject<Tag>(l), {{bend, 0.1, false}, {bend, 4.3, true}});
         },
         [=](std::atomic<int>* l) {
             return apart(l, [&](auto& s) { s.AddChild(vorm::IGraphicsPolygon::CreateOffset({{bend, 0.1, false}, {bend, 4.3, true}})); });
         }},
        {"offset ring of two stretches", [](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetRing(kCat, vorm::NewObject<Tag>(l), {{Bend(0), 1.0, false}, {Bend(0), 4.0, true}, {Bend(30), 2.0, false}});
         },
         [=](std::atomic<int>* l) {
             return apart(l, [&](auto& s) {
                 s.AddChild(vorm::IGraphicsPolygon::CreateOffset({{Bend(0), 1.0, false}, {Bend(0), 4.0, true}, {Bend(30), 2.0, false}}));
             });
         }},
        {"outline, its object in the block", [](std::atomic<int>* l) {
             return InBlock(l, [&](const vorm::ExternalInPlace& e) { return vorm::IGenericElement::CreateWithOffsetLines(kCat, e, {{BandRing(0), true}}); });
         },
         [=](std::atomic<int>* l) { return apart(l, [&](auto& s) { s.AddChild(line(BandRing(0), true)); }); }},
        {"three lines, their object made apart", [](std::atomic<int>* l) {
             return InBlock(l, [&](const vorm::ExternalInPlace& e) {
                 return vorm::IGenericElement::CreateWithOffsetLines(kCat, e, {{{{Bend(0), 1.0, false}}, false}, {{{Bend(0), 2.0, true}}, false}, {{{Bend(0), 0.3, false}}, true}});
             });
         },
         [=](std::atomic<int>* l) {
             return apart(l, [&](auto& s) {
                 s.AddChild(line({{Bend(0), 1.0, false}}, false));
                 s.AddChild(line({{Bend(0), 2.0, true}}, false));
                 s.AddChild(line({{Bend(0), 0.3, false}}, true));
             });
         }},
        {"three lines", [](std::atomic<int>* l) {
             return vorm::IGenericElement::CreateWithOffsetLines(kCat, vorm::NewObject<Tag>(l),
                                                                 {{{{Bend(0), 1.0, false}}, false}, {{{Bend(0), 2.0, true}}, false}, {{{Bend(0), 3.0, false}}, true}});
         },
         [=](std::atomic<int>* l) {
             return apart(l, [&](auto& s) {
                 s.AddChild(line({{Bend(0), 1.0, false}}, false));
                 s.AddChild(line({{Bend(0), 2.0, true}}, false));
                 s.AddChild(line({{Bend(0), 3.0, false}}, true));
             });
         }},
    };
}

class CompactElementTest : public PlatformFixture {
protected:
    std::vector<ElementId> Query(const vorm::Box2d& b) const {
        std::vector<ElementId> out;
        (m_parts ? m_parts.get() : Doc())->QueryElements(b, out);
        return out;
    }
    // A document of the test's own, to see what freeing it frees.
    vorm::IDocument* Parts() {
        if (!m_parts) m_parts = vorm::IDocument::Create(L"parts");
        return m_parts.get();
    }
    void FreeParts() { m_parts.reset(); }
    OwnerPtr<vorm::IDocument> m_parts;
};

TEST_F(CompactElementTest, EachKindAnswersAsTheSameShapeGivenApart) {
    std::atomic<int> live{0};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        auto a = c.compact(&live), b = c.apart(&live);
        // A name's shared part comes through either kind of handle.
        a->GetBasicInformation()->SetNameParts(vorm::SharedName(L"road 1 segment 2"), L" left fast lane");
        b->GetBasicInformation()->SetNameParts(std::make_shared<const std::wstring>(L"road 1 segment 2"), L" left fast lane");
        EXPECT_EQ(DescribeElement(*a), DescribeElement(*b));
        // Copies of the shape, moved, are alike too: a copy is a shape of its own.
        auto ca = a->GetElementShape()->Clone(), cb = b->GetElementShape()->Clone();
        ca->Translate({2, -1, 0});
        cb->Translate({2, -1, 0});
        ca->SetLineWidth(3);
        cb->SetLineWidth(3);
        EXPECT_EQ(DescribeShape(ca.get()), DescribeShape(cb.get()));
        EXPECT_EQ(DescribeNode(*a->GetElementShape()->CloneNode()), DescribeNode(*b->GetElementShape()->CloneNode()));
        // The element's own shape did not move with its copy.
        EXPECT_EQ(DescribeShape(a->GetElementShape()), DescribeShape(b->GetElementShape()));
        // Nor grew with it; grown and moved itself, it still answers as the other.
        for (auto* e : {a.get(), b.get()}) {
            auto* own = const_cast<vorm::IGraphicsElementShape*>(e->GetElementShape());
            own->AddChild(vorm::IGraphicsPolygon::Create({{40, 0, 0}, {41, 0, 0}, {41, 1, 0}}));
            own->Translate({-3, 0.5, 0});
            own->SetLineWidth(2);
        }
        EXPECT_EQ(DescribeElement(*a), DescribeElement(*b));
        EXPECT_EQ(DescribeShape(a->GetElementShape()->Clone().get()), DescribeShape(b->GetElementShape()->Clone().get()));
    }
    EXPECT_EQ(live.load(), 0);
}

// A shape set on a road part replaces the one made with it, in the index too; the part still frees
// its external object once.
TEST_F(CompactElementTest, ASetShapeReplacesTheOneMadeInPlaceAndMovesTheIndex) {
    std::atomic<int> live{0};
    {
        auto band = vorm::IGenericElement::CreateWithOffsetRing(kCat, vorm::NewObject<Tag>(&live), BandRing(0));
        vorm::IGenericElement* raw = band.get();
        const ElementId id = Parts()->AddElement(OwnerPtr<vorm::IElement>(std::move(band)));
        vorm::Box2d near0;
        near0.Add(5, 2);
        vorm::Box2d far;
        far.Add(500, 500);
        EXPECT_EQ(Query(near0), std::vector<ElementId>{id});
        auto moved = vorm::IGraphicsElementShape::Create(2);
        moved->AddChild(vorm::IGraphicsPolygon::Create({{499, 499, 0}, {501, 499, 0}, {501, 501, 0}}));
        raw->SetElementShape(std::move(moved));
        EXPECT_EQ(raw->GetElementShape()->GetRenderLayer(), 2);
        EXPECT_EQ(Query(near0), std::vector<ElementId>{});
        EXPECT_EQ(Query(far), std::vector<ElementId>{id});
        raw->SetElementShape(nullptr);
        EXPECT_EQ(raw->GetElementShape(), nullptr);
        EXPECT_EQ(Query(far), std::vector<ElementId>{});
        EXPECT_EQ(live.load(), 1);
    }
    FreeParts();
    EXPECT_EQ(live.load(), 0);
}

// Deleting, undoing and redoing road parts, then a new model in their place: the document owns each
// part once, hands the old ones back whole, and frees what it holds when it goes.
TEST_F(CompactElementTest, RoadPartsGoThroughDeleteUndoRedoAndReplaceWhole) {
    std::atomic<int> live{0};
    std::vector<OwnerPtr<vorm::IElement>> parts;
    for (int i = 0; i < 4; ++i)
        parts.emplace_back(vorm::IGenericElement::CreateWithOffsetRing(kCat, vorm::NewObject<Tag>(&live), BandRing(100.0 * i)));
    const std::vector<ElementId> ids = Parts()->AddElements(std::move(parts));
    {
        auto t = vorm::IUserTransaction::Create(Parts(), L"delete", true);
        EXPECT_TRUE(Parts()->DeleteElement(ids[1], 0));
        t->Commit();
    }
    EXPECT_EQ(Parts()->GetElement(ids[1]), nullptr);
    EXPECT_EQ(live.load(), 4);  // the undo step holds it
    ASSERT_TRUE(Parts()->Undo());
    const vorm::IElement* back = Parts()->GetElement(ids[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<const vorm::IGenericElement*>(back->QueryObject(vorm::IGenericElement::ClassType()))->GetExternalObject()->GetOwnerElement(),
              back);
    vorm::Box2d b;
    b.Add(105, 2);
    EXPECT_EQ(Query(b), std::vector<ElementId>{ids[1]});
    ASSERT_TRUE(Parts()->Redo());
    EXPECT_EQ(Query(b), std::vector<ElementId>{});

    std::vector<OwnerPtr<vorm::IElement>> fresh;
    fresh.emplace_back(vorm::IGenericElement::CreateWithRing(kCat, vorm::NewObject<Tag>(&live), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    std::vector<OwnerPtr<vorm::IElement>> old = Parts()->ReplaceAllElements(std::move(fresh));
    EXPECT_EQ(old.size(), 3u);
    for (const auto& e : old) {
        EXPECT_EQ(e->GetDocument(), nullptr);
        EXPECT_NE(e->GetElementShape(), nullptr);
    }
    EXPECT_EQ(live.load(), 4);  // three handed back, one in the document; the redone delete went with the undo stack
    old.clear();
    EXPECT_EQ(live.load(), 1);
    FreeParts();
    EXPECT_EQ(live.load(), 0);
}

// A band keeps its id and document in a few bytes; ids beyond them, and no document, still come back.
TEST_F(CompactElementTest, ABandAnswersTheIdAndDocumentItWasGiven) {
    auto band = vorm::IGenericElement::CreateWithOffsetRing(kCat, nullptr, BandRing(0));
    EXPECT_EQ(band->GetElementId(), ElementId::InvalidID);
    EXPECT_EQ(band->GetDocument(), nullptr);
    EXPECT_EQ(band->GetExternalObject(), nullptr);
    const ElementId far(int64_t(1) << 40), near(7), last(int64_t(UINT32_MAX) - 1);
    for (const ElementId& id : {near, far, last, near}) {
        band->AttachToDocument(Parts(), id);
        EXPECT_EQ(band->GetElementId(), id);
        EXPECT_EQ(band->GetDocument(), Parts());
        band->AttachToDocument(Doc(), id);
        EXPECT_EQ(band->GetDocument(), Doc());
    }
    band->AttachToDocument(nullptr, ElementId::InvalidID);
    EXPECT_EQ(band->GetElementId(), ElementId::InvalidID);
    EXPECT_EQ(band->GetDocument(), nullptr);
}

// A name's shared part lives as long as an element holds it; the whole name is made once, the
// same text for every thread that asks, and made again when the name changes.
TEST_F(CompactElementTest, NamesFromSharedPartsAreJoinedOnceAndFollowARename) {
    std::vector<OwnerPtr<vorm::IGenericElement>> parts;
    {
        const vorm::SharedName segment(L"road 9 segment 1");
        for (int i = 0; i < 3; ++i) {
            parts.push_back(vorm::IGenericElement::CreateWithOffsetRing(kCat, nullptr, BandRing(10.0 * i)));
            parts.back()->GetBasicInformation()->SetNameParts(segment, i == 2 ? nullptr : L" left side walk");
        }
    }
    vorm::IElementBasicInformation* info = parts[0]->GetBasicInformation();
    std::vector<const std::wstring*> seen(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = &info->GetName(); });
    for (auto& th : threads) th.join();
    for (const std::wstring* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(*seen[0], L"road 9 segment 1 left side walk");
    EXPECT_EQ(parts[1]->GetBasicInformation()->GetName(), L"road 9 segment 1 left side walk");
    EXPECT_EQ(parts[2]->GetBasicInformation()->GetName(), L"road 9 segment 1");
    info->SetName(L"renamed");
    EXPECT_EQ(info->GetName(), L"renamed");
    info->SetNameParts(vorm::SharedName(L"road 9 segment 2"), L" right fast lane");
    EXPECT_EQ(info->GetName(), L"road 9 segment 2 right fast lane");
    info->SetNameParts(vorm::SharedName(), nullptr);
    EXPECT_EQ(info->GetName(), L"");
    EXPECT_EQ(parts[1]->GetBasicInformation()->GetName(), L"road 9 segment 1 left side walk");
}

// A category is held as a pointer into a pool: one of the same GUID under another name stays
// itself, and threads asking at once get one copy.
TEST_F(CompactElementTest, PooledCategoriesKeepTheirNamesAndAreSharedAcrossThreads) {
    const vorm::UniIdentity renamed(kCat.GetGuid(), L"band (renamed)");
    auto a = vorm::IGenericElement::CreateWithRing(kCat, nullptr, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto b = vorm::IGenericElement::CreateWithRing(renamed, nullptr, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(a->GetBasicInformation()->GetCategoryUid().GetName(), L"band");
    EXPECT_EQ(b->GetBasicInformation()->GetCategoryUid().GetName(), L"band (renamed)");
    EXPECT_TRUE(a->GetBasicInformation()->GetCategoryUid() == b->GetBasicInformation()->GetCategoryUid());  // equal by GUID
    const vorm::UniIdentity other(vorm::GuidUtils::FromStringOrNull(L"{41111111-2222-3333-4444-555555555555}"), L"other");
    a->GetBasicInformation()->SetCategoryUid(other);
    EXPECT_EQ(a->GetBasicInformation()->GetCategoryUid().GetName(), L"other");
    EXPECT_TRUE(a->GetBasicInformation()->GetCategoryUid() == other);

    // Copies made on each thread, so that no two share the text the pool is found by.
    std::vector<const vorm::UniIdentity*> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            const vorm::UniIdentity mine(vorm::GuidUtils::FromStringOrNull(L"{51111111-2222-3333-4444-555555555555}"), L"shared");
            auto e = vorm::IGenericElement::CreateWithRing(mine, nullptr, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
            seen[t] = &e->GetBasicInformation()->GetCategoryUid();
        });
    for (auto& th : threads) th.join();
    for (const vorm::UniIdentity* s : seen) EXPECT_EQ(s, seen[0]);
}

// A batch large enough to be attached and bounded on several threads: ids in order with nulls
// skipped, every element found where it lies, exact extents, and the same after a replacement.
TEST_F(CompactElementTest, ALargeBatchIsIndexedAsOneByOneWouldBe) {
    const int n = 20000;
    auto batch = [&](double y) {
        std::vector<OwnerPtr<vorm::IElement>> out;
        for (int i = 0; i < n; ++i) {
            if (i % 1000 == 7) out.emplace_back();
            out.emplace_back(vorm::IGenericElement::CreateWithRing(kCat, nullptr, {{i * 2.0, y, 0}, {i * 2.0 + 1, y, 0}, {i * 2.0 + 1, y + 1, 0}}));
        }
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const double y = round * 50.0;
        std::vector<ElementId> ids;
        if (round == 0) {
            AddLine(kCat, {-10, -10, 0}, {-9, -9, 0});  // an element before the batch keeps id 1
            ids = Doc()->AddElements(batch(y));
            ASSERT_EQ(ids.size(), static_cast<size_t>(n + n / 1000));
        } else {
            Doc()->ReplaceAllElements(batch(y));
        }
        const int64_t first = round == 0 ? 2 : 1;
        int64_t expect = first;
        for (size_t k = 0; k < ids.size(); ++k) {
            if (k % 1001 == 7) {
                EXPECT_EQ(ids[k], ElementId::InvalidID);
                continue;
            }
            EXPECT_EQ(ids[k], ElementId(expect++));
        }
        EXPECT_EQ(Doc()->GetElementCount(), static_cast<size_t>(n + (round == 0 ? 1 : 0)));
        for (int i : {0, 1, 4999, 12345, n - 1}) {
            vorm::Box2d b;
            b.Add(i * 2.0 + 0.9, y + 0.1);
            const std::vector<ElementId> hit = Query(b);
            ASSERT_EQ(hit.size(), 1u) << i;
            const vorm::IElement* e = Doc()->GetElement(hit[0]);
            EXPECT_EQ(e->GetElementId(), hit[0]);
            EXPECT_EQ(e->GetDocument(), Doc());
            EXPECT_EQ(e->GetElementShape()->GetBounds().minX, i * 2.0);
        }
        const vorm::Box2d extents = Doc()->GetExtents();
        EXPECT_EQ(extents.minX, round == 0 ? -10.0 : 0.0);
        EXPECT_EQ(extents.maxX, (n - 1) * 2.0 + 1);
        EXPECT_EQ(extents.maxY, y + 1);
    }
}

// An axis's ticks and labels live in blocks of the shape; child by child it is the shape the
// nodes make when added one by one, and it grows and copies as that one does.
TEST(AxisShape, AnswersAsItsLineTicksAndLabelsAddedOneByOne) {
    std::vector<vorm::AxisTick> ticks;
    auto apart = vorm::IGraphicsElementShape::Create(0);
    apart->AddChild(vorm::IGraphicsCurve3d::Create(OwnerPtr<vorm::ICurve3d>(vorm::IPolyline3d::Create({{0, 0, 0}, {50, 0, 0}, {60, 5, 0}}))));
    for (int i = 0; i < 6; ++i) {
        const bool labelled = i % 3 == 0;
        const Vector3d a(i * 10.0, -1.5, 0), b(i * 10.0, 1.5, 0);
        ticks.push_back({a, b, labelled, {i * 10.0, -5, 0}, labelled ? L"K0+0" + std::to_wstring(i) + L"0.000" : L"", 0.25 * i});
        apart->AddChild(vorm::IGraphicsCurve3d::CreateLine(a, b));
        if (labelled) apart->AddChild(vorm::IGraphicsText::Create({i * 10.0, -5, 0}, ticks.back().label, 0.25 * i));
    }
    auto axis = vorm::IGraphicsElementShape::CreateAxis(vorm::IPolyline3d::Create({{0, 0, 0}, {50, 0, 0}, {60, 5, 0}}), ticks);
    EXPECT_EQ(axis->GetChildCount(), 1 + 6 + 2);
    EXPECT_EQ(DescribeShape(axis.get()), DescribeShape(apart.get()));
    for (auto* s : {axis.get(), apart.get()}) {
        s->AddChild(vorm::IGraphicsPolygon::Create({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
        s->Translate({0.5, 0.25, 0});
        s->SetIsSnappable(false);
    }
    EXPECT_EQ(DescribeShape(axis.get()), DescribeShape(apart.get()));
    EXPECT_EQ(DescribeShape(axis->Clone().get()), DescribeShape(apart.get()));
    // With no line the first tick is child 0.
    auto bare = vorm::IGraphicsElementShape::CreateAxis(nullptr, {ticks[1]});
    ASSERT_EQ(bare->GetChildCount(), 1);
    EXPECT_EQ(DescribeNode(*bare->GetChild(0)), DescribeNode(*vorm::IGraphicsCurve3d::CreateLine(ticks[1].start, ticks[1].end)));
}

// Ticks along a bend far from the origin, as a survey grid places a city: every fifth labelled.
std::vector<vorm::AxisTick> FarTicks(double x0, double y0, int n) {
    std::vector<vorm::AxisTick> ticks;
    for (int i = 0; i < n; ++i) {
        const double a = 0.002 * i, x = x0 + 400 * std::sin(a), y = y0 + 400 * (1 - std::cos(a));
        const Vector3d right(std::sin(a), -std::cos(a), 0);
        const bool labelled = i % 5 == 0;
        const double half = labelled ? 3.0 : 1.5;
        ticks.push_back({Vector3d(x, y, 0) - right * half, Vector3d(x, y, 0) + right * half, labelled,
                         Vector3d(x, y, 0) - right * 5.0, labelled ? L"K0+" + std::to_wstring(100 * i) : L"", a});
    }
    return ticks;
}

void ExpectNear(const Vector3d& a, const Vector3d& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.X(), b.X(), tol) << what;
    EXPECT_NEAR(a.Y(), b.Y(), tol) << what;
    EXPECT_EQ(a.Z(), b.Z()) << what;
}

// Far from the origin the ticks and labels are kept to the millimetre, in child order, texts and
// angles exact; the shape answers, moves and copies alike before its nodes are made and after.
TEST(AxisShape, FarFromTheOriginKeepsTicksAndLabelsToTheMillimetreInChildOrder) {
    const std::vector<vorm::AxisTick> ticks = FarTicks(512345.678, 4301234.567, 60);
    auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
    const vorm::Box2d before = axis->GetBounds();
    const double dBefore = axis->DistanceInPlan({512345.678 + 100, 4301234.567 + 20, 0});
    ASSERT_EQ(axis->GetChildCount(), 60 + 12);
    int child = 0;
    vorm::Box2d children;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const std::string what = "tick " + std::to_string(i);
        const vorm::IGraphicsNode* node = axis->GetChild(child++);
        children.Add(node->GetBounds());
        auto* curve = static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
        ASSERT_NE(curve, nullptr) << what;
        ASSERT_TRUE(curve->GetGeometry()->QueryObject(vorm::ILine3d::ClassType())) << what;
        ExpectNear(curve->GetGeometry()->GetStartPoint(), ticks[i].start, 1e-3, what);
        ExpectNear(curve->GetGeometry()->GetEndPoint(), ticks[i].end, 1e-3, what);
        if (!ticks[i].labelled) continue;
        const vorm::IGraphicsNode* labelNode = axis->GetChild(child++);
        auto* label = static_cast<const vorm::IGraphicsText*>(labelNode->QueryObject(vorm::IGraphicsText::ClassType()));
        ASSERT_NE(label, nullptr) << what;
        EXPECT_EQ(label->GetText(), ticks[i].label);
        EXPECT_EQ(label->GetAngle(), ticks[i].labelAngle);
        ExpectNear(label->GetPosition(), ticks[i].labelAt, 1e-3, what);
        children.Add(labelNode->GetBounds());
    }
    EXPECT_EQ(BoxText(before), BoxText(children));
    EXPECT_EQ(BoxText(axis->GetBounds()), BoxText(children));
    EXPECT_EQ(Num(axis->DistanceInPlan({512345.678 + 100, 4301234.567 + 20, 0})), Num(dBefore));
    // A pick on a tick finds it, a millimetre off its line at most.
    const Vector3d mid = (ticks[10].start + ticks[10].end) * 0.5;
    EXPECT_LT(axis->GetChild(12)->DistanceInPlan(mid), 1e-3);  // ticks 0 and 5 are followed by labels
    // Moved before its nodes are made or after, a shape ends where the other does.
    auto early = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
    early->Translate({-12.5, 7.25, 0});
    axis->Translate({-12.5, 7.25, 0});
    EXPECT_EQ(DescribeShape(early->Clone().get()), DescribeShape(axis->Clone().get()));
    for (int i = 0; i < axis->GetChildCount(); ++i) EXPECT_EQ(DescribeNode(*early->GetChild(i)), DescribeNode(*axis->GetChild(i))) << i;
    EXPECT_EQ(BoxText(early->GetBounds()), BoxText(axis->GetBounds()));
}

// Tile threads ask for an axis's nodes at once: each child is made once and the same for all.
TEST(AxisShape, NodesAskedFromManyThreadsAtOnceAreTheSame) {
    auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, FarTicks(1000, 2000, 200));
    std::vector<std::vector<const vorm::IGraphicsNode*>> seen(8);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&axis, &s] {
            for (int i = axis->GetChildCount() - 1; i >= 0; --i) s.push_back(axis->GetChild(i));
        });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(std::count(seen[0].begin(), seen[0].end(), nullptr), 0);
}

// What floats cannot keep is kept as given: ticks with heights, ticks spread over a hundred km.
TEST(AxisShape, TicksWithHeightsOrSpreadFarKeepTheirPointsExactly) {
    std::vector<vorm::AxisTick> high = FarTicks(0, 0, 3), spread = FarTicks(0, 0, 3);
    high[1].start = Vector3d(high[1].start.X(), high[1].start.Y(), 12.5);
    spread[2].start = Vector3d(100000.123456789, 7.000000001, 0);
    for (const auto& ticks : {high, spread}) {
        auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
        ASSERT_EQ(axis->GetChildCount(), 4);
        for (int i : {2, 3}) {
            const auto& t = ticks[static_cast<size_t>(i - 1)];
            auto* curve = static_cast<const vorm::IGraphicsCurve3d*>(axis->GetChild(i)->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(Pt(curve->GetGeometry()->GetStartPoint()), Pt(t.start));
            EXPECT_EQ(Pt(curve->GetGeometry()->GetEndPoint()), Pt(t.end));
        }
    }
}

// A plan line is kept to the millimetre far from the origin and moves as a line does, heights
// included; a line that is not level, or that floats cannot keep, is kept exactly.
TEST(PlanPolyline, KeepsItsPointsToTheMillimetreAndOthersExactly) {
    std::vector<Vector3d> points;
    for (int i = 0; i < 50; ++i) points.emplace_back(512345.678 + 20.0 * i, 4301234.567 + 0.01 * i * i, 3.5);
    auto line = vorm::IPolyline3d::CreatePlan(points);
    EXPECT_TRUE(line->QueryObject(vorm::IPolyline3d::ClassType()) && line->QueryObject(vorm::ICurve3d::ClassType()));
    ASSERT_EQ(line->GetPointCount(), points.size());
    const std::vector<Vector3d> kept = line->GetPoints();
    vorm::Box2d b;
    for (size_t i = 0; i < points.size(); ++i) {
        ExpectNear(kept[i], points[i], 1e-3, std::to_string(i));
        b.Add(kept[i]);
    }
    EXPECT_EQ(BoxText(line->GetBounds()), BoxText(b));
    EXPECT_EQ(Pt(line->GetStartPoint()), Pt(kept.front()));
    EXPECT_EQ(Pt(line->GetEndPoint()), Pt(kept.back()));
    Vector3d nearest;
    EXPECT_LT(line->DistanceInPlan(points[20], &nearest), 1e-3);
    ExpectNear(nearest, points[20], 1e-3, "nearest");
    auto copy = line->Clone();
    line->Translate({1, -2, 0.5});
    const std::vector<Vector3d> moved = line->GetPoints();
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(moved[i], kept[i] + Vector3d(1, -2, 0.5), 1e-6, std::to_string(i));
    EXPECT_EQ(Pt(copy->GetStartPoint()), Pt(kept.front()));
    std::vector<Vector3d> uneven = points, wide = points;
    uneven[3] = Vector3d(uneven[3].X(), uneven[3].Y(), 4.0);
    wide.back() = Vector3d(600000.000000001, 4301234.5, 3.5);
    for (const auto& given : {uneven, wide}) EXPECT_EQ(vorm::IPolyline3d::CreatePlan(given)->GetPoints(), given);
}

TEST(StakeTickNode, IsACurveNodeWhoseGeometryIsALineAndCopiesAsOne) {
    const auto tick = vorm::IGraphicsCurve3d::CreateLine({1, 2, 0}, {4, 6, 0});
    const auto apart = vorm::IGraphicsCurve3d::Create(vorm::OwnerPtr<vorm::ICurve3d>(vorm::ILine3d::Create({1, 2, 0}, {4, 6, 0})));
    EXPECT_EQ(DescribeNode(*tick), DescribeNode(*apart));
    auto copy = tick->CloneNode();
    copy->Translate({1, 1, 0});
    EXPECT_EQ(Pt(static_cast<const vorm::IGraphicsCurve3d*>(copy->QueryObject(vorm::IGraphicsCurve3d::ClassType()))->GetGeometry()->GetStartPoint()),
              Pt({2, 3, 0}));
    EXPECT_EQ(Pt(tick->GetGeometry()->GetStartPoint()), Pt({1, 2, 0}));
}

}  // namespace
