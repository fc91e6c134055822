// The document: user transactions with rollback and undo, and the spatial index behind picking.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <thread>

#include "PlatformFixture.h"
#include "vorm/Overview.h"

using namespace trel_test;
using vorm::ElementId;

namespace {

const vorm::UniIdentity kCat(vorm::GuidUtils::FromStringOrNull(L"{21111111-2222-3333-4444-555555555555}"), L"cat");

class DocumentTest : public PlatformFixture {
protected:
    std::vector<ElementId> Query(double x0, double y0, double x1, double y1) const {
        vorm::Box2d b;
        b.Add(x0, y0);
        b.Add(x1, y1);
        std::vector<ElementId> out;
        Doc()->QueryElements(b, out);
        return out;
    }
    bool Exists(const ElementId& id) const { return Doc()->GetElement(id) != nullptr; }
};

TEST_F(DocumentTest, UncommittedTransactionRollsBackAddsAndDeletesWhenDestroyed) {
    const ElementId kept = AddLine(kCat, {0, 0, 0}, {10, 0, 0});
    ElementId added;
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"edit", true);
        ASSERT_TRUE(t->IsOpen());
        added = AddLine(kCat, {100, 0, 0}, {110, 0, 0});
        EXPECT_TRUE(Doc()->DeleteElement(kept, 0));
        EXPECT_FALSE(Exists(kept));
        EXPECT_EQ(Query(-1, -1, 11, 1), std::vector<ElementId>{});
    }
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(added));
    EXPECT_EQ(Doc()->GetElementCount(), 1u);
    // The index follows: the restored element is found again, the dropped one is not.
    EXPECT_EQ(Query(-1, -1, 11, 1), std::vector<ElementId>{kept});
    EXPECT_EQ(Query(99, -1, 111, 1), std::vector<ElementId>{});
    // Nothing reached the undo stack.
    EXPECT_EQ(Doc()->GetUndoCount(), 0);
    EXPECT_EQ(Doc()->GetElement(kept)->GetElementId(), kept);
}

TEST_F(DocumentTest, CommittedTransactionIsOneUndoStepAndRedoReappliesIt) {
    const ElementId kept = AddLine(kCat, {0, 0, 0}, {10, 0, 0});
    auto t = vorm::IUserTransaction::Create(Doc(), L"edit", true);
    const ElementId a = AddLine(kCat, {100, 0, 0}, {110, 0, 0});
    const ElementId b = AddLine(kCat, {200, 0, 0}, {210, 0, 0});
    Doc()->DeleteElement(kept, 0);
    // Added and deleted in the same transaction: comes and goes with it.
    Doc()->DeleteElement(b, 0);
    ASSERT_TRUE(t->Commit());
    EXPECT_FALSE(t->IsOpen());
    EXPECT_FALSE(t->Rollback());
    t.reset();
    EXPECT_EQ(Doc()->GetUndoCount(), 1);
    EXPECT_TRUE(Exists(a));
    EXPECT_FALSE(Exists(kept));

    ASSERT_TRUE(Doc()->Undo());
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(Query(-1000, -1, 1000, 1), std::vector<ElementId>{kept});
    EXPECT_EQ(Doc()->GetUndoCount(), 0);
    EXPECT_EQ(Doc()->GetRedoCount(), 1);
    EXPECT_FALSE(Doc()->Undo());

    ASSERT_TRUE(Doc()->Redo());
    EXPECT_FALSE(Exists(kept));
    EXPECT_TRUE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(Query(-1000, -1, 1000, 1), std::vector<ElementId>{a});
    EXPECT_EQ(Doc()->GetRedoCount(), 0);
    EXPECT_FALSE(Doc()->Redo());
}

