/*
 * Reads a typed stake, either a plain number or a station such as K1+200.5, and words the reasons
 * for refusing one. Read tries the number first, then ReadStation, and maps a station to the
 * axis's own stake; its Result goes to Why for the message. IsBeginning judges text that is still
 * being typed, and WhyOffAxis words a range refusal.
 */
#include "trel/TypedStake.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>

#include "kest/FloatingInputField.h"
#include "trel/AxisDbObject.h"
#include "vorm/Services.h"

namespace trel {
namespace {

QString Tr(const char* text) {
    return vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QString::fromUtf8(text));
}

}  // namespace

bool TypedStake::ReadStation(const std::wstring& text, double& station, bool* metresTooLarge) {
    if (metresTooLarge) *metresTooLarge = false;
    // Sign, an optional K, kilometres, '+', metres; blanks around each part.
    static const QRegularExpression form(QStringLiteral(R"(^\s*([+-]?)\s*[Kk]?\s*(\d+)\s*\+\s*(\d+(?:\.\d*)?)\s*$)"));
    const QRegularExpressionMatch m = form.match(QString::fromStdWString(text));
    if (!m.hasMatch()) return false;
    const double metres = m.captured(3).toDouble();
    // Metres must stay below one kilometre: K1+999.9 reads as 1999.9, while K1+1000 is refused
    // with its own reason.
    if (metres >= 1000.0) {
        if (metresTooLarge) *metresTooLarge = true;
        return false;
    }
    const double value = m.captured(2).toDouble() * 1000.0 + metres;
    // A very long run of kilometre digits can overflow to infinity.
    if (!std::isfinite(value)) return false;
    // The sign covers the whole station, so -K1+200.5 gives -1200.5, not -799.5.
    station = m.captured(1) == QLatin1String("-") ? -value : value;
    return true;
}

bool TypedStake::IsBeginning(const std::wstring& text) {
    // Each part is optional, so empty text, "K" and "K1+" pass. Metres are not limited here:
    // "K1+1200" passes and is refused by Read.
    static const QRegularExpression start(QStringLiteral(R"(^\s*[+-]?\s*[Kk]?\s*\d*\s*(\+\s*\d*(\.\d*)?)?\s*$)"));
    // A plain number on its way to its exponent: "1.5e", "2e-".
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?\d*\.?\d*([eE][+-]?\d*)?\s*$)"));
    const QString t = QString::fromStdWString(text);
    return start.match(t).hasMatch() || number.match(t).hasMatch();
}

TypedStake::Result TypedStake::Read(const std::wstring& text, const AxisDbObject* axis, double& stake) {
    // A plain number is taken as the axis's own stake, with no equation lookup and no range check
    // here.
    if (kest::FloatingInputField::ReadNumber(text, stake)) return Result::Stake;
    double station = 0.0;
    bool tooLarge = false;
    if (!ReadStation(text, station, &tooLarge)) return tooLarge ? Result::MetresTooLarge : Result::NotAStake;
    if (!axis) {
        stake = station;
        return Result::Stake;
    }
    // One station may match no stake, where an equation skips it, or several, where stations
    // repeat. Only a single match is accepted.
    const std::vector<double> stakes = axis->StakesFromStation(station);
    if (stakes.empty()) return Result::InGap;
    if (stakes.size() > 1) return Result::InOverlap;
    stake = stakes.front();
    return Result::Stake;
}

std::wstring TypedStake::WhyOffAxis(const std::wstring& text, const std::wstring& first, const std::wstring& last) {
    // One arg call fills all three places in a single pass, so a "%2" typed by the user is not
    // replaced.
    return Tr("桩号 %1 超出路线范围 %2 至 %3")
        .arg(QString::fromStdWString(text).trimmed(), QString::fromStdWString(first), QString::fromStdWString(last))
        .toStdWString();
}

std::wstring TypedStake::Why(Result result, const std::wstring& text) {
    const QString t = QString::fromStdWString(text).trimmed();
    switch (result) {
    case Result::Stake: return std::wstring();
    case Result::NotAStake: return Tr("不是桩号:%1(可输入 K1+200.5 或路线桩号数值)").arg(t).toStdWString();
    case Result::MetresTooLarge: return Tr("桩号 %1 的米数应小于 1000").arg(t).toStdWString();
    case Result::InGap: return Tr("桩号 %1 落在断链跳过的区间内,路线上没有这个桩号").arg(t).toStdWString();
    case Result::InOverlap: return Tr("桩号 %1 在断链重叠段出现两次,请输入路线自身的桩号数值").arg(t).toStdWString();
    }
    return std::wstring();
}

}  // namespace trel
