/*
 * Cuts each read to the room left under the cap and counts the bytes delivered.
 */
#include "CappedDevice.h"

#include <algorithm>

namespace trel::geo {

CappedDevice::CappedDevice(QIODevice& inner, qint64 cap) : m_inner(inner), m_cap(cap)
{
    open(QIODevice::ReadOnly);
}

qint64 CappedDevice::readData(char* data, qint64 max)
{
    const qint64 room = m_cap - m_read;
    if (room <= 0) {
        // One byte is taken and discarded to tell input ending exactly at the cap from longer
        // input.
        char probe = 0;
        if (m_inner.read(&probe, 1) == 1)
            m_exceeded = true;
        return -1;
    }
    const qint64 n = m_inner.read(data, std::min(max, room));
    if (n <= 0)
        return -1;
    m_read += n;
    return n;
}

} // namespace trel::geo
