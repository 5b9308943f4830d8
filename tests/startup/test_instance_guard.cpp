/*
 * Tests the single-instance guard of SelvarinApplication against real local sockets. LockInstance
 * turns a name into a socket name through instanceSocketName and returns LockTaken,
 * LockHeldElsewhere or LockFailed; instanceServer is set only when the lock was taken. Every slot
 * shares the one application object made in main, so state carries over from test to test unless
 * cleanup resets it. Two tests point TMPDIR at a temporary folder, because QLocalServer places its
 * socket files in the temporary path: one plants a dead socket file there, the other makes the
 * path too long to bind.
 */
#include "SelvarinApplication.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The single-instance guard: one instance per local folder and database.
class TestInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void takesAndHoldsTheName();
    void refusesWhenAnotherInstanceListens();
    void sameNameAgainReleasesOwnLockFirst();
    void releasedLockLetsTheNextInstanceIn();
    void namesDifferPerFolderAndDatabase();
    void staleSocketOfACrashIsRemoved();
    void failureToListenIsReported();

private:
    SelvarinApplication *app() { return SelvarinApplication::instance(); }
};

void TestInstanceGuard::cleanup()
{
    // Unset first so the lock below is taken in the default temporary folder, not in a test's
    // QTemporaryDir, which has already been deleted by this time.
    qunsetenv("TMPDIR");
    // Has the application lock a name no test uses, so the next test does not begin holding one of
    // its own names; the result is not checked.
    app()->LockInstance(QStringLiteral("/cleanup/db"));
}

void TestInstanceGuard::takesAndHoldsTheName()
{
    const QString name = QStringLiteral("/home/u/.config/Selvarin/key") + QStringLiteral("velmarquist");
    // Taking the lock must leave a listening server, and a client must reach it under the derived
    // socket name within one second.
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockTaken));
    QVERIFY(app()->instanceServer && app()->instanceServer->isListening());
    QLocalSocket probe;
    probe.connectToServer(SelvarinApplication::instanceSocketName(name));
    QVERIFY(probe.waitForConnected(1000));
}

void TestInstanceGuard::refusesWhenAnotherInstanceListens()
{
    const QString name = QStringLiteral("/folder/alpha");
    QLocalServer other;
    // A server already listening under the same socket name plays the other instance; the guard
    // must refuse and create no server of its own.
    QVERIFY(other.listen(SelvarinApplication::instanceSocketName(name)));
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockHeldElsewhere));
    QVERIFY(!app()->instanceServer);
    // The running instance goes on listening, untouched.
    QVERIFY(other.isListening());
}

void TestInstanceGuard::sameNameAgainReleasesOwnLockFirst()
{
    const QString name = QStringLiteral("/folder/beta");
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockTaken));
    // Locking the name the application already holds must succeed, rather than mistaking its own
    // server for another instance.
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockTaken));
}

// A restart's new process must find the name free.
void TestInstanceGuard::releasedLockLetsTheNextInstanceIn()
{
    const QString name = QStringLiteral("/folder/restart");
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockTaken));
    // After releaseInstance the socket name is free, so a server in the next process can listen
    // under it.
    app()->releaseInstance();
    QVERIFY(!app()->instanceServer);
    QLocalServer next;
    QVERIFY(next.listen(SelvarinApplication::instanceSocketName(name)));
}

void TestInstanceGuard::namesDifferPerFolderAndDatabase()
{
    const QString a = SelvarinApplication::instanceSocketName(QStringLiteral("/f1/") + QStringLiteral("db"));
    QVERIFY(a != SelvarinApplication::instanceSocketName(QStringLiteral("/f2/db")));
    QVERIFY(a != SelvarinApplication::instanceSocketName(QStringLiteral("/f1/db2")));
    // Unix socket paths have a short limit whatever the folder's length.
    QVERIFY(SelvarinApplication::instanceSocketName(QString(300, QLatin1Char('x'))).size() < 40);

    QLocalServer other;
    QVERIFY(other.listen(SelvarinApplication::instanceSocketName(QStringLiteral("/f2/db"))));
    // A server listening for another folder's database leaves this name free.
    QCOMPARE(app()->LockInstance(QStringLiteral("/f1/db")), int(SelvarinApplication::LockTaken));
}

void TestInstanceGuard::staleSocketOfACrashIsRemoved()
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const QString name = QStringLiteral("/folder/crashed");
    // The path where QLocalServer keeps the socket file: TMPDIR, then the derived socket name.
    const QByteArray path = (tmp.path() + QLatin1Char('/') + SelvarinApplication::instanceSocketName(name)).toLocal8Bit();
    // A socket file that nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing without listen leaves that file behind with no
    // listener.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));

    // The dead file must be removed and replaced by a listening server, rather than being reported
    // as LockHeldElsewhere.
    QCOMPARE(app()->LockInstance(name), int(SelvarinApplication::LockTaken));
    QVERIFY(app()->instanceServer->isListening());
}

void TestInstanceGuard::failureToListenIsReported()
{
    // A socket folder too deep for a Unix socket path.
    QTemporaryDir tmp;
    // The temporary path plus 120 characters is longer than sun_path can hold, so listen fails.
    const QString deep = tmp.path() + QLatin1Char('/') + QString(120, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(deep));
    qputenv("TMPDIR", deep.toLocal8Bit());
    QCOMPARE(app()->LockInstance(QStringLiteral("/folder/nowhere")), int(SelvarinApplication::LockFailed));
    // A failure must carry text for the user and leave no server behind.
    QVERIFY(!app()->lockError().isEmpty());
    QVERIFY(!app()->instanceServer);
}

int main(int argc, char *argv[])
{
    // This single application object is the one that app() reaches through
    // SelvarinApplication::instance().
    SelvarinApplication app(argc, argv);
    TestInstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_instance_guard.moc"
