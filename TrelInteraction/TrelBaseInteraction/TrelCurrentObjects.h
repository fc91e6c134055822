#pragma once
/// The current UI document and view as the command and action bases reach them: both need
/// a main window, and say so under the caller's name and source location when there is none.
#include "vorm/Ui.h"

namespace trel {
namespace detail {

vorm::IUiDocument* CurrentUiDocument(const char* file, int line, const char* callerName);
vorm::IUiView* CurrentUiView(const char* file, int line, const char* callerName);

}  // namespace detail
}  // namespace trel
