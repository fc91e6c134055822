#include "StakeText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trel::geo {

QString StakeText::format(double stake, int precision)
{
    if (!std::isfinite(stake))
        return {};
    precision = std::clamp(precision, 0, 6);
    const double scale = std::pow(10.0, precision);
    // Whole units of the last digit; the nudge lets 1.0005 round up although its
    // binary value lies a hair below.
    const double scaled = std::fabs(stake) * scale;
    if (scaled > 9e15)
        return {};
    const long long units = std::llround(scaled + scaled * 1e-15);
    const long long perKm = 1000LL * static_cast<long long>(scale);
    const long long km = units / perKm;
    const long long rest = units % perKm;
    const long long metres = rest / static_cast<long long>(scale);
    const long long fraction = rest % static_cast<long long>(scale);
    // Formatted in place: this runs on every cursor move over an axis.
    char buffer[64];
    const int n = precision > 0
                      ? std::snprintf(buffer, sizeof buffer, "%sK%lld+%03lld.%0*lld", units == 0 || stake >= 0.0 ? "" : "-",
                                      km, metres, precision, fraction)
                      : std::snprintf(buffer, sizeof buffer, "%sK%lld+%03lld", units == 0 || stake >= 0.0 ? "" : "-",
                                      km, metres);
    return QString::fromLatin1(buffer, std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1));
}

bool StakeText::parse(const QString& text, double& stake)
{
    static const QRegularExpression kmForm(
        QStringLiteral(R"(^\s*([+-]?)[Kk](\d+)\+(\d+(?:\.\d*)?)\s*$)"));
    const QRegularExpressionMatch m = kmForm.match(text);
    if (m.hasMatch()) {
        const double metres = m.captured(3).toDouble();
        if (metres >= 1000.0)
            return false;
        const double value = m.captured(2).toDouble() * 1000.0 + metres;
        stake = m.captured(1) == QLatin1String("-") ? -value : value;
        return std::isfinite(stake);
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    stake = value;
    return true;
}

} // namespace trel::geo
