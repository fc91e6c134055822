/*
 * Turns an option into a verdict on finished text (IsAcceptable) or into a validator that works
 * while typing (CreateValidator). A default-made option has neither range nor pattern, so it
 * accepts any text and yields no validator.
 */
#include "trel/ItemValidateOption.h"

#include <QDoubleValidator>
#include <QRegularExpressionValidator>
#include <cmath>

namespace trel {

// The bounds may come in either order: 10 and 0 become 0 to 10.
ItemValidateOption::ItemValidateOption(double minimum, double maximum, int decimals)
    : m_hasRange(true), m_minimum(std::fmin(minimum, maximum)), m_maximum(std::fmax(minimum, maximum)),
      m_decimals(decimals < 0 ? 0 : decimals) {}

ItemValidateOption::ItemValidateOption(const QString& pattern) : m_pattern(pattern) {}

bool ItemValidateOption::IsAcceptable(const QString& text) const {
    if (m_hasRange) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < m_minimum || v > m_maximum) return false;
    }
    if (!m_pattern.isEmpty()) {
        const QRegularExpression re(QRegularExpression::anchoredPattern(m_pattern));
        if (!re.isValid() || !re.match(text).hasMatch()) return false;
    }
    return true;
}

QValidator* ItemValidateOption::CreateValidator(QObject* parent) const {
    if (m_hasRange) {
        auto* v = new QDoubleValidator(m_minimum, m_maximum, m_decimals, parent);
        v->setNotation(QDoubleValidator::StandardNotation);
        return v;
    }
    // This validator matches the whole text by itself, so the pattern goes in unanchored.
    if (!m_pattern.isEmpty()) return new QRegularExpressionValidator(QRegularExpression(m_pattern), parent);
    return nullptr;
}

}  // namespace trel
