#pragma once
#include "vorm/Command.h"

namespace kest {

/// The interaction layer's command base. With `needsDocument`, the command is enabled only
/// while a document is open.
class KestCommandBase : public vorm::CommandBase {
public:
    KestCommandBase(const std::wstring& id, bool needsDocument) : vorm::CommandBase(id), m_needsDocument(needsDocument) {}
    ~KestCommandBase() override = default;
    bool IsEnabled() const override;
    bool IsVisible() const override { return true; }
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters&) override { return nullptr; }
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    bool ShouldClearSelectionBeforeExecution() const override { return true; }

private:
    bool m_needsDocument;
};

}  // namespace kest
