// A large LandXML file read in pieces at once: cut before the <Alignment> elements of its one
// <Alignments>, each piece given the file's own root and <Alignments> start tags (so namespaces
// read the same) and padded to its place (so lines and columns in messages are the file's), then
// parsed on a thread of its own; the pieces' alignments and warnings are joined in file order.
#include "LandXmlParse.h"

#include <QHash>

#include <cstring>
#include <future>
#include <string_view>
#include <thread>

namespace trel::geo {

namespace {

using landxml::LinearUnit;

constexpr size_t kMaxPieces = 8;
constexpr size_t npos = std::string_view::npos;

bool endsName(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '/';
}

/// The start tag at `at` on one line (line breaks between and in attributes read as spaces), or
/// empty if it closes itself.
QByteArray startTag(std::string_view text, size_t at)
{
    const size_t end = text.find('>', at);
    if (end == npos || text[end - 1] == '/')
        return {};
    QByteArray tag(text.data() + at, static_cast<int>(end + 1 - at));
    tag.replace('\n', ' ').replace('\r', ' ');
    return tag;
}

bool declaresOtherEncoding(std::string_view text)
{
    if (text.substr(0, 2) == "\xFE\xFF" || text.substr(0, 2) == "\xFF\xFE")
        return true;
    const size_t start = text.find("<?xml");
    if (start == npos || start > 3)
        return false;
    const size_t end = text.find("?>", start);
    if (end == npos)
        return true;
    const QByteArray decl = QByteArray(text.data() + start, static_cast<int>(end - start)).toLower();
    return decl.contains("encoding") && !decl.contains("utf-8");
}

/// Where a file may be cut: before each piece's first <Alignment>, and where </Alignments> starts.
struct Cuts
{
    size_t first = 0;
    std::vector<size_t> at; // starts of the pieces
    size_t end = 0;         // the '<' of </Alignments>
    QByteArray open;        // the root and <Alignments> start tags
};

bool cutsOf(std::string_view text, size_t minPieceBytes, Cuts& cuts)
{
    if (declaresOtherEncoding(text))
        return false;
    // One pass over the markup. What a piece cannot see must not be there: a document type
    // (entities, default attributes), a second <Alignments>; nor, after the first cut, what
    // changes how a piece reads: comments and CDATA (a cut could fall inside one), processing
    // instructions, units.
    size_t root = npos, alignments = npos, end = npos;
    std::vector<size_t> starts; // of each <Alignment> inside <Alignments>
    const auto is = [&](size_t at, std::string_view name) {
        return text.compare(at, name.size(), name) == 0 && at + name.size() < text.size()
               && endsName(text[at + name.size()]);
    };
    for (size_t at = text.find('<'); at != npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size())
            return false;
        const char next = text[at + 1];
        if (next == '!' || next == '?') {
            if (!starts.empty() || text.compare(at, 9, "<!DOCTYPE") == 0)
                return false;
        } else if (next == '/') {
            if (text.compare(at, 13, "</Alignments>") == 0) {
                if (end != npos || alignments == npos)
                    return false;
                end = at;
            }
        } else if (is(at, "<Alignment")) {
            if (alignments != npos && end == npos)
                starts.push_back(at);
        } else if (is(at, "<Alignments")) {
            if (alignments != npos)
                return false;
            alignments = at;
        } else if (is(at, "<Units")) {
            if (!starts.empty())
                return false;
        } else if (root == npos && is(at, "<LandXML")) {
            root = at;
        }
    }
    if (root == npos || alignments == npos || end == npos || starts.empty() || root > alignments)
        return false;
    const QByteArray rootTag = startTag(text, root);
    const QByteArray alignmentsTag = startTag(text, alignments);
    if (rootTag.isEmpty() || alignmentsTag.isEmpty())
        return false;
    cuts.open = rootTag + alignmentsTag;
    cuts.first = starts.front();
    cuts.end = end;
    const size_t span = cuts.end - cuts.first;
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    const size_t pieces = std::min({kMaxPieces, threads, span / std::max<size_t>(1, minPieceBytes)});
    if (pieces < 2)
        return false;
    cuts.at.push_back(cuts.first);
    for (const size_t p : starts) {
        if (p - cuts.at.back() >= span / pieces)
            cuts.at.push_back(p);
    }
    return cuts.at.size() >= 2;
}

/// Lines and columns as the XML reader counts them: a line ends at LF, CR LF or a lone CR; a
/// column counts UTF-16 units.
class Positions
{
public:
    explicit Positions(std::string_view text) : m_text(text), m_hasCr(text.find('\r') != npos) {}
    /// The line of `at` (which must not come before the last one asked for) and the column it starts.
    std::pair<qint64, qint64> at(size_t at)
    {
        if (m_hasCr) {
            for (; m_pos < at; ++m_pos) {
                const char c = m_text[m_pos];
                if (c == '\n' || (c == '\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n'))) {
                    ++m_line;
                    m_lineStart = m_pos + 1;
                }
            }
        } else {
            for (const char* p; m_pos < at && (p = static_cast<const char*>(std::memchr(m_text.data() + m_pos, '\n', at - m_pos)));) {
                ++m_line;
                m_pos = static_cast<size_t>(p - m_text.data()) + 1;
                m_lineStart = m_pos;
            }
            m_pos = at;
        }
        qint64 column = 1;
        for (size_t i = m_lineStart; i < at; ++i) {
            const auto c = static_cast<unsigned char>(m_text[i]);
            if ((c & 0xC0) != 0x80)
                column += c >= 0xF0 ? 2 : 1;
        }
        return {m_line, column};
    }

private:
    std::string_view m_text;
    bool m_hasCr;
    size_t m_pos = 0;
    size_t m_lineStart = 0;
    qint64 m_line = 1;
};

} // namespace

