// Faults of a real tunnel, inside the private network namespace that tests/run-netns.sh
// makes: the system's OpenVPN, connected to the fixture's server, is ended from outside
// (another program, the user, an out-of-memory kill), and the screen must stop showing a
// tunnel that is gone.

#include "core/tunnel/tunnel.h"
#include "fixtures/realtunnelclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/vpnserver.h"
#include "ui/screens/connectionscreen.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");

using realtunnel::openvpnRuns;
using testhelpers::connectButton;
using testhelpers::connectedTimeText;

} // namespace

class TestFaultsNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer vpn;

private Q_SLOTS:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY2(vpn.start(dir.path()), qPrintable(vpn.errorString()));
    }
    // No OpenVPN of a test outlives it: the server's is the only one left.
    void cleanup() { QTRY_VERIFY(realtunnel::openvpnProcessesBut({vpn.processId()}).isEmpty()); }

    void openvpnEndedFromOutside_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        // OpenVPN ends in order on SIGTERM: its management interface reports EXITING.
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void openvpnEndedFromOutside() {
        QFETCH(int, signal);
        RealTunnelClient c(vpn.clientConfig(), vpn.password());
        ConnectionScreen* s = c.connect();
        QVERIFY2(s, qPrintable(vpn.serverLog()));
        QTRY_VERIFY(c.tunnel().connectedTime() >= 1);
        QCOMPARE(c.store->get(Keys::isconnected), qint64(1));
        const qint64 pid = c.tunnel().processId();
        QVERIFY(openvpnRuns(pid));
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Tunnel::Phase::Disconnected, 15000);
        QVERIFY(!openvpnRuns(pid));
        QTRY_VERIFY(c.t->notices.contains(failedNotice));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(connectedTimeText(s), QStringLiteral("00:00:00"));
        QVERIFY(!c.tunnel().counting());
        QVERIFY(!c.store->contains(Keys::isconnected));
        QVERIFY(!c.store->contains(Keys::duration));
        QVERIFY(!c.store->contains(Keys::tunnelprocessid));
        // A tap starts a fresh tunnel.
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Tunnel::Phase::Connected, 15000);
        QVERIFY(c.tunnel().processId() != pid);
        QVERIFY(openvpnRuns(c.tunnel().processId()));
    }
};

QTEST_MAIN(TestFaultsNetns)
#include "test_faults_netns.moc"
