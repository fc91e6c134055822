#pragma once
/// Marks what the interaction library exports; everything else stays hidden.
#include <QtCore/qglobal.h>

#if defined(TREL_BASE_INTERACTION_BUILD)
#define TREL_BASE_INTERACTION_EXPORT Q_DECL_EXPORT
#else
#define TREL_BASE_INTERACTION_EXPORT Q_DECL_IMPORT
#endif
