// What a user sees when the real server goes away (and comes back, or does not), and when
// it never answers at all: a real OpenVPN client against the fixture's real server,
// inside the private network namespace (ctest runs this suite through run-netns.sh).

#include "core/tunnel/connectionlog.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/realtunnelclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/vpnserver.h"
#include "ui/screens/connectionscreen.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using realtunnel::openvpnRuns;
using realtunnel::orderlyEnd;
using testhelpers::connectButton;
using testhelpers::connectedTimeText;
using Phase = Tunnel::Phase;

namespace {

const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");

// Every file under the folders, read whole; for proving the log was never written.
QStringList filesContaining(const QStringList& folders, const QByteArray& text) {
    QStringList found;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.size() < 4 * 1024 * 1024 && f.open(QIODevice::ReadOnly) &&
                f.readAll().contains(text))
                found << f.fileName();
        }
    }
    return found;
}

} // namespace

class TestReconnectNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer server;

private Q_SLOTS:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
    }
    // No OpenVPN of a test outlives it, and the server runs for the next one.
    void cleanup() {
        if (!server.isRunning())
            QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
        QTRY_VERIFY(realtunnel::openvpnProcessesBut({server.processId()}).isEmpty());
    }

    // The server stops answering: OpenVPN restarts by itself, the screen says
    // Reconnecting and the counter waits. The server returns: Connected, and the counter
    // goes on from where it waited.
    void serverGoneAndBack() {
        RealTunnelClient c(server.clientConfig(), server.password());
        ConnectionScreen* s = c.connect();
        QVERIFY2(s, qPrintable(server.serverLog()));
        QTRY_VERIFY(c.tunnel().connectedTime() >= 3);
        const qint64 pid = c.tunnel().processId();

        server.stop();
        // The server pushes keepalive 1 5: the client gives up on it after five quiet
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(s->statusText(), QStringLiteral("Reconnecting..."), 20000);
        QCOMPARE(c.tunnel().phase(), Phase::Reconnecting);
        QVERIFY(!c.tunnel().counting());
        const qint64 waited = c.tunnel().connectedTime();
        QVERIFY(waited >= 3);
        QCOMPARE(c.store->get(Keys::isconnected), 1);
        QCOMPARE(c.tunnel().processId(), pid); // the same OpenVPN, restarting itself

        // The time the tunnel shows at the moment it is back.
        std::optional<qint64> timeWhenBack;
        QObject::connect(&c.tunnel(), &Tunnel::changed, &c.tunnel(), [&] {
            if (!timeWhenBack && c.tunnel().phase() == Phase::Connected)
                timeWhenBack = c.tunnel().connectedTime();
        });
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(s->statusText(), QStringLiteral("Tap to Disconnect"), 30000);
        QCOMPARE(timeWhenBack, std::optional<qint64>(waited));
        QVERIFY(c.tunnel().counting());
        QTRY_VERIFY(c.tunnel().connectedTime() > waited);
        QCOMPARE(c.tunnel().processId(), pid);
        QVERIFY(c.t->notices.contains(QStringLiteral("Reconnecting...")));
        QTRY_COMPARE(c.t->notices.last(), QStringLiteral("Connected to VPN."));
        QVERIFY(!c.t->notices.contains(failedNotice));

        // What OpenVPN said is in the connection log, in memory only.
        const QStringList lines = c.logLines();
        QVERIFY(lines.filter(QStringLiteral("Initialization Sequence Completed")).size() >= 2);
        QVERIFY(!lines.filter(QStringLiteral("restarting")).isEmpty());
        QVERIFY(lines.filter(server.password()).isEmpty());
        const QStringList folders{
            QFileInfo(c.t->settingsFile()).absolutePath(), c.t->ctx.tempDir,
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation)};
        const QStringList written = filesContaining(folders, "Initialization Sequence Completed");
        QVERIFY2(written.isEmpty(), qPrintable(written.join(", ")));
    }

    // The server stays away: a reconnect that has not succeeded within connectAttempt
    // fails like an attempt, and OpenVPN is ended.
    void serverGoneForGood() {
        RealTunnelClient c(server.clientConfig(), server.password(),
                           [](AppContext& ctx) { ctx.timings.connectAttemptMs = 4000; });
        ConnectionScreen* s = c.connect();
        QVERIFY2(s, qPrintable(server.serverLog()));
        const qint64 pid = c.tunnel().processId();
        server.stop();
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Reconnecting, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Disconnected, 20000);
        QVERIFY(!openvpnRuns(pid));
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));
        QTRY_COMPARE(c.t->notices.last(), failedNotice);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QVERIFY(!c.store->contains(Keys::isconnected));
        QVERIFY(!c.store->contains(Keys::tunnelprocessid));
    }

    // A server that never answers: the attempt ends after connectAttempt with the failure
    // notice, and its OpenVPN is ended in order.
    void unreachableAttemptEnds() {
        RealTunnelClient c(server.unreachableClientConfig(), server.password(),
                           [](AppContext& ctx) { ctx.timings.connectAttemptMs = 2500; });
        ConnectionScreen* s = c.tapConnect();
        QVERIFY(s);
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QTRY_VERIFY(!c.launched.isEmpty());
        const qint64 pid = c.launched.first();
        QTRY_COMPARE_WITH_TIMEOUT(s->statusText(), QStringLiteral("Tap to Connect"), 15000);
        QCOMPARE(c.t->notices.last(), failedNotice);
        QVERIFY(!c.store->contains(Keys::isconnected));
        QTRY_VERIFY(!openvpnRuns(pid));
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));
    }
};

QTEST_MAIN(TestReconnectNetns)
#include "test_reconnect_netns.moc"
