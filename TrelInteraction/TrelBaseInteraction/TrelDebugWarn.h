#pragma once
/// Check-and-warn for the library's code: one debug-message report with this file, line,
/// the qualified function name and the message; author and date are the library's.
#include "vorm/Services.h"

#define TREL_DEBUG_WARN(functionName, message)                                                         \
    vorm::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(__FILE__, __LINE__, functionName, message, \
                                                               L"TrelBaseInteraction", L"2024-05-20")
