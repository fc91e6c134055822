#include "vorm/Guid.h"

#include <QRandomGenerator>
#include <QUuid>
#include <cstring>

namespace vorm {

GUID GuidUtils::Null() { GUID g; std::memset(&g, 0, sizeof g); return g; }

bool GuidUtils::IsNull(const GUID& g) { return g == Null(); }

std::wstring GuidUtils::ToString(const GUID& g) {
    return ToQUuid(g).toString(QUuid::WithBraces).toUpper().toStdWString();
}

bool GuidUtils::FromString(const std::wstring& text, GUID& out) {
    const QString s = QString::fromStdWString(text).trimmed();
    const QUuid u(s);
    if (u.isNull()) {
        out = Null();
        // The all-zero text is a valid (null) GUID; anything else that parses to null is malformed.
        return s == QStringLiteral("{00000000-0000-0000-0000-000000000000}") ||
               s == QStringLiteral("00000000-0000-0000-0000-000000000000");
    }
    out = FromQUuid(u);
    return true;
}

GUID GuidUtils::FromStringOrNull(const std::wstring& text) {
    GUID g;
    FromString(text, g);
    return g;
}

QUuid GuidUtils::ToQUuid(const GUID& g) {
    return QUuid(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                 g.Data4[5], g.Data4[6], g.Data4[7]);
}

GUID GuidUtils::FromQUuid(const QUuid& u) {
    GUID g;
    g.Data1 = u.data1;
    g.Data2 = u.data2;
    g.Data3 = u.data3;
    for (int i = 0; i < 8; ++i) g.Data4[i] = u.data4[i];
    return g;
}

GUID GuidUtils::Create() {
    // Ids must be unique, not secret: a generator per thread, seeded once from the global one
    // (seeded from the system), makes a random version-4 id without the system call per id, nor
    // the global generator's lock that threads building a large model would queue on.
    thread_local QRandomGenerator generator = [] {
        quint32 seed[8];
        QRandomGenerator::global()->fillRange(seed);
        return QRandomGenerator(seed, 8);
    }();
    quint32 words[4];
    generator.fillRange(words);
    GUID g;
    std::memcpy(&g, words, sizeof g);
    g.Data3 = static_cast<uint16_t>((g.Data3 & 0x0fff) | 0x4000);        // version 4
    g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3f) | 0x80);       // RFC 4122 variant
    return g;
}

}  // namespace vorm
