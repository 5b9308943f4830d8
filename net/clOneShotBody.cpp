#include "clOneShotBody.h"

#include <cstring>

clOneShotBody::clOneShotBody(const QByteArray &data, QObject *parent)
    : QIODevice(parent)
    , m_Data(data)
{
    open(QIODevice::ReadOnly);
}

bool clOneShotBody::isSequential() const
{
    return true;
}

bool clOneShotBody::reset()
{
    return false;
}

qint64 clOneShotBody::bytesAvailable() const
{
    return m_Data.size() - m_Read + QIODevice::bytesAvailable();
}

// -1 once everything was read: a sequential device has no other way to say
// that no more data will come.
qint64 clOneShotBody::readData(char *data, qint64 maxSize)
{
    const qint64 left = m_Data.size() - m_Read;
    if (left <= 0)
        return -1;
    const qint64 count = qMin(maxSize, left);
    std::memcpy(data, m_Data.constData() + m_Read, size_t(count));
    m_Read += count;
    return count;
}

qint64 clOneShotBody::writeData(const char *, qint64)
{
    return -1;
}
