#pragma once
/// The road model as a whole: the loaded content and its drawing styles.
#include <QString>

namespace trel {

/// Process-wide road-model state.
class RoadModel {
public:
    /// Empties the database, the axis adapters and the profiles (tests start from here).
    static void Reset();
    /// Registers how road-model categories are drawn and named; called by every load, safe to repeat.
    static void RegisterCategoryStyles();
    /// The designer's names of the categories (and of the band kinds shown under another's).
    static void RegisterCategoryNames();
};

}  // namespace trel
