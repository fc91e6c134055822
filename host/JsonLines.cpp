#include "JsonLines.h"

#include <QJsonDocument>
#include <cstdio>

namespace trelhost {

void JsonLines::Write(const QJsonObject& object) {
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Readers follow the replay as it happens.
    std::fflush(stdout);
}

}  // namespace trelhost
