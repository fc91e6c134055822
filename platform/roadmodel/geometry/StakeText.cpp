#include "StakeText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace trel::geo {

QString StakeText::format(double stake, int precision)
{
    if (!std::isfinite(stake))
        return {};
    precision = std::clamp(precision, 0, 6);
    static const double kScales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    const double scale = kScales[precision];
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
    // Written digit by digit: this runs on every cursor move over an axis, and printf's
    // formatting machinery cost more than the rest of the text.
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* at = end;
    auto digits = [&](long long v, int width) {
        do {
            *--at = static_cast<char>('0' + v % 10);
            v /= 10;
            --width;
        } while (v > 0 || width > 0);
    };
    if (precision > 0) {
        digits(fraction, precision);
        *--at = '.';
    }
    digits(metres, 3);
    *--at = '+';
    digits(km, 1);
    *--at = 'K';
    if (units != 0 && stake < 0.0)
        *--at = '-';
    return QString::fromLatin1(at, static_cast<int>(end - at));
}

bool StakeText::parse(const QString& text, double& stake)
{
    static const QRegularExpression kmForm(
        QStringLiteral(R"(^\s*([+-]?)[Kk](\d+)\+(\d+(?:\.\d*)?)\s*$)"));
    const QRegularExpressionMatch m = kmForm.match(text);
    if (m.hasMatch()) {
        const double metres = m.captured(3).toDouble();
        // Metres must stay below a full kilometre, so "K1+1000" is refused and not read as 2000.
        if (metres >= 1000.0)
            return false;
        const double value = m.captured(2).toDouble() * 1000.0 + metres;
        // The sign covers the whole value: "-K1+200" is -1200, not -800.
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