// A bounded history forgets its oldest steps; what it keeps still undoes and redoes in order.
TEST_F(DocumentTest, UndoLimitForgetsTheOldestSteps) {
    EXPECT_EQ(Doc()->GetUndoLimit(), 0);
    Doc()->SetUndoLimit(3);
    std::vector<ElementId> added;
    for (int i = 0; i < 5; ++i) {
        auto t = vorm::IUserTransaction::Create(Doc(), L"add", true);
        added.push_back(AddLine(kCat, {i * 10.0, 0, 0}, {i * 10.0 + 5, 0, 0}));
        // The fourth also deletes the first: the step that holds the deleted element is kept.
        if (i == 3) Doc()->DeleteElement(added[0], 0);
        ASSERT_TRUE(t->Commit());
        EXPECT_EQ(Doc()->GetUndoCount(), std::min(i + 1, 3));
    }
    // The ledger counts what the committed steps did, forgotten ones too.
    EXPECT_EQ(Doc()->GetCommitCount(), 5);
    EXPECT_EQ(Doc()->GetCommittedElementBalance(), 4);
    EXPECT_EQ(Doc()->GetElementCount(), 4u);
    for (int i = 4; i >= 2; --i) {
        ASSERT_TRUE(Doc()->Undo()) << i;
        EXPECT_FALSE(Exists(added[static_cast<size_t>(i)])) << i;
    }
    EXPECT_FALSE(Doc()->Undo());
    EXPECT_TRUE(Exists(added[0]));
    EXPECT_TRUE(Exists(added[1]));
    EXPECT_EQ(Doc()->GetRedoCount(), 3);
    EXPECT_EQ(Doc()->GetCommittedElementBalance(), 2);
    EXPECT_EQ(Doc()->GetElementCount(), 2u);
    for (int i = 2; i <= 4; ++i) ASSERT_TRUE(Doc()->Redo()) << i;
    EXPECT_FALSE(Exists(added[0]));
    EXPECT_EQ(Doc()->GetElementCount(), 4u);
    EXPECT_EQ(Doc()->GetCommittedElementBalance(), 4);
    EXPECT_EQ(Doc()->GetCommitCount(), 5);

    // A lower limit trims at once; 0 keeps every step again.
    Doc()->SetUndoLimit(1);
    EXPECT_EQ(Doc()->GetUndoCount(), 1);
    Doc()->SetUndoLimit(0);
    for (int i = 0; i < 4; ++i) {
        auto t = vorm::IUserTransaction::Create(Doc(), L"add", true);
        AddLine(kCat, {100.0 + i, 0, 0}, {101.0 + i, 0, 0});
        ASSERT_TRUE(t->Commit());
    }
    EXPECT_EQ(Doc()->GetUndoCount(), 5);
    EXPECT_EQ(Doc()->GetCommitCount(), 9);
}

TEST_F(DocumentTest, TransactionRulesOnNestingProtectionAndEmptyCommits) {
    const ElementId locked = AddLine(kCat, {0, 0, 0}, {10, 0, 0});
    Doc()->GetElement(locked)->SetDeletionProtected(true);
    auto outer = vorm::IUserTransaction::Create(Doc(), L"outer", true);
    // A second transaction cannot open while one is.
    auto inner = vorm::IUserTransaction::Create(Doc(), L"inner", true);
    EXPECT_FALSE(inner->IsOpen());
    EXPECT_FALSE(inner->Commit());
    EXPECT_FALSE(Doc()->DeleteElement(locked, 0));
    EXPECT_FALSE(Doc()->DeleteElement(ElementId(12345), 0));
    // Undo waits while a transaction is open.
    EXPECT_FALSE(Doc()->Undo());
    ASSERT_TRUE(outer->Commit());
    // Nothing changed: no undo step.
    EXPECT_EQ(Doc()->GetUndoCount(), 0);

    // A new commit drops what could be redone.
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"a", true);
        AddLine(kCat, {0, 5, 0}, {1, 5, 0});
        t->Commit();
    }
    ASSERT_TRUE(Doc()->Undo());
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"b", true);
        AddLine(kCat, {0, 6, 0}, {1, 6, 0});
        t->Commit();
    }
    EXPECT_EQ(Doc()->GetRedoCount(), 0);
    EXPECT_EQ(Doc()->GetUndoCount(), 1);
    // A transaction that is not undoable commits without a step.
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"c", false);
        AddLine(kCat, {0, 7, 0}, {1, 7, 0});
        t->Commit();
    }
    EXPECT_EQ(Doc()->GetUndoCount(), 1);
}

