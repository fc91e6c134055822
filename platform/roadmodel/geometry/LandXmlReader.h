#pragma once

#include "Alignment.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QXmlStreamReader;

namespace trel::geo {

/// Reads the alignments of a LandXML 1.2 (or 1.0/1.1) file: horizontal geometry
/// (Line, Curve, clothoid Spiral), station equations and the first design profile
/// (ProfAlign with PVI, ParaCurve, UnsymParaCurve and CircCurve). Points are read
/// as "northing easting [elevation]". On bad input the result is false and
/// errorString() says "file:line:column: what is wrong".
class LandXmlReader
{
public:
    bool readFile(const QString& path);
    /// sourceName only labels errors.
    bool readData(const QByteArray& data, const QString& sourceName);

    const std::vector<Alignment>& alignments() const { return m_alignments; }
    /// The first alignment of that name, or null.
    const Alignment* find(const QString& name) const;
    const QString& errorString() const { return m_error; }

private:
    class Parse;
    std::vector<Alignment> m_alignments;
    QString m_error;
};

} // namespace trel::geo
