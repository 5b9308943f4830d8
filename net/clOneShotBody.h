#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request that must reach the server once: it can be read
// from start to end a single time. Qt's HTTP layer re-posts a request whose
// connection closed before the answer began only after it rewound the body,
// so with this body such a close fails the request instead.
class clOneShotBody : public QIODevice
{
    Q_OBJECT

public:
    explicit clOneShotBody(const QByteArray &data, QObject *parent = nullptr);

    bool isSequential() const override;
    bool reset() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    const QByteArray m_Data;
    qint64 m_Read = 0;
};