// The index against a scan of every element's bounds, through adds, deletes, shape changes,
// undo and redo, with batches large enough for the bulk path.
TEST_F(DocumentTest, SpatialIndexAgreesWithAScanThroughEveryKindOfChange) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0, 1000), len(0.5, 20);
    auto addRandom = [&] {
        const double x = coord(rng), y = coord(rng);
        return AddLine(kCat, {x, y, 0}, {x + len(rng), y + len(rng), 0});
    };
    auto check = [&](const char* stage) {
        for (int q = 0; q < 40; ++q) {
            // A few boxes hold a good part of the document or all of it, as the whole drawing in view does.
            const double x = coord(rng), y = coord(rng), w = q < 4 ? 300.0 * (q + 1) : len(rng) * 5;
            std::vector<ElementId> expected;
            for (const ElementId& id : Doc()->GetElementIds()) {
                const vorm::Box2d b = Doc()->GetElement(id)->GetElementShape()->GetBounds();
                if (b.minX <= x + w && b.maxX >= x && b.minY <= y + w && b.maxY >= y) expected.push_back(id);
            }
            std::sort(expected.begin(), expected.end());
            // In id order, the order the view draws in.
            const std::vector<ElementId> got = Query(x, y, x + w, y + w);
            EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << stage << " query " << q;
            ASSERT_EQ(got, expected) << stage << " query " << q;
            // The nearest-first walk: exactly the bounds within the distance, never farther after nearer.
            std::vector<ElementId> near;
            for (const ElementId& id : Doc()->GetElementIds()) {
                const vorm::Box2d b = Doc()->GetElement(id)->GetElementShape()->GetBounds();
                const double dx = std::max({b.minX - x, 0.0, x - b.maxX}), dy = std::max({b.minY - y, 0.0, y - b.maxY});
                if (std::hypot(dx, dy) <= w) near.push_back(id);
            }
            std::vector<ElementId> walked;
            double last = 0;
            bool ordered = true;
            Doc()->VisitElementsNearest({x, y, 0}, w, [&](const ElementId& id, double d) {
                ordered = ordered && d >= last - 1e-12;
                last = d;
                walked.push_back(id);
                return true;
            });
            EXPECT_TRUE(ordered) << stage << " walk " << q;
            std::sort(walked.begin(), walked.end());
            ASSERT_EQ(walked, near) << stage << " walk " << q;
        }
    };
    std::vector<ElementId> ids;
    for (int i = 0; i < 3000; ++i) ids.push_back(addRandom());
    check("bulk add");
    for (int i = 0; i < 10; ++i) ids.push_back(addRandom());
    check("few adds");
    // Deletes of indexed elements and of ones still waiting to be indexed.
    for (int i = 0; i < 5; ++i) ids.push_back(addRandom());
    for (size_t i = 0; i < ids.size(); i += 7) Doc()->DeleteElement(ids[i], 0);
    check("deletes");
    // A shape that moves must be found at its new place only.
    const ElementId moved = ids[1];
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({5000, 5000, 0}, {5001, 5001, 0})));
    Doc()->GetElement(moved)->SetElementShape(std::move(shape));
    EXPECT_EQ(Query(4999, 4999, 5002, 5002), std::vector<ElementId>{moved});
    check("moved");
    // More come one by one than wait beside the packed part: all is packed again, less what went.
    for (int i = 0; i < 700; ++i) ids.push_back(addRandom());
    check("many more");
    // Most go, then a few come: the packed part is mostly gaps.
    for (size_t i = 0; i < ids.size(); ++i)
        if (i % 5 != 0) Doc()->DeleteElement(ids[i], 0);
    for (int i = 0; i < 3; ++i) ids.push_back(addRandom());
    check("most gone");
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"batch", true);
        for (int i = 0; i < 400; ++i) addRandom();
        for (size_t i = 2; i < ids.size(); i += 11) Doc()->DeleteElement(ids[i], 0);
        t->Commit();
    }
    check("transaction");
    ASSERT_TRUE(Doc()->Undo());
    check("undo");
    ASSERT_TRUE(Doc()->Redo());
    check("redo");
}

// Zoom to extents reads the index's bounds: they must shrink when the outermost element goes and
// grow back with Undo, not keep what the index once held.
TEST_F(DocumentTest, ExtentsFollowAddsDeletesAndUndo) {
    EXPECT_TRUE(Doc()->GetExtents().IsEmpty());
    AddRect(kCat, 0, 0, 10, 10);
    ElementId far;
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"far", true);
        far = AddRect(kCat, 500, -40, 510, -30);
        ASSERT_TRUE(t->Commit());
    }
    auto box = [&] {
        const vorm::Box2d b = Doc()->GetExtents();
        return std::vector<double>{b.minX, b.minY, b.maxX, b.maxY};
    };
    EXPECT_EQ(box(), (std::vector<double>{0, -40, 510, 10}));
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"delete", true);
        ASSERT_TRUE(Doc()->DeleteElement(far, 0));
        ASSERT_TRUE(t->Commit());
    }
    EXPECT_EQ(box(), (std::vector<double>{0, 0, 10, 10}));
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(box(), (std::vector<double>{0, -40, 510, 10}));
}

TEST_F(DocumentTest, ChangeListenersHearEveryChangeUntilRemoved) {
    int heard = 0;
    const int handle = Doc()->AddChangeListener([&] { ++heard; });
    const ElementId id = AddLine(kCat, {0, 0, 0}, {1, 0, 0});
    Doc()->DeleteElement(id, 0);
    EXPECT_EQ(heard, 2);
    Doc()->RemoveChangeListener(handle);
    AddLine(kCat, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(heard, 2);
}

}  // namespace

