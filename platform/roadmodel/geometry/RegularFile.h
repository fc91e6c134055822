#pragma once

#include <QFile>
#include <QString>

namespace trel::geo {

/// Opens `path` for reading only if it is a regular file (or a Qt resource). A FIFO, a device,
/// a socket or a folder is refused before anything is read from it, so a reader never waits on
/// one; the file is opened without blocking and checked again once open, so swapping it for a
/// FIFO in between is caught too. On failure `error` reads "path: what".
bool OpenRegularFile(QFile& file, const QString& path, QString& error);

} // namespace trel::geo
