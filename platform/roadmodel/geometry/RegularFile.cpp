/*
 * Opens a path for reading and yields either an open QFile or false with a message that starts
 * with the path. Resource paths go straight to QFile; others pass stat, open and fstat in that
 * order, and the descriptor is then handed to the QFile. The helpers fill the message and return
 * false, so a failing step can return their result directly.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trel::geo {
namespace {

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

bool Refuse(const QString& path, mode_t mode, QString& error)
{
    error = QStringLiteral("%1: is %2, not a regular file").arg(path, KindOf(mode));
    return false;
}

bool CannotOpen(const QString& path, int code, QString& error)
{
    error = QStringLiteral("%1: cannot open: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

} // namespace

bool OpenRegularFile(QFile& file, const QString& path, QString& error)
{
    // Resources live in the program's memory: nothing there can block.
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"))) {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before opening: opening some devices already does something.
    if (::stat(name.constData(), &st) != 0)
        return CannotOpen(path, errno, error);
    if (!S_ISREG(st.st_mode))
        return Refuse(path, st.st_mode, error);
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // look at it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return CannotOpen(path, errno, error);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Saved first because close may overwrite errno. If fstat itself failed, st still holds
        // the regular mode from stat, so the code is reported; otherwise the new mode is.
        const int code = errno;
        ::close(fd);
        return S_ISREG(st.st_mode) ? CannotOpen(path, code, error) : Refuse(path, st.st_mode, error);
    }
    // The flag was needed only for opening; if it cannot be read, the file is still used.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the QFile owns fd and closes it; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace trel::geo
