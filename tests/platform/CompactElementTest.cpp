// Generic elements made with their shape in one block answer as elements given the same shape
// apart do; categories come from one pool; the document's batch paths keep ids, index and owners.
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "PlatformFixture.h"
#include "ShapeDescription.h"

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

}  // namespace
