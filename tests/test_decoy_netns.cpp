// The client ends its own OpenVPN and no other: an unrelated OpenVPN of the machine (the
// user's own, another program's), plainly named openvpn and with a management interface
// on 127.0.0.1 of its own, runs through every way the client's tunnel ends, and so does
// the fixture's server, an openvpn too. Inside the private network namespace that
// tests/run-netns.sh makes.

#include "core/tunnel/tunnel.h"
#include "fixtures/realtunnelclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/vpnserver.h"
#include "ui/screens/connectionscreen.h"
#include "ui/shell/accountactions.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

using Phase = Tunnel::Phase;
using realtunnel::openvpnRuns;
using realtunnel::orderlyEnd;
using testhelpers::connectButton;

} // namespace

class TestDecoyNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer server;
    // Held at its start by its management interface, which nobody releases: it waits.
    QProcess decoy;
    QByteArray decoyOutput;

    bool othersRun() const {
        return openvpnRuns(decoy.processId()) && server.isRunning() &&
               openvpnRuns(server.processId());
    }

private Q_SLOTS:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY2(server.start(dir.filePath(QStringLiteral("server"))),
                 qPrintable(server.errorString()));

        // A client of a port where nothing listens, with credentials of its own (OpenVPN
        // reads them before it holds).
        const QString config = dir.filePath(QStringLiteral("decoy.ovpn"));
        const QString credentials = dir.filePath(QStringLiteral("decoy-credentials"));
        QVERIFY(testhelpers::writeFile(config, server.unreachableClientConfig().toUtf8()));
        QVERIFY(testhelpers::writeFile(credentials, "decoy\ndecoy-password\n"));
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(probe.serverPort());
        probe.close();
        decoy.setProcessChannelMode(QProcess::MergedChannels);
        decoy.setStandardInputFile(QProcess::nullDevice());
        decoy.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QObject::connect(&decoy, &QProcess::readyRead, this,
                         [this] { decoyOutput += decoy.readAll(); });
        decoy.start(VpnTestServer::openvpnProgram(),
                    {QStringLiteral("--config"), config, QStringLiteral("--auth-user-pass"),
                     credentials, QStringLiteral("--management"), QStringLiteral("127.0.0.1"), port,
                     QStringLiteral("--management-hold")});
        QTRY_VERIFY2_WITH_TIMEOUT(decoyOutput.contains("Need hold release") ||
                                      decoy.state() == QProcess::NotRunning,
                                  decoyOutput.constData(), 10000);
        QVERIFY2(openvpnRuns(decoy.processId()), decoyOutput.constData());
        QFile comm(QStringLiteral("/proc/%1/comm").arg(server.processId()));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(comm.readAll().trimmed(), QByteArray("openvpn"));
    }
    void cleanupTestCase() {
        if (decoy.state() != QProcess::NotRunning) {
            decoy.kill();
            decoy.waitForFinished(10000);
        }
        server.stop();
    }
    void init() { QVERIFY2(othersRun(), decoyOutput.constData()); }
    // The client's OpenVPNs are all gone: the decoy and the server are what is left.
    void cleanup() {
        QTRY_VERIFY(
            realtunnel::openvpnProcessesBut({decoy.processId(), server.processId()}).isEmpty());
    }

    void onlyOurOpenVpnEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("disconnect") << "disconnect";
        QTest::newRow("server switch") << "switch";
        QTest::newRow("attempt limit") << "limit";
        QTest::newRow("sign-out") << "signout";
    }
    void onlyOurOpenVpnEnds() {
        QFETCH(QString, end);
        const bool limit = end == QLatin1String("limit");
        RealTunnelClient c(limit ? server.unreachableClientConfig() : server.clientConfig(),
                           server.password(), [limit](AppContext& ctx) {
                               if (limit)
                                   ctx.timings.connectAttemptMs = 2000;
                           });
        ConnectionScreen* s = limit ? c.tapConnect() : c.connect();
        QVERIFY2(s, qPrintable(server.serverLog()));
        QTRY_VERIFY(!c.launched.isEmpty());
        const qint64 ours = c.launched.first();
        QVERIFY(openvpnRuns(ours));
        const QList<qint64> all = realtunnel::openvpnProcesses();
        QVERIFY(all.contains(ours) && all.contains(decoy.processId()) &&
                all.contains(server.processId()));

        if (end == QLatin1String("disconnect"))
            QTest::mouseClick(connectButton(s), Qt::LeftButton);
        else if (end == QLatin1String("switch"))
            s->refresh().requestSwitch(12);
        else if (end == QLatin1String("signout"))
            AccountActions::signOut(*c.store, s);

        QTRY_VERIFY_WITH_TIMEOUT(!openvpnRuns(ours), 15000);
        QVERIFY2(othersRun(), decoyOutput.constData());
        // Ended through its own management interface, in order.
        QString log;
        QTRY_VERIFY2(c.logHas(orderlyEnd, &log), qPrintable(log));

        if (end == QLatin1String("switch")) {
            // The new server's tunnel comes up once the old OpenVPN has ended.
            QTRY_COMPARE_WITH_TIMEOUT(c.tunnel().phase(), Phase::Connected, 15000);
            const qint64 next = c.tunnel().processId();
            // The switch started one OpenVPN, and no other.
            QCOMPARE(c.launched, (QList<qint64>{ours, next}));
            QCOMPARE(c.store->get(Keys::serverid), 12);
            QTest::mouseClick(connectButton(s), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!openvpnRuns(next), 15000);
        } else if (end == QLatin1String("signout")) {
            QTRY_VERIFY(!c.store->contains(Keys::accesstoken));
        } else if (limit) {
            QTRY_COMPARE(c.t->notices.last(),
                         QStringLiteral("Failed to connect to VPN. Retry again."));
        }
        QTRY_COMPARE(c.tunnel().phase(), Phase::Disconnected);
        QVERIFY(!realtunnel::openvpnProcesses().contains(ours));
        QVERIFY2(othersRun(), decoyOutput.constData());
    }
};

QTEST_MAIN(TestDecoyNetns)
#include "test_decoy_netns.moc"
