#pragma once
#include <QString>
#include <QWidget>
#include <memory>

#include "TrelBaseInteractionExport.h"

/// A frameless form beside the cursor with a tip and up to two number fields; Enter and Escape go on to its view.
class TREL_BASE_INTERACTION_EXPORT InteractiveForm : public QWidget {
    Q_OBJECT
public:
    enum EInputMode { TipOnly = 0, OneValue = 1, TwoValues = 2 };

    explicit InteractiveForm(QWidget* parent = nullptr);
    ~InteractiveForm() override;

    /// Takes effect at the next SetTipMsg.
    void SetMode(EInputMode mode);
    EInputMode GetMode();
    /// Shows the tip and lays the form out for the current mode.
    void SetTipMsg(const QString& tip);
    /// Writes the first field with two decimals.
    void SetValue(double value);
    /// The first field's number, unchecked against the range; false (and 0) when it is empty,
    /// beyond the range of a double, or neither a number nor the start of one ("-" reads as 0).
    bool GetValue(double& value);
    void SetValue2Enable(bool enable);
    /// The range and precision only restrict typing into the first field.
    void SetRange(double minimum, double maximum);
    void SetPrecision(double precision);

private:
    struct Widgets;

    void UpdataFrom();
    void InitForm();
    void InstallValidator();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Widgets> m_pUi;
    EInputMode m_eMode = OneValue;
    QString m_strTip;
    double m_dMin = -3.4e38;
    double m_dMax = 3.4e38;
    double m_dPrecision = 2.0;
};
