#pragma once

#include "Alignment.h"
#include "LoadWarning.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <vector>

class QXmlStreamReader;

namespace trel::geo {

/// Reads the alignments of a LandXML 1.2 (or 1.0/1.1) file, or of a national
/// profile that extends its namespace: horizontal geometry (Line, Curve, clothoid
/// Spiral), station equations and the first design profile (ProfAlign with PVI,
/// ParaCurve, UnsymParaCurve and CircCurve). Points are read as "northing easting
/// [elevation]"; elements of other namespaces are extensions and skipped. On bad
/// input the result is false and errorString() says "file:line:column: what is
/// wrong". What was mended or left out (touching vertical curves, a bad profile,
/// gaps between elements) is listed in warnings().
class LandXmlReader
{
public:
    /// Files are read into memory whole; one larger than this is refused before it is read.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    /// maxBytes caps the file; larger ones are refused with the cap in the message, and a FIFO,
    /// a device or a folder before anything is read from it.
    bool readFile(const QString& path, qint64 maxBytes = kMaxFileBytes);
    /// sourceName only labels errors.
    bool readData(const QByteArray& data, const QString& sourceName);
    /// As readData, but cut into pieces read at once wherever pieces of about `minPieceBytes`
    /// fit (readFile does this for large files, with kMinPieceBytes); it gives what readData gives.
    bool readDataInPieces(const QByteArray& data, const QString& sourceName, qint64 minPieceBytes);
    /// Below this much per piece, cutting a file costs more than it saves.
    static constexpr qint64 kMinPieceBytes = 256 * 1024;

    const std::vector<Alignment>& alignments() const { return m_alignments; }
    /// Hands the alignments over; the reader is left without them.
    std::vector<Alignment> takeAlignments() { return std::move(m_alignments); }
    /// Checked between alignments: once set, a read fails with "cancelled".
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    /// The alignment of that name (names are unique in a file that reads), or null.
    const Alignment* find(const QString& name) const;
    const QString& errorString() const { return m_error; }
    const std::vector<LoadWarning>& warnings() const { return m_warnings; }
    /// How many pieces the last read of a file was cut into, to read them at once (1: one pass).
    int pieces() const { return m_pieces; }

private:
    class Parse;
    bool read(QXmlStreamReader& xml, const QString& sourceName);
    /// Reads a large file's alignments in pieces, on threads at once, where the file's shape lets
    /// it be cut between alignments. False when it does not, or when any piece fails: the file is
    /// then read whole, which also gives the error exactly as a read in one pass does.
    bool readInPieces(const QByteArray& data, const QString& sourceName, qint64 minPieceBytes);
    std::vector<Alignment> m_alignments;
    std::vector<LoadWarning> m_warnings;
    QString m_error;
    const std::atomic<bool>* m_cancel = nullptr;
    int m_pieces = 1;
};

} // namespace trel::geo
