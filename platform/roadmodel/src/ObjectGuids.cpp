/*
 * Derives repeatable ids by hashing length-prefixed names in one fixed space and then chaining the
 * results: a road's id is the space its segments are hashed in, and a segment's id the space for
 * its bands. Equal inputs therefore give equal ids on each load. PlaceInFile serves messages
 * instead, turning a road and its segment and band index into the path where that object stands in
 * the file.
 */
#include "ObjectGuids.h"

#include <QByteArray>
#include <QUuid>

namespace trel::file {
namespace {

// The space all road model ids are made in; changing it changes every id a file gets.
const QUuid kRoadModelSpace(0xff1fb243, 0xa72a, 0x4887, 0xa6, 0xc4, 0x7a, 0x00, 0xa3, 0x61, 0xc3, 0x26);

// Each part is written with its length first, so no name can read as two.
void Part(QByteArray& key, const QByteArray& text) {
    key += QByteArray::number(text.size());
    key += ':';
    key += text;
}

GUID Make(const QUuid& space, const QByteArray& key) { return vorm::GuidUtils::FromQUuid(QUuid::createUuidV5(space, key)); }

}  // namespace

GUID AlignmentGuid(const QString& name, int repeat) {
    QByteArray key("alignment/");
    Part(key, name.toUtf8());
    // The first alignment of a name keeps the plain key, "alignment/4:Main"; the next one (repeat
    // 1) gets "alignment/4:Main/1".
    if (repeat > 0) key += '/' + QByteArray::number(repeat);
    return Make(kRoadModelSpace, key);
}

GUID RoadGuid(const QString& alignment, const QString& road) {
    QByteArray key("road/");
    Part(key, alignment.toUtf8());
    Part(key, road.toUtf8());
    return Make(kRoadModelSpace, key);
}

GUID SegmentGuid(const GUID& road, size_t index) {
    return Make(vorm::GuidUtils::ToQUuid(road), "segment/" + QByteArray::number(static_cast<qulonglong>(index)));
}

GUID BandGuid(const GUID& segment, bool left, size_t index) {
    return Make(vorm::GuidUtils::ToQUuid(segment),
                (left ? "left/" : "right/") + QByteArray::number(static_cast<qulonglong>(index)));
}

QString PlaceInFile(const RoadSpec& road, int segment, int band, bool left) {
    QString path = road.path;
    GUID given = road.guid;
    if (segment >= 0) {
        const SegmentSpec& seg = road.segments[static_cast<size_t>(segment)];
        path = seg.path;
        given = seg.guid;
        if (band >= 0) {
            const size_t b = static_cast<size_t>(band);
            const std::vector<GUID>& bands = left ? seg.leftGuids : seg.rightGuids;
            path = QStringLiteral("%1.%2[%3]").arg(seg.path, left ? "left" : "right").arg(b);
            // The GUID list may be shorter than the bands, even empty; a null GUID then leaves the
            // path without ".guid".
            given = b < bands.size() ? bands[b] : GUID{};
        }
    }
    if (!vorm::GuidUtils::IsNull(given)) path += QStringLiteral(".guid");
    return path;
}

}  // namespace trel::file
