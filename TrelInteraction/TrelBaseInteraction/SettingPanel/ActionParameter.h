#pragma once
#include <memory>
#include <string>

#include "TrelBaseInteractionExport.h"
#include "vorm/Parameter.h"

namespace trel {

class ItemButtonOption;
class ItemValidateOption;

/// One setting of an action as a row of the setting panel: a platform parameter (not owned)
/// with an optional display name, lock state, visibility and the row's button and input options.
class TREL_BASE_INTERACTION_EXPORT ActionParameter {
public:
    ActionParameter();
    explicit ActionParameter(vorm::IParameter* parameter);
    virtual ~ActionParameter();
    ActionParameter(const ActionParameter&) = delete;
    ActionParameter& operator=(const ActionParameter&) = delete;

    // Virtual operations are declared in their slot order.
    void SetCanLock(bool canLock);
    virtual bool CanLock() const;
    void SetLock(bool lock);
    virtual bool IsLock() const;
    void SetDragParam(bool drag);
    virtual bool IsDragParam() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetName(const std::wstring& name);
    /// The own name when set, otherwise the platform parameter's.
    virtual std::wstring GetName();

    /// Takes ownership; the previous option is destroyed.
    void SetButtonOption(ItemButtonOption* option);
    virtual ItemButtonOption* GetButtonOptions();
    virtual const ItemButtonOption* GetButtonOptions() const;
    /// A pick button with the mouse icon: 1 when made, 0 when an option existed already.
    virtual int CreateButtonOption();
    void SetValidateOption(std::unique_ptr<ItemValidateOption> option);
    void SetValidateOption(ItemValidateOption* option);
    virtual const ItemValidateOption* GetValidateOption() const;

    vorm::IParameter* getParameter();
    /// Replaces the reference; nothing is destroyed.
    void setParameter(vorm::IParameter* parameter);
    operator vorm::IParameter*();
    operator const vorm::IParameter*() const;

    /// A new action parameter on a new platform parameter, which it refers to but does not own.
    static ActionParameter* CreateParameter(vorm::IDocument* document, vorm::ParameterStorageType storage,
                                            const vorm::ParameterAttributes& attributes, const vorm::UniIdentity& uid,
                                            vorm::ParameterProcessType process);

protected:
    /// Replaces the button option with a single pick button.
    void MakeMouseButtonOption();

private:
    vorm::IParameter* m_pParameter = nullptr;
    std::wstring m_name;
    bool m_bCanLock = false;
    bool m_bLock = false;
    bool m_bDragParam = false;
    bool m_bVisible = true;
    std::unique_ptr<ItemButtonOption> m_pButtonOption;
    std::unique_ptr<ItemValidateOption> m_pValidateOption;
};

}  // namespace trel
