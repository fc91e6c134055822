#pragma once

#include "HorizontalElement.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace trel::geo {

/// Writes horizontal elements as a LandXML 1.2 alignment that LandXmlReader reads
/// back: points "northing easting", straight radii "INF", spirals with their PI; a
/// spiral whose curvature changes sign is written as two.
class LandXmlWriter
{
public:
    /// extra is inserted verbatim inside <Alignment>, after <CoordGeom>.
    static QByteArray write(const QString& name, double staStart, const std::vector<HorizontalElement>& elements,
                            const QString& extra = QString());
};

} // namespace trel::geo
