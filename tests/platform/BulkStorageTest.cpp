// Objects made under a bulk scope share blocks that go back when their last object is freed, from
// whichever thread frees it; objects made outside one keep their own allocation.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "vorm/BulkStorage.h"

namespace {

struct Piece : vorm::BulkAllocated {
    explicit Piece(int v) : value(v) { std::memset(payload, v & 0xff, sizeof payload); }
    int value;
    char payload[52];
};

std::vector<std::unique_ptr<Piece>> MakePieces(int n, int first) {
    vorm::BulkScope scope;
    std::vector<std::unique_ptr<Piece>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_unique<Piece>(first + i));
    return out;
}

class BulkStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!vorm::bulk::Enabled()) GTEST_SKIP() << "bulk storage is off in this build";
    }
};

TEST_F(BulkStorageTest, ObjectsOfAScopeShareBlocksThatGoBackWithTheirLastObject) {
    std::vector<std::unique_ptr<Piece>> pieces;
    const size_t before = vorm::bulk::BlocksInUse();
    // Made on a thread that ends: its block is no longer filled by anyone, only held by the pieces.
    std::thread([&] { pieces = MakePieces(5000, 0); }).join();
    const size_t held = vorm::bulk::BlocksInUse() - before;
    ASSERT_GT(held, 1u);
    EXPECT_LT(held, 5000u / 100);  // many pieces to a block
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(vorm::bulk::InBlock(pieces[i].get()));
        ASSERT_EQ(pieces[i]->value, static_cast<int>(i));
        ASSERT_EQ(pieces[i]->payload[51], static_cast<char>(i & 0xff));  // no two overlap
    }
    // Freed on another thread, in an order unlike the making one; the blocks go back as they empty.
    std::thread([&] {
        for (size_t i = 0; i < pieces.size(); i += 2) pieces[i].reset();
        EXPECT_EQ(vorm::bulk::BlocksInUse() - before, held);  // each block still holds odd pieces
        for (size_t i = 1; i < pieces.size(); i += 2) pieces[i].reset();
    }).join();
    EXPECT_EQ(vorm::bulk::BlocksInUse(), before);
}

TEST_F(BulkStorageTest, OutsideAScopeAnObjectKeepsItsOwnAllocation) {
    auto lone = std::make_unique<Piece>(7);
    EXPECT_FALSE(vorm::bulk::InBlock(lone.get()));
    {
        vorm::BulkScope outer;
        {
            vorm::BulkScope inner;  // scopes nest
        }
        auto inScope = std::make_unique<Piece>(8);
        EXPECT_TRUE(vorm::bulk::InBlock(inScope.get()));
    }
    auto after = std::make_unique<Piece>(9);
    EXPECT_FALSE(vorm::bulk::InBlock(after.get()));
    // Too big for a block: its own allocation even in a scope.
    vorm::BulkScope scope;
    void* big = vorm::bulk::Allocate(1 << 15);
    EXPECT_FALSE(vorm::bulk::InBlock(big));
    vorm::bulk::Free(big);
    vorm::bulk::Free(nullptr);
}

TEST_F(BulkStorageTest, ABlockAThreadStillFillsStaysUntilTheThreadLetsGo) {
    std::vector<std::unique_ptr<Piece>> pieces = MakePieces(3, 0);  // into this thread's block
    const size_t held = vorm::bulk::BlocksInUse();
    pieces.clear();
    EXPECT_EQ(vorm::bulk::BlocksInUse(), held);  // still this thread's to fill
    std::vector<std::unique_ptr<Piece>> more = MakePieces(1, 10);
    EXPECT_TRUE(vorm::bulk::InBlock(more[0].get()));
    EXPECT_EQ(more[0]->value, 10);
    EXPECT_EQ(vorm::bulk::BlocksInUse(), held);
}

}  // namespace
