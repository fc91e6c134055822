#pragma once
/// How typed input of a property row is checked: a number range (with decimals for floating
/// rows) and, for text rows, a pattern the whole text must match.
#include <QRegularExpression>
#include <QString>

class QValidator;
class QObject;

namespace trel {

class ItemValidateOption {
public:
    ItemValidateOption() = default;
    /// Numbers from `minimum` to `maximum`; `decimals` digits after the point for floating rows.
    ItemValidateOption(double minimum, double maximum, int decimals = 3);
    /// Text that matches `pattern` as a whole.
    explicit ItemValidateOption(const QString& pattern);
    virtual ~ItemValidateOption() = default;

    bool HasRange() const { return m_hasRange; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    int GetDecimals() const { return m_decimals; }
    QString GetPattern() const { return m_pattern; }
    /// Whether a typed text passes: a number inside the range, and the pattern when there is one.
    bool IsAcceptable(const QString& text) const;
    /// A validator for a line edit that enforces the option; the caller (or `parent`) owns it.
    QValidator* CreateValidator(QObject* parent) const;

private:
    bool m_hasRange = false;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    int m_decimals = 3;
    QString m_pattern;
};

}  // namespace trel
