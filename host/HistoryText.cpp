/*
 * Turns the values a finished command left in its output into one line for the history. Result
 * puts road, axis, stake range, stake and picked elements first, in that fixed order, then goes
 * through the remaining values and words the keys it knows. The helpers above it turn raw text
 * into readable text and fall back to the text they were given when it does not parse or resolve.
 * A value shown in the first part must also be listed in the set of done keys, or it appears
 * twice.
 */
#include "HistoryText.h"

#include <QCoreApplication>
#include <QStringList>
#include <set>

#include "CommandCenter.h"
#include "vorm/CategoryNames.h"
#include "vorm/Command.h"
#include "vorm/Document.h"

#if __has_include("trel/AxisAdapter.h")
#include "trel/AxisAdapter.h"
// Defined only where the axis adapter header can be found; without it Stake prints plain numbers.
#define TRELHOST_HISTORY_STAKES 1
#endif

namespace trelhost {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("trelhost::HistoryText", text); }

// Shown as they are worth nothing to a designer: ids, signal lists, flags said otherwise.
const std::set<QString>& Hidden() {
    // A key listed here is only kept out of the line: "cancelled" is still read by Result to
    // choose the wording.
    static const std::set<QString> keys{QStringLiteral("cancelled"), QStringLiteral("signals"), QStringLiteral("roadId"),
                                        QStringLiteral("axisId"),    QStringLiteral("count"),   QStringLiteral("mark")};
    return keys;
}

// A missing key and a blank value both come back empty, so callers test only isEmpty().
QString Value(const vorm::ActionOutput& output, const char* key) {
    auto it = output.Values.find(QString::fromLatin1(key).toStdWString());
    return it == output.Values.end() ? QString() : QString::fromStdWString(it->second).trimmed();
}

QString Number(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    // "12.5" becomes "12.500", while text that is no number, such as "auto", passes unchanged.
    return ok ? QString::number(v, 'f', 3) : text;
}

// A stake as the axis prints it ("K0+250.000", station equations applied), else the number.
QString Stake(const QString& axisName, const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return text;
#ifdef TRELHOST_HISTORY_STAKES
    // Axes are matched by name, so the first of two with the same name formats the stake. With no
    // manager or no match, control falls through to the plain number: "250" gives "250.000".
    if (trel::AxisAdapterManager* axes = trel::AxisAdapterManager::GetInstance())
        for (int i = 0; i < axes->Count(); ++i)
            if (QString::fromStdWString(axes->Item(i)->GetName()) == axisName)
                return QString::fromStdWString(axes->Item(i)->GetRealStakeDimStr(v, L"", nullptr, true));
#else
    (void)axisName;
#endif
    return QString::number(v, 'f', 3);
}

// "ID:Category, ID/CURVE:Category" as the designer names them: category and element name.
QString Picked(const QString& text, const vorm::IDocument* document) {
    constexpr int kShown = 5;
    QStringList names;
    // For "12:Road, 15/3:Axis" the first item has id 12 and no curve; the second has ref "15/3",
    // so id 15 and curve "3". With seven items, five are named and the line ends in "2 more".
    const QStringList items = text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (names.size() == kShown) break;
        const QString ref = item.section(QLatin1Char(':'), 0, 0);
        const QString curve = ref.section(QLatin1Char('/'), 1, 1);
        bool ok = false;
        const qint64 id = ref.section(QLatin1Char('/'), 0, 0).toLongLong(&ok);
        // Null when the id does not parse, there is no document or the element is gone, for
        // instance deleted by the command itself; the category text in the item then serves as the
        // name.
        const vorm::IElement* e = ok && document ? document->GetElement(vorm::ElementId(id)) : nullptr;
        QString name;
        if (e) {
            name = QString::fromStdWString(vorm::CategoryNames::OfElement(e));
            const QString own = QString::fromStdWString(e->GetBasicInformation()->GetName());
            if (!own.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + own;
        }
        if (name.isEmpty()) name = item.section(QLatin1Char(':'), 1);
        if (!curve.isEmpty()) name = Tr("%1, curve %2").arg(name, curve);
        names << name;
    }
    // Calls translate directly because Tr takes no count, and %n needs one to pick the plural
    // form.
    if (items.size() > names.size()) names << QCoreApplication::translate("trelhost::HistoryText", "%n more", nullptr, items.size() - names.size());
    return names.join(QStringLiteral("; "));
}

}  // namespace

