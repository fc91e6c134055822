#pragma once

#include <QString>

namespace trel::geo {

/// Something a file reader accepted, mended or left out, for the user to hear:
/// what, in which file, at which line (0 when no line applies).
struct LoadWarning
{
    QString message;
    QString file;
    qint64 line = 0;
};

} // namespace trel::geo
