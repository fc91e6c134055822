// Reads arbitrary bytes as LandXML twice, in one pass and cut into small pieces read at once:
// both reads must agree on everything (alignments, warnings and their lines, the error).
#include "LandXmlReader.h"

#include <cstddef>
#include <cstdint>

using namespace trel::geo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    LandXmlReader whole, pieces;
    const bool read = whole.readData(bytes, QStringLiteral("fuzz.xml"));
    if (pieces.readDataInPieces(bytes, QStringLiteral("fuzz.xml"), 16) != read || pieces.errorString() != whole.errorString())
        __builtin_trap();
    if (pieces.alignments().size() != whole.alignments().size() || pieces.warnings().size() != whole.warnings().size())
        __builtin_trap();
    for (size_t i = 0; i < whole.alignments().size(); ++i) {
        const Alignment& a = whole.alignments()[i];
        const Alignment& b = pieces.alignments()[i];
        if (a.name != b.name || a.horizontal.elementCount() != b.horizontal.elementCount()
            || a.horizontal.length() != b.horizontal.length() || a.hasProfile != b.hasProfile)
            __builtin_trap();
    }
    for (size_t i = 0; i < whole.warnings().size(); ++i) {
        if (whole.warnings()[i].message != pieces.warnings()[i].message || whole.warnings()[i].line != pieces.warnings()[i].line)
            __builtin_trap();
    }
    return 0;
}
