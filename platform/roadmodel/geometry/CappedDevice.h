#pragma once

#include <QIODevice>

namespace trel::geo {

/// Passes a device through until `cap` bytes, then reads as ended and remembers
/// whether more was there: a stream reading it fails, and the caller names the cap.
class CappedDevice : public QIODevice
{
public:
    CappedDevice(QIODevice& inner, qint64 cap);
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }

protected:
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_inner;
    qint64 m_cap;
    qint64 m_read = 0;
    bool m_exceeded = false;
};

} // namespace trel::geo
