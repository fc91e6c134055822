// Feeds arbitrary bytes to the LandXML reader, then asks whatever it accepted for
// points, projections, stake texts and elevations.
#include "LandXmlReader.h"
#include "StakeText.h"

#include <cstddef>
#include <cstdint>

using namespace trel::geo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LandXmlReader reader;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!reader.readData(bytes, QStringLiteral("fuzz.xml"))) {
        if (reader.errorString().isEmpty()) // a failure must say why
            __builtin_trap();
        return 0;
    }
    for (const Alignment& a : reader.alignments()) {
        const HorizontalAlignment& h = a.horizontal;
        for (int i = 0; i <= 8; ++i) {
            const double stake = h.startStake() + h.length() * i / 8.0;
            Vec2 p;
            double dir = 0.0;
            if (!h.pointAtStake(stake, p, dir))
                continue;
            const auto r = h.project(p + Vec2(1.5, -2.5));
            (void)StakeText::format(a.equations.toReal(r.stake));
            double z = 0.0;
            if (a.hasProfile)
                a.profile.elevationAt(stake, z);
        }
    }
    return 0;
}
