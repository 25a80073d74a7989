// The VPN test server fixture against a plain OpenVPN client process: the outputs the
// tunnel tests rely on are real, not assumed.

#include "fixtures/vpnserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QByteArray completed = "Initialization Sequence Completed";
const QByteArray authFailed = "AUTH: Received control message: AUTH_FAILED";
// Printed each time a try meets the closed port.
const QByteArray refused = "Connection refused";

// One real OpenVPN client; stdout and stderr are kept apart, since the product reads
// stdout only.
class Client {
public:
    Client(const QString& dir, const QString& config, const QString& credentials) {
        const QString configPath = dir + QStringLiteral("/client.ovpn");
        const QString credentialsPath = dir + QStringLiteral("/credentials");
        write(configPath, config.toUtf8());
        write(credentialsPath, credentials.toUtf8());
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            out += process.readAllStandardOutput();
            if (completedAfterMs < 0 && out.contains(completed))
                completedAfterMs = clock.elapsed();
        });
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { err += process.readAllStandardError(); });
        // A client of a test killed mid-way must not retry for ever.
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        clock.start();
        process.start(VpnTestServer::openvpnProgram(),
                      {QStringLiteral("--config"), configPath, QStringLiteral("--auth-user-pass"),
                       credentialsPath});
    }
    ~Client() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool finished() const { return process.state() == QProcess::NotRunning; }

    QProcess process;
    QByteArray out;
    QByteArray err;
    QElapsedTimer clock;
    qint64 completedAfterMs = -1; // when the completion line arrived, not when we looked

private:
    static void write(const QString& path, const QByteArray& data) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(data);
    }
};

} // namespace

class TestVpnServerNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer server;

    QString credentials(const QString& password) const {
        // The form the product writes: user, newline, password, no newline at the end.
        return server.user() + QLatin1Char('\n') + password;
    }

private slots:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY(dir.isValid());
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
        qInfo("server ready in %lld ms (certificates made at this start)", clock.elapsed());
    }

    void rightPasswordCompletes() {
        Client client(dir.path(), server.clientConfig(), credentials(server.password()));
        QTRY_VERIFY_WITH_TIMEOUT(client.out.contains(completed) || client.finished(), 10000);
        QVERIFY2(client.out.contains(completed), client.out.constData());
        qInfo("client connected in %lld ms", client.completedAfterMs);
        QVERIFY(!client.finished());
        QCOMPARE(server.authAttempts().last(), server.user() + QStringLiteral(" accepted"));

        client.process.kill(); // SIGKILL
        QTRY_VERIFY_WITH_TIMEOUT(client.finished(), 5000);
        QCOMPARE(client.process.exitStatus(), QProcess::CrashExit);
    }

    void wrongPasswordIsRefusedAndExitsZero() {
        Client client(dir.path(), server.clientConfig(), credentials(QStringLiteral("wrong")));
        qint64 exitedAfterMs = -1;
        QObject::connect(&client.process, &QProcess::finished,
                         [&] { exitedAfterMs = client.clock.elapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(client.finished(), 10000);
        QVERIFY2(client.out.contains(authFailed), client.out.constData());
        QVERIFY(!client.out.contains(completed));
        QCOMPARE(client.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.process.exitCode(), 0);
        QCOMPARE(server.authAttempts().last(), server.user() + QStringLiteral(" refused"));
        qInfo("refused and exited in %lld ms", exitedAfterMs);
    }

    void unreachableServerNeverCompletesNorExits() {
        Client client(dir.path(), server.unreachableClientConfig(), credentials(server.password()));
        // Refused, and it tried again: it neither gave up nor got anywhere.
        QTRY_VERIFY_WITH_TIMEOUT(client.out.count(refused) >= 2 || client.finished(), 10000);
        QVERIFY2(!client.finished(), client.out.constData());
        QVERIFY(!client.out.contains(completed));

        client.process.kill();
        QTRY_VERIFY_WITH_TIMEOUT(client.finished(), 5000);
        QCOMPARE(client.process.exitStatus(), QProcess::CrashExit);
    }

    void serverStillServesAfterwards() {
        QVERIFY(server.isRunning());
        Client client(dir.path(), server.clientConfig(), credentials(server.password()));
        QTRY_VERIFY_WITH_TIMEOUT(client.out.contains(completed), 10000);
    }

    void stopEndsTheServer() {
        const qint64 pid = server.processId();
        QVERIFY(pid > 0);
        server.stop();
        QVERIFY(!server.isRunning());
        QVERIFY(!QFile::exists(QStringLiteral("/proc/%1/comm").arg(pid)));
    }

    void restartKeepsThePort() {
        const quint16 port = server.port();
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
        QCOMPARE(server.port(), port);
        Client client(dir.path(), server.clientConfig(), credentials(server.password()));
        QTRY_VERIFY_WITH_TIMEOUT(client.out.contains(completed), 10000);
    }
};

QTEST_GUILESS_MAIN(TestVpnServerNetns)
#include "test_vpnserver_netns.moc"
