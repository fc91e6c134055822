#pragma once

#include <QString>
#include <QVector>

namespace trel::geo {

/// The unit of the last digit a number was written with: "12.340" gives 0.001,
/// "1.5E+02" gives 10, "7" gives 1. What a file's rounding can hide is judged by it.
double writtenStep(const QStringRef& text);

/// The words of a text separated by any white space.
QVector<QStringRef> splitWords(const QString& text);

} // namespace trel::geo
