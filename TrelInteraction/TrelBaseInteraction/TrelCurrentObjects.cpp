/*
 * Both lookups test for a main window first. Without one they report at the caller's file, line
 * and name and return null, so the view manager is asked only once a window exists.
 */
#include "TrelCurrentObjects.h"

#include "TrelDebugWarn.h"

namespace trel {
namespace detail {

vorm::IUiDocument* CurrentUiDocument(const char* file, int line, const char* callerName) {
    if (!vorm::IMainWindow::GetMainWindow()) {
        TREL_DEBUG_WARN_AT(file, line, callerName, L"主窗口不能为空!");
        return nullptr;
    }
    return vorm::IUiDocumentViewManager::Get()->GetCurrentUiDocument();
}

vorm::IUiView* CurrentUiView(const char* file, int line, const char* callerName) {
    if (!vorm::IMainWindow::GetMainWindow()) {
        TREL_DEBUG_WARN_AT(file, line, callerName, L"主窗口不能为空!");
        return nullptr;
    }
    return vorm::IUiDocumentViewManager::Get()->GetCurrentUiView();
}

}  // namespace detail
}  // namespace trel
