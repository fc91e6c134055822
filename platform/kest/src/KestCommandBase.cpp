/*
 * Enables a command that needs no document at all times, and others only with a current document.
 */
#include "kest/KestCommandBase.h"

#include "vorm/Ui.h"

namespace kest {

bool KestCommandBase::IsEnabled() const {
    return !m_needsDocument || vorm::UiDocumentViewUtils::GetCurrentDocument() != nullptr;
}

}  // namespace kest
