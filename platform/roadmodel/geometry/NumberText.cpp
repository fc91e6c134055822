#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

double writtenStep(const QStringRef& text)
{
    const QStringRef t = text.trimmed();
    int e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    int exponent = 0;
    if (e >= 0) {
        exponent = std::clamp(t.mid(e + 1).toInt(), -300, 300);
    } else {
        e = t.size();
    }
    const int dot = t.left(e).indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : e - dot - 1;
    return std::pow(10.0, exponent - decimals);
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
