#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "TrelBaseInteractionExport.h"

class QLineEdit;

namespace trel {

/// Watches a number field with a validator: a typed character the validator cannot take is
/// refused with "不能输入 X" on the prompt line rather than dropped without a word, and the
/// text stays as it was. The next edit brings back the prompt the refusal replaced.
class TREL_BASE_INTERACTION_EXPORT RefusedKeyFilter : public QObject {
public:
    using SetPrompt = std::function<void(const std::wstring&)>;
    using GetPrompt = std::function<std::wstring()>;

    RefusedKeyFilter(QLineEdit* field, SetPrompt setPrompt, GetPrompt getPrompt);
    ~RefusedKeyFilter() override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Whether the field's validator would take `typed` where it goes (over the selection).
    bool Takes(const QString& typed) const;

    QPointer<QLineEdit> m_field;
    SetPrompt m_setPrompt;
    GetPrompt m_getPrompt;
    bool m_refused = false;
    std::wstring m_prompt;
};

}  // namespace trel