namespace {

vorm::OwnerPtr<vorm::IElement> LineElement(const vorm::Vector3d& a, const vorm::Vector3d& b) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(vorm::OwnerPtr<vorm::ICurve3d>(vorm::ILine3d::Create(a, b))));
    return vorm::OwnerPtr<vorm::IElement>(vorm::IPlainElement::Create(kCat, std::move(shape)));
}

}  // namespace

// A new model in place of the old one: one notice, ids from 1 again, nothing to undo, and the old
// elements handed back, no longer pointing at the document.
TEST_F(DocumentTest, ReplacingAllElementsSwapsInOneStepAndHandsTheOldOnesBack) {
    const ElementId old = AddLine(kCat, {0, 0, 0}, {10, 0, 0});
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"add", true);
        AddLine(kCat, {0, 5, 0}, {10, 5, 0});
        t->Commit();
    }
    ASSERT_EQ(Doc()->GetUndoCount(), 1);
    int notices = 0;
    const int listener = Doc()->AddChangeListener([&] { ++notices; });
    std::vector<vorm::OwnerPtr<vorm::IElement>> fresh;
    for (int i = 0; i < 3; ++i) fresh.push_back(LineElement({100.0 + i, 100, 0}, {101.0 + i, 101, 0}));
    std::vector<vorm::OwnerPtr<vorm::IElement>> gone = Doc()->ReplaceAllElements(std::move(fresh));
    Doc()->RemoveChangeListener(listener);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Doc()->GetElementCount(), 3u);
    EXPECT_EQ(Doc()->GetElementIds(), (std::vector<ElementId>{ElementId(1), ElementId(2), ElementId(3)}));
    EXPECT_EQ(Doc()->GetUndoCount(), 0);
    EXPECT_FALSE(Doc()->Undo());
    EXPECT_EQ(Query(-1, -1, 11, 6), std::vector<ElementId>{});  // the old bounds left the index
    EXPECT_EQ(Query(100, 100, 100.5, 100.5), std::vector<ElementId>{ElementId(1)});
    const vorm::Box2d extents = Doc()->GetExtents();
    EXPECT_EQ(extents.minX, 100.0);
    EXPECT_EQ(extents.maxX, 103.0);
    size_t handed = 0;
    for (const auto& e : gone)
        if (e) {
            ++handed;
            EXPECT_EQ(e->GetDocument(), nullptr);
        }
    EXPECT_EQ(handed, 2u);
    EXPECT_TRUE(old.IsValid());
}

// A model made in a document apart goes in place in one step: its ids, index and overview with
// it, nothing left to undo in either document, every element naming the document it is now in.
TEST_F(DocumentTest, SwappingContentMovesElementsIndexAndOverviewAndForgetsUndo) {
    AddLine(kCat, {0, 0, 0}, {10, 0, 0});
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"add", true);
        AddLine(kCat, {0, 5, 0}, {10, 5, 0});
        t->Commit();
    }
    vorm::OwnerPtr<vorm::IDocument> other = vorm::IDocument::Create(L"other");
    std::vector<vorm::OwnerPtr<vorm::IElement>> batch;
    for (int i = 0; i < 3000; ++i) batch.push_back(LineElement({i * 2.0, 100, 0}, {i * 2.0 + 1, 100, 0}));
    other->AddElements(std::move(batch));
    std::vector<ElementId> packed;
    other->QueryElements(vorm::Box2d(), packed);  // its index packed before the swap
    auto overview = std::make_shared<vorm::Overview>();
    other->SetOverview(overview);
    int notices = 0, otherNotices = 0;
    const int listener = Doc()->AddChangeListener([&] { ++notices; });
    const int otherListener = other->AddChangeListener([&] { ++otherNotices; });

    ASSERT_TRUE(Doc()->SwapContent(*other));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(otherNotices, 1);
    EXPECT_EQ(Doc()->GetElementCount(), 3000u);
    EXPECT_EQ(other->GetElementCount(), 2u);
    EXPECT_EQ(Doc()->GetUndoCount() + other->GetUndoCount(), 0);
    EXPECT_EQ(Doc()->GetOverview(), overview);
    EXPECT_EQ(other->GetOverview(), nullptr);
    EXPECT_EQ(Query(4.5, 99, 6.5, 101), (std::vector<ElementId>{ElementId(3), ElementId(4)}));
    EXPECT_EQ(Query(-1, -1, 11, 6), std::vector<ElementId>{});
    EXPECT_EQ(Doc()->GetElement(ElementId(3))->GetDocument(), Doc());
    EXPECT_EQ(other->GetElement(ElementId(1))->GetDocument(), other.get());
    EXPECT_EQ(Doc()->GetExtents().maxX, 5999.0);
    // The index that came is the live one: what changes here changes what it finds.
    ASSERT_TRUE(Doc()->DeleteElement(ElementId(3), 0));
    EXPECT_EQ(Query(4.5, 99, 6.5, 101), std::vector<ElementId>{ElementId(4)});
    EXPECT_EQ(Doc()->AddElement(LineElement({5, 99, 0}, {5, 101, 0})), ElementId(3001));
    EXPECT_EQ(Query(4.5, 99, 6.5, 101), (std::vector<ElementId>{ElementId(4), ElementId(3001)}));
    std::vector<ElementId> old;
    other->QueryElements(vorm::Box2d{-1, -1, 11, 6}, old);
    EXPECT_EQ(old.size(), 2u);
    {
        // An open transaction still needs what it recorded: nothing swaps.
        auto t = vorm::IUserTransaction::Create(Doc(), L"open", true);
        EXPECT_FALSE(Doc()->SwapContent(*other));
        EXPECT_FALSE(other->SwapContent(*Doc()));
    }
    EXPECT_EQ(Doc()->GetElementCount(), 3000u);
    Doc()->RemoveChangeListener(listener);
    other->RemoveChangeListener(otherListener);
}