bool LandXmlReader::readInPieces(const QByteArray& data, const QString& sourceName, qint64 minPieceBytes)
{
    const std::string_view text(data.constData(), static_cast<size_t>(data.size()));
    Cuts cuts;
    if (!cutsOf(text, static_cast<size_t>(std::max<qint64>(1, minPieceBytes)), cuts))
        return false;

    // The head (declaration, root, units, up to the first alignment) gives the unit the pieces use.
    std::vector<LoadWarning> headWarnings;
    LinearUnit unit = landxml::kUnits[0];
    {
        const QByteArray head = data.left(static_cast<int>(cuts.first)) + QByteArrayLiteral("</Alignments></LandXML>");
        QXmlStreamReader xml(head);
        Parse parse(xml, sourceName, headWarnings, m_cancel);
        std::vector<Alignment> none;
        if (!parse.run(none) || !none.empty())
            return false;
        unit = parse.linearUnit();
    }

    struct Piece
    {
        QByteArray text;
        qint64 lineOffset = 0;
        bool ok = false;
        std::vector<Alignment> alignments;
        std::vector<LoadWarning> warnings;
        std::vector<Parse::Named> named;
    };
    // Each piece's text: the open tags on a line of their own, then the piece at its column.
    std::vector<Piece> pieces(cuts.at.size() + 1);
    Positions positions(text);
    for (size_t i = 0; i <= cuts.at.size(); ++i) {
        const size_t from = i < cuts.at.size() ? cuts.at[i] : cuts.end;
        const size_t to = i + 1 < cuts.at.size() ? cuts.at[i + 1] : (i < cuts.at.size() ? cuts.end : text.size());
        const auto [line, column] = positions.at(from);
        Piece& piece = pieces[i];
        piece.lineOffset = line - 2;
        piece.text = cuts.open + '\n' + QByteArray(static_cast<int>(column - 1), ' ')
                     + QByteArray(text.data() + from, static_cast<int>(to - from));
        if (i < cuts.at.size()) // the last is the tail: it closes what it opened with the file's own tags
            piece.text += QByteArrayLiteral("</Alignments></LandXML>");
    }
    std::vector<std::future<void>> running;
    for (Piece& piece : pieces) {
        running.push_back(std::async(std::launch::async, [&piece, &sourceName, unit, this] {
            QXmlStreamReader xml(piece.text);
            Parse parse(xml, sourceName, piece.warnings, m_cancel);
            parse.continueFrom(piece.lineOffset, unit);
            piece.ok = parse.run(piece.alignments);
            piece.named = parse.named();
            piece.text.clear();
        }));
    }
    for (std::future<void>& r : running)
        r.wait();

    std::vector<Alignment> alignments;
    std::vector<LoadWarning> warnings = std::move(headWarnings);
    QHash<QString, qint64> names;
    for (Piece& piece : pieces) {
        if (!piece.ok)
            return false;
        for (const Parse::Named& n : piece.named) {
            // A name again in another piece: the read in one pass says so, with both lines.
            if (names.contains(n.name))
                return false;
            names.insert(n.name, n.at.line);
        }
        for (Alignment& a : piece.alignments)
            alignments.push_back(std::move(a));
        for (LoadWarning& w : piece.warnings)
            warnings.push_back(std::move(w));
    }
    if (alignments.empty())
        return false;
    m_alignments = std::move(alignments);
    m_warnings = std::move(warnings);
    m_pieces = static_cast<int>(pieces.size());
    return true;
}

} // namespace trel::geo
