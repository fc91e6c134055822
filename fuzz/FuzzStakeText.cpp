// Feeds arbitrary bytes to the typed-stake parser; whatever it reads must write and read back
// to the same stake, to the written precision.
#include "StakeText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace trel::geo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    double stake = 0.0;
    if (!StakeText::parse(text, stake))
        return 0;
    if (!std::isfinite(stake))
        __builtin_trap(); // a parse that succeeds gives a number
    if (std::fabs(stake) > 1e9)
        return 0; // beyond what the writer gives six decimals for
    const QString written = StakeText::format(stake, 6);
    double back = 0.0;
    if (!StakeText::parse(written, back) || std::fabs(back - stake) > 1e-6 * (1.0 + std::fabs(stake) * 1e-9) + 5e-7)
        __builtin_trap();
    return 0;
}
