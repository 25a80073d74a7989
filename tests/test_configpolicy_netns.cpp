// A service whose configuration asks OpenVPN to run a program, load a library or write a
// file: the client refuses it before OpenVPN starts, with the notice and the line in the
// connection log, and nothing of the line happens. The rest of each configuration is the
// real test server's, so without the refused line the tunnel would come up (the other
// *_netns suites connect with it); the real OpenVPN is the one the client would start.

#include "fixtures/realtunnelclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/vpnserver.h"
#include "fixtures/waits.h"
#include "ui/shell/language.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Client = RealTunnelClient;
using Phase = Tunnel::Phase;

const QString downRootPlugin =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/openvpn/plugins/openvpn-plugin-down-root.so");

QString refusedNotice(const QString& directive) {
    return QStringLiteral("This server's configuration cannot be used: it asks for %1. Contact "
                          "support.")
        .arg(directive);
}

} // namespace

class TestConfigPolicyNetns : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    VpnTestServer server;

private slots:
    void initTestCase() {
        QString why;
        if (!VpnTestServer::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY2(server.start(dir.path()), qPrintable(server.errorString()));
    }
    void cleanup() { QTRY_VERIFY(realtunnel::openvpnProcessesBut({server.processId()}).isEmpty()); }

    void refusedBeforeOpenVpnStarts_data() {
        QTest::addColumn<QString>("line"); // MARKER: a file that must not come to exist
        QTest::addColumn<QString>("directive");
        // Whether OpenVPN, started by hand with this configuration and the client's own
        // --script-security 1, makes the marker: the refusal is then all that keeps it away.
        QTest::addColumn<bool>("openvpnWouldAct");
        QTest::newRow("up, a program")
            << QStringLiteral("up \"/bin/sh -c 'touch MARKER'\"") << QStringLiteral("up") << false;
        QTest::newRow("script-security 2 before an up with a leading --")
            << QStringLiteral("script-security 2\n--up \"/bin/sh -c 'touch MARKER'\"")
            << QStringLiteral("script-security") << false;
        QTest::newRow("setenv opt route-up") << QStringLiteral("setenv opt route-up /bin/touch")
                                             << QStringLiteral("route-up") << false;
        QTest::newRow("plugin, a library loaded")
            << QStringLiteral("plugin %1 \"/bin/sh -c 'touch MARKER'\"").arg(downRootPlugin)
            << QStringLiteral("plugin") << false;
        QTest::newRow("log, a file written")
            << QStringLiteral("log MARKER") << QStringLiteral("log") << true;
        QTest::newRow("writepid, a file written, CRLF")
            << QStringLiteral("writepid MARKER\r") << QStringLiteral("writepid") << false;
    }
    void refusedBeforeOpenVpnStarts() {
        QFETCH(QString, line);
        QFETCH(QString, directive);
        QFETCH(bool, openvpnWouldAct);
        const QString marker = dir.filePath(QStringLiteral("marker-%1")
                                                .arg(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('_')));
        QFile::remove(marker);
        line.replace(QStringLiteral("MARKER"), marker);
        const QString config = server.clientConfig() + line + QLatin1Char('\n');
        const QStringList attemptsBefore = server.authAttempts();

        Client c(config, server.password());
        ConnectionScreen* s = c.tapConnect();
        QVERIFY(s);
        QTRY_VERIFY2(c.t->notices.contains(refusedNotice(directive)),
                     qPrintable(c.t->notices.join(QLatin1Char('\n'))));
        QCOMPARE(c.tunnel().phase(), Phase::Disconnected);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(!c.store->contains(Keys::isconnected));
        QVERIFY(!c.store->contains(Keys::tunnelprocessid));
        // No OpenVPN of the client ever ran, and the server saw no one.
        QVERIFY(c.launched.isEmpty());
        QCOMPARE(c.tunnel().processId(), qint64(0));
        QCOMPARE(realtunnel::openvpnProcessesBut({server.processId()}), QList<qint64>());
        QCOMPARE(server.authAttempts(), attemptsBefore);
        QString lastLines;
        QVERIFY2(c.logHas(QStringLiteral("asks for %1, which a VPN client configuration does "
                                         "not need")
                              .arg(directive),
                          &lastLines),
                 qPrintable(lastLines));
        // Nothing of the line ran, now or once the attempt is over.
        testhelpers::runQueued();
        QVERIFY(!QFile::exists(marker));

        if (!openvpnWouldAct)
            return;
        // The same file given to the same OpenVPN directly: it acts on the line at once.
        QProcess openvpn;
        openvpn.setProcessChannelMode(QProcess::MergedChannels);
        openvpn.start(VpnTestServer::openvpnProgram(),
                      {QStringLiteral("--config"), c.t->ctx.tempDir + QStringLiteral("/42.ovpn"),
                       QStringLiteral("--script-security"), QStringLiteral("1")});
        QVERIFY(openvpn.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        openvpn.kill();
        openvpn.waitForFinished();
        QFile::remove(marker);
    }

    // The notice is the user's language's, with the directive as the server wrote it.
    void noticeInTheUsersLanguage() {
        Language::apply(QStringLiteral("de"));
        auto english = qScopeGuard([] { Language::apply(QStringLiteral("en")); });
        Client c(server.clientConfig() + QStringLiteral("plugin /tmp/x.so\n"), server.password());
        QVERIFY(c.tapConnect());
        QTRY_VERIFY2(c.t->notices.contains(QStringLiteral(
                         "Die Konfiguration dieses Servers kann nicht verwendet werden: Sie "
                         "verlangt plugin. Wenden Sie sich an den Support.")),
                     qPrintable(c.t->notices.join(QLatin1Char('\n'))));
        QVERIFY(c.launched.isEmpty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestConfigPolicyNetns tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_configpolicy_netns.moc"
