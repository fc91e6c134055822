#include "LandXmlReader.h"

#include "LandXmlParse.h"
#include "RegularFile.h"

#include <QFile>
#include <algorithm>

namespace trel::geo {
namespace {

// What is read at a time of a file that grew after its size was taken.
constexpr qint64 kGrowthChunk = 1 << 20;

}  // namespace

bool LandXmlReader::readFile(const QString& path, qint64 maxBytes)
{
    m_alignments.clear();
    m_warnings.clear();
    m_error.clear();
    m_pieces = 1;
    QFile file;
    if (!OpenRegularFile(file, path, m_error))
        return false;
    const auto tooLarge = [&] {
        m_error = QStringLiteral("%1: the file is larger than %2 bytes, the most a LandXML file may have")
                      .arg(path)
                      .arg(maxBytes);
        return false;
    };
    // A regular file tells its size before it is read; one byte more shows it grew meanwhile.
    if (file.size() > maxBytes)
        return tooLarge();
    // Read what the file holds, not the cap: a read of the cap allocates all of it whatever the size.
    QByteArray data = file.read(file.size() + 1);
    while (data.size() <= maxBytes && !file.atEnd() && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(kGrowthChunk, maxBytes + 1 - data.size()));
        if (more.isEmpty())
            break;
        data += more;
    }
    if (data.size() > maxBytes)
        return tooLarge();
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    return readDataInPieces(data, path, kMinPieceBytes);
}

bool LandXmlReader::readData(const QByteArray& data, const QString& sourceName)
{
    // Works on data already in memory, without a size cap; the source name appears only in
    // messages and warnings.
    QXmlStreamReader xml(data);
    return read(xml, sourceName);
}

bool LandXmlReader::readDataInPieces(const QByteArray& data, const QString& sourceName, qint64 minPieceBytes)
{
    m_alignments.clear();
    m_warnings.clear();
    m_error.clear();
    m_pieces = 1;
    return readInPieces(data, sourceName, minPieceBytes) || readData(data, sourceName);
}

bool LandXmlReader::read(QXmlStreamReader& xml, const QString& sourceName)
{
    m_pieces = 1;
    m_alignments.clear();
    m_warnings.clear();
    m_error.clear();
    std::vector<LoadWarning> warnings;
    Parse parse(xml, sourceName, warnings, m_cancel);
    std::vector<Alignment> result;
    if (!parse.run(result)) {
        m_error = parse.error();
        return false;
    }
    if (result.empty()) {
        m_error = QStringLiteral("%1: no <Alignment> found").arg(sourceName);
        return false;
    }
    m_alignments = std::move(result);
    m_warnings = std::move(warnings);
    return true;
}

const Alignment* LandXmlReader::find(const QString& name) const
{
    // The match is exact, case included, and the first of several equal names wins. The pointer
    // refers into the reader's own list, so it does not survive the next read.
    for (const Alignment& a : m_alignments) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

} // namespace trel::geo

