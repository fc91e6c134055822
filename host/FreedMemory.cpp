#include "FreedMemory.h"

#include <QThreadPool>
#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace trelhost {

void ReturnFreedMemory() {
#ifdef __GLIBC__
    // A trim takes a few milliseconds (up to 16 measured): off the user-interface thread, and
    // one at a time, since a second one at once would find nothing more.
    static std::atomic<bool> running{false};
    if (running.exchange(true)) return;
    QThreadPool::globalInstance()->start([] {
        malloc_trim(0);
        running = false;
    });
#endif
}

}  // namespace trelhost
