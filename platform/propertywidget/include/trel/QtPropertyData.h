#pragma once
/// What a property row is besides its value: read-only, lockable and locked, extra data (the
/// entry texts of an enumeration row), its buttons and its input check. The widget copies what
/// the options describe when the row is added; the options stay with the caller.
#include <QVariant>

namespace trel {

class ItemButtonOption;
class ItemValidateOption;

class QtPropertyData {
public:
    QtPropertyData() = default;
    QtPropertyData(bool disabled, bool canLock, bool locked, const QVariant& extra = QVariant(),
                   ItemButtonOption* buttons = nullptr, const ItemValidateOption* validate = nullptr)
        : m_disabled(disabled), m_canLock(canLock), m_locked(locked), m_extra(extra), m_buttons(buttons), m_validate(validate) {}

    bool IsDisabled() const { return m_disabled; }
    bool CanLock() const { return m_canLock; }
    bool IsLocked() const { return m_locked; }
    const QVariant& GetExtraValue() const { return m_extra; }
    ItemButtonOption* GetButtonOption() const { return m_buttons; }
    const ItemValidateOption* GetValidateOption() const { return m_validate; }
    void SetExtraValue(const QVariant& extra) { m_extra = extra; }

private:
    bool m_disabled = false;
    bool m_canLock = false;
    bool m_locked = false;
    QVariant m_extra;
    ItemButtonOption* m_buttons = nullptr;
    const ItemValidateOption* m_validate = nullptr;
};

}  // namespace trel