QString HistoryText::Result(const QString& id, const vorm::ICommand* command, const vorm::ActionOutput& output,
                            const vorm::IDocument* document) {
    const QString name = command ? CommandCenter::DisplayName(*command) : id;
    // Either sign is enough: an action can finish as Successful and still carry "cancelled" set to
    // "true".
    const bool cancelled =
        output.FinishStatus != vorm::ActionFinishStatus::Successful || Value(output, "cancelled") == QLatin1String("true");
    QStringList parts;
    const QString road = Value(output, "road"), axis = Value(output, "axis");
    if (!road.isEmpty()) parts << road;
    // An axis named like its road is left out, so the same name does not stand twice in the line.
    if (!axis.isEmpty() && axis != road) parts << Tr("axis %1").arg(axis);
    const QString start = Value(output, "start"), end = Value(output, "end");
    if (!start.isEmpty() && !end.isEmpty()) parts << Tr("%1 to %2").arg(Stake(axis, start), Stake(axis, end));
    else if (!start.isEmpty()) parts << Tr("from %1").arg(Stake(axis, start));
    const QString stake = Value(output, "stake");
    if (!stake.isEmpty()) parts << Stake(axis, stake);
    const QString picked = Value(output, "picked");
    if (!picked.isEmpty()) parts << Picked(picked, document);
    for (const auto& kv : output.Values) {
        const QString key = QString::fromStdWString(kv.first), value = QString::fromStdWString(kv.second).trimmed();
        static const std::set<QString> done{QStringLiteral("road"), QStringLiteral("axis"), QStringLiteral("start"),
                                            QStringLiteral("end"),  QStringLiteral("stake"), QStringLiteral("picked")};
        // Skips what is blank, hidden or already placed above; a key that is neither known below
        // nor skipped here is printed as "key value".
        if (value.isEmpty() || Hidden().count(key) || done.count(key)) continue;
        if (key == QLatin1String("length")) parts << Tr("length %1 m").arg(Number(value));
        else if (key == QLatin1String("offset")) parts << Tr("offset %1 m").arg(Number(value));
        else if (key == QLatin1String("side")) parts << (value == QLatin1String("left") ? Tr("left") : value == QLatin1String("right") ? Tr("right") : value);
        else if (key == QLatin1String("point")) {
            // The point is given only when nothing was picked; otherwise the picked elements
            // already say where.
            if (picked.isEmpty()) parts << Tr("at %1").arg(value);
        } else if (key == QLatin1String("value")) parts << Number(value);
        else if (key == QLatin1String("width")) parts << Tr("width %1").arg(value);
        else if (key == QLatin1String("locked")) parts << Tr("locked: %1").arg(value);
        else if (key == QLatin1String("ticks")) parts << (value == QLatin1String("true") ? Tr("with stake ticks") : Tr("no stake ticks"));
        else parts << QStringLiteral("%1 %2").arg(key, value);
    }
    // Values gathered before a cancel are kept in brackets, as in "Name: cancelled (Road A,
    // left)"; with none, the brackets go too.
    if (cancelled) return parts.isEmpty() ? Tr("%1: cancelled").arg(name) : Tr("%1: cancelled (%2)").arg(name, parts.join(QStringLiteral(", ")));
    return parts.isEmpty() ? Tr("%1: done").arg(name) : QStringLiteral("%1: %2").arg(name, parts.join(QStringLiteral(", ")));
}

}  // namespace trelhost
