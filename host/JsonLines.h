#pragma once
/// Writes one compact JSON object per line to standard output.
#include <QJsonObject>

namespace trelhost {

class JsonLines {
public:
    static void Write(const QJsonObject& object);
};

}  // namespace trelhost
