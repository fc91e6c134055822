/*
 * Checks the mapping between internal stations, which run on evenly, and real stations, which jump
 * at equations. Both directions use one shared pair of equations, a forward jump and a backward
 * one, and creation is checked for refusing equations out of order.
 */
#include "StationEquations.h"

#include <gtest/gtest.h>

using namespace trel::geo;

namespace {

// At internal 500 the stations jump ahead 100 (500 to 600); at internal 800 they
// fall back 50 (900 to 850), so 850..900 is shown twice.
StationEquations twoEquations()
{
    StationEquations eq;
    QString error;
    EXPECT_TRUE(StationEquations::create({{500, 500, 600}, {800, 900, 850}}, eq, error)) << qPrintable(error);
    return eq;
}

} // namespace

TEST(StationEquations, InternalToReal)
{
    const StationEquations eq = twoEquations();
    // An equation's own point already belongs to the stretch after it: 500 gives 600 and 800 gives
    // 850.
    const double cases[][2] = {{0, 0}, {499.5, 499.5}, {500, 600}, {700, 800}, {799.9, 899.9}, {800, 850}, {850, 900}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(eq.toReal(c[0]), c[1]) << c[0];
}

TEST(StationEquations, RealToInternal)
{
    const StationEquations eq = twoEquations();
    double internal = 0.0;
    EXPECT_FALSE(eq.toInternal(550, internal)); // skipped by the forward jump
    ASSERT_TRUE(eq.toInternal(870, internal));
    EXPECT_DOUBLE_EQ(internal, 770); // first showing
    ASSERT_TRUE(eq.toInternal(870, internal, 2));
    // Regions count from 0, so 2 is the stretch after the second equation: 800 + (870 - 850) =
    // 820. Region 0 ends at 500 and cannot hold 870.
    EXPECT_DOUBLE_EQ(internal, 820);
    EXPECT_FALSE(eq.toInternal(870, internal, 0));
    for (double s = -100; s < 1200; s += 12.5) {
        // The region is needed because a real station between 850 and 900 would otherwise resolve
        // to its first showing.
        ASSERT_TRUE(eq.toInternal(eq.toReal(s), internal, eq.regionOf(s))) << s;
        EXPECT_NEAR(internal, s, 1e-9);
    }
}

TEST(StationEquations, RejectsDisorder)
{
    StationEquations eq;
    QString error;
    EXPECT_FALSE(StationEquations::create({{800, 800, 900}, {500, 500, 600}}, eq, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(StationEquations::create({{500, 500, 600}, {500, 700, 650}}, eq, error));
}
