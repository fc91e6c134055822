#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

double writtenStep(const QStringRef& text)
{
    // One pass: digits after the point, up to an exponent.
    int decimals = 0;
    bool afterPoint = false;
    int exponentAt = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            exponentAt = i;
            break;
        }
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (afterPoint && c.isDigit())
            ++decimals;
    }
    const int exponent = exponentAt < 0 ? 0 : std::clamp(text.mid(exponentAt + 1).trimmed().toInt(), -300, 300);
    // Every coordinate of a file comes here: the usual powers from a table.
    static constexpr double kPowers[] = {1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4,
                                         1e-3,  1e-2,  1e-1,  1.0,  1e1,  1e2,  1e3,  1e4};
    const int power = exponent - decimals;
    if (power >= -12 && power <= 4)
        return kPowers[power + 12];
    return std::pow(10.0, power);
}

QVector<QStringRef> splitWords(const QString& text)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Tabs and line breaks separate as well as spaces; split again only when present.
    QVector<QStringRef> words;
    for (const QStringRef& part : parts) {
        int from = 0;
        for (int i = 0; i <= part.size(); ++i) {
            if (i == part.size() || part.at(i).isSpace()) {
                if (i > from)
                    words.push_back(part.mid(from, i - from));
                from = i + 1;
            }
        }
    }
    return words;
}

} // namespace trel::geo
