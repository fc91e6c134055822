#pragma once

#include <QString>

namespace trel::geo {

/// Stake texts in kilometre-plus-metre form, "K1+234.567".
///
/// The value is rounded to the precision first and split afterwards, so a carry
/// reaches the kilometre (999.9996 is "K1+000.000"). A negative stake is written
/// as its magnitude with a leading minus: -12.345 is "-K0+012.345". A stake that
/// rounds to zero has no sign.
class StakeText
{
public:
    /// Precision is the count of decimals, 0 to 6 (clamped); non-finite gives "".
    static QString format(double stake, int precision = 3);
    /// Reads "K1+234.567", "-K0+012.3", "k1+234" or a plain number such as "1234.567".
    static bool parse(const QString& text, double& stake);
};

} // namespace trel::geo