TEST_F(DocumentTest, ManyElementsAddedAtOnceNotifyOnceAndInsideATransactionRollBack) {
    int notices = 0;
    const int listener = Doc()->AddChangeListener([&] { ++notices; });
    std::vector<vorm::OwnerPtr<vorm::IElement>> batch;
    for (int i = 0; i < 1000; ++i) batch.push_back(LineElement({i * 2.0, 0, 0}, {i * 2.0 + 1, 0, 0}));
    Doc()->AddElements(std::move(batch));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Doc()->GetElementCount(), 1000u);
    EXPECT_EQ(Query(10.5, -1, 12.5, 1), (std::vector<ElementId>{ElementId(6), ElementId(7)}));
    {
        auto t = vorm::IUserTransaction::Create(Doc(), L"batch", true);
        std::vector<vorm::OwnerPtr<vorm::IElement>> more;
        more.push_back(LineElement({0, 50, 0}, {1, 50, 0}));
        Doc()->AddElements(std::move(more));
        EXPECT_EQ(Doc()->GetElementCount(), 1001u);
    }
    EXPECT_EQ(Doc()->GetElementCount(), 1000u);
    Doc()->RemoveChangeListener(listener);
}

// Float bounds in the index must never lose an element a double query box touches, nor make an
// element look farther than it is (a pick's cut-off would skip it), far from the origin where a
// float's step is a quarter metre.
TEST_F(DocumentTest, TheFloatIndexFindsElementsTouchingTheBoxFarFromTheOrigin) {
    const double x = 3'000'000.013, y = 5'000'000.027;
    const ElementId id = AddLine(kCat, {x, y, 0}, {x + 0.001, y, 0});
    AddLine(kCat, {x + 10, y, 0}, {x + 11, y, 0});
    EXPECT_EQ(Query(x + 0.001, y, x + 0.002, y + 0.01), std::vector<ElementId>{id});  // touching at its end
    EXPECT_EQ(Query(x - 0.01, y - 0.01, x, y), std::vector<ElementId>{id});           // touching at its start
    std::vector<std::pair<ElementId, double>> seen;
    Doc()->VisitElementsNearest({x + 0.001 + 0.3, y, 0}, 0.3, [&](const ElementId& e, double d) {
        seen.emplace_back(e, d);
        return true;
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, id);
    EXPECT_LE(seen[0].second, 0.3);
}

// Drawing threads query the index while the model stands still; the first query packs it.
TEST_F(DocumentTest, ConcurrentQueriesAfterABatchAllSeeTheWholeIndex) {
    std::vector<vorm::OwnerPtr<vorm::IElement>> batch;
    for (int i = 0; i < 5000; ++i) batch.push_back(LineElement({i * 1.0, 0, 0}, {i + 0.5, 0, 0}));
    Doc()->AddElements(std::move(batch));
    std::vector<size_t> counts(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < counts.size(); ++t)
        threads.emplace_back([&, t] {
            vorm::Box2d all;
            all.Add(-1, -1);
            all.Add(6000, 1);
            std::vector<ElementId> out;
            Doc()->QueryElements(all, out);
            counts[t] = out.size();
        });
    for (auto& th : threads) th.join();
    for (size_t c : counts) EXPECT_EQ(c, 5000u);
}
