#pragma once
/// Check-and-warn for the library's code: one debug-message report with the source file,
/// line, the qualified function name and the message; author and date are the library's.
#include "vorm/Services.h"

/// Reports at a location the caller names (a helper reporting for the function that called it).
#define TREL_DEBUG_WARN_AT(file, line, functionName, message)                                     \
    vorm::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(file, line, functionName, message, \
                                                               L"TrelBaseInteraction", L"2024-05-20")

#define TREL_DEBUG_WARN(functionName, message) TREL_DEBUG_WARN_AT(__FILE__, __LINE__, functionName, message)
