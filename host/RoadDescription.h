#pragma once
/// What a road-model element is, in the designer's words: its road, band, side, stakes, axis.
#include <QString>
#include <utility>
#include <vector>

namespace vorm { class IElement; }

namespace trelhost {

class RoadDescription {
public:
    /// (property, value) rows for the Properties dock; empty for elements of no road.
    static std::vector<std::pair<QString, QString>> Rows(const vorm::IElement& element);
};

}  // namespace trelhost
