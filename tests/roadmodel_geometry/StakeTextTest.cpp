/*
 * Checks stake text in both directions: numbers formatted as kilometres plus metres, and such text
 * or plain numbers parsed back. A table fixes rounding, carry and sign, and a round trip ties the
 * two functions together.
 */
#include "StakeText.h"

#include <gtest/gtest.h>

#include <cmath>

using trel::geo::StakeText;

TEST(StakeText, Formats)
{
    struct Case
    {
        double stake;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 3, "K0+000.000"},
        {1234.567, 3, "K1+234.567"},
        {999.9996, 3, "K1+000.000"},  // the carry reaches the kilometre
        {999.9994, 3, "K0+999.999"},
        {1999.99951, 3, "K2+000.000"},
        {1.0005, 3, "K0+001.001"},    // binary value just below the half
        {12.5, 0, "K0+013"},
        {123456.75, 1, "K123+456.8"},
        {7.1234567, 9, "K0+007.123457"}, // precision clamps to 6
        {-12.345, 3, "-K0+012.345"},
        {-1000.0004, 3, "-K1+000.000"},
        {-999.9996, 3, "-K1+000.000"},
        {-0.0004, 3, "K0+000.000"},   // rounds to zero: no sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(StakeText::format(c.stake, c.precision).toStdString(), c.text) << c.stake;
    // Without a precision argument three decimals are written.
    EXPECT_EQ(StakeText::format(1234.5).toStdString(), "K1+234.500");
    EXPECT_TRUE(StakeText::format(NAN).isEmpty());
    EXPECT_TRUE(StakeText::format(INFINITY).isEmpty());
}

TEST(StakeText, ParsesWhatItWrites)
{
    // These values have at most three decimals, so the default format loses nothing and the tight
    // tolerance holds.
    for (double v : {0.0, 12.345, 999.999, 1234.567, 98765.432, -12.345, -1234.5}) {
        double back = NAN;
        ASSERT_TRUE(StakeText::parse(StakeText::format(v), back)) << v;
        EXPECT_NEAR(back, v, 1e-9);
    }
    double v = 0.0;
    // Surrounding blanks and a lower-case k are accepted.
    EXPECT_TRUE(StakeText::parse(QStringLiteral(" k2+003.5 "), v));
    EXPECT_DOUBLE_EQ(v, 2003.5);
    EXPECT_TRUE(StakeText::parse(QStringLiteral("-153.1"), v));
    EXPECT_DOUBLE_EQ(v, -153.1);
    // Refused are a K without kilometres, metres that reach 1000, a minus as separator, and
    // numbers that overflow or are not finite.
    for (const char* bad : {"", "abc", "K+12", "K1+1000.0", "K1-200", "1e999", "nan"})
        EXPECT_FALSE(StakeText::parse(QString::fromLatin1(bad), v)) << bad;
}
