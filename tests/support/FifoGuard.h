#pragma once
// A reader given a FIFO must refuse it, not wait for a writer: these run such a read under a guard,
// so a reader that waits fails its test instead of hanging the run.
#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace trel::test {

/// Makes a FIFO at `path`.
inline bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

/// Runs `work` on a thread and says whether it ended within `limit`. If it did not, the FIFO at
/// `fifo` gets writers that leave at once until it ends, so a read waiting on it sees an empty file.
template <typename F>
bool EndsWithin(std::chrono::milliseconds limit, const QString& fifo, F&& work) {
    std::future<void> done = std::async(std::launch::async, std::forward<F>(work));
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    const QByteArray name = QFile::encodeName(fifo);
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return false;
}

}  // namespace trel::test
