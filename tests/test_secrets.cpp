// A whole journey with every output of the process captured: the social sign-in settings
// fetched (with a client secret), a sign-in with a password, the token it brings, the
// services list, the connection screen with the tunnel's own password, and a tunnel up
// through the OpenVPN stand-in, driven over its management interface. None of those secrets may
// appear on stdout, stderr, in a Qt message, in the connection log, in any file, or on OpenVPN's
// command line or in its environment: the VPN password reaches OpenVPN over the management
// interface only, a Unix socket that needs no password of its own. The configuration file and that
// socket are the user's alone, in a folder that is the user's alone.

#include "core/tunnel/connectionlog.h"
#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/shell/navigator.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fakeapi::server;

namespace {

using testhelpers::endStandIns;
using testhelpers::modeOf;
using testhelpers::readFile;

// Each secret is distinctive, so a match anywhere is a leak and never a coincidence.
const QByteArray accountPassword = "Acct-Pa55-7f3e9c";
const QByteArray accessToken = "Tok-8d41b2aa-c0ffee";
const QByteArray googleSecret = "GSecret-51d0e4-x9";
const QByteArray vpnPassword = "VpnPw-2b77e1-q4";

// Everything the process prints while it lives: file descriptors 1 and 2 go to files,
// and every Qt message is kept (Qt messages reach stderr too, but a handler also sees
// those a platform plugin would route elsewhere).
QByteArray qtMessages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    qtMessages += text.toUtf8() + '\n';
}

class OutputCapture {
public:
    explicit OutputCapture(const QString& dir) {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            const QString file = dir + QStringLiteral("/fd%1.txt").arg(fd);
            m_files << file;
            m_saved << ::dup(fd);
            const int out = ::open(QFile::encodeName(file).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(out, fd);
            ::close(out);
        }
        m_previous = qInstallMessageHandler(keepMessage);
    }
    // A test that fails while capturing still shows why.
    ~OutputCapture() {
        if (m_stopped)
            return;
        stop();
        std::fprintf(stderr, "%s%s%s", stdoutText().constData(), stderrText().constData(),
                     qtMessages.constData());
    }
    void stop() {
        if (m_stopped)
            return;
        m_stopped = true;
        qInstallMessageHandler(m_previous);
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            ::dup2(m_saved[i], i + 1);
            ::close(m_saved[i]);
        }
    }
    QByteArray stdoutText() const { return readFile(m_files[0]); }
    QByteArray stderrText() const { return readFile(m_files[1]); }
    QStringList files() const { return m_files; }

private:
    QStringList m_files;
    QList<int> m_saved;
    QtMessageHandler m_previous = nullptr;
    bool m_stopped = false;
};

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void journeyLeaksNoSecret() {
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(QStringLiteral("/api/getsocialloginurl"),
                    fakeapi::ok({{"googleclientid", "gid.apps.example"},
                                 {"googlesecret", QString::fromLatin1(googleSecret)},
                                 {"appleclientid", "aid"},
                                 {"appleredirect", "https://www.tolvara.test/apple"}}));
        api.setJson(QStringLiteral("/api/login"),
                    fakeapi::signIn(QString::fromLatin1(accessToken), 7, "user@example.com"));
        api.setJson(QStringLiteral("/api/services"),
                    fakeapi::servicesList({fakeapi::serviceRecord(42)}));
        api.setJson(
            QStringLiteral("/api/addon-modules/vantorix"),
            fakeapi::serviceDetail(42,
                                   {server(11, 1, "One", "Alpha", "127.0.0.1", "Online", "Enabled",
                                           "//127.0.0.1/flags/a.svg", "client\ndev null\n")},
                                   0, 5, "31/12/2030", "VPN Basic", QStringLiteral("vpnuser"),
                                   QString::fromLatin1(vpnPassword)));

        TestContext t(api.baseUrl());
        QVERIFY(testhelpers::installOpenVpnStandIn(t.ctx.installDir));
        auto cleanup = qScopeGuard([&] { endStandIns(t.ctx.installDir); });
        testhelpers::StandInScript standIn(t.dir.path(),
                                           "Initialization Sequence Completed\n@hang\n");
        // The navigation log is on, as in the end-to-end runs: it must carry no user data.
        qputenv("TOLVARA_LOG_NAVIGATION", "1");
        auto unset = qScopeGuard([] { qunsetenv("TOLVARA_LOG_NAVIGATION"); });
        t.ctx.timings.noticeMs = 50;
        // A short count: the journey ends on the connected client's first tick.
        t.ctx.timings.tickMs = 20;

        QTemporaryDir captureDir;
        OutputCapture capture(captureDir.path());

        t.window();
        t.openStore();
        auto* login = new LoginScreen(t.ctx);
        t.ctx.navigator->push(login);
        // The social sign-in settings, the client secret among them, have been read.
        QTRY_COMPARE(login->socialSettings().googlesecret, QString::fromLatin1(googleSecret));
        testhelpers::signInAs(login, QStringLiteral("user@example.com"),
                              QString::fromLatin1(accountPassword));

        // One active service: the services list goes straight to its connection screen.
        ConnectionScreen* detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = qobject_cast<ConnectionScreen*>(t.ctx.navigator->top())),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !detail->refresh().loading() && !detail->refresh().servers().isEmpty(), 10000);
        QTest::mouseClick(detail->findChild<QAbstractButton*>(QStringLiteral("connectButton")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(detail->tunnel().connected(), 10000);
        // The connected client runs on: its first tick of the count, and what that stores.
        QTRY_VERIFY(detail->tunnel().connectedTime() >= 1);
        t.prefs->flush();
        capture.stop();

        // The journey did reach every secret, the VPN password OpenVPN itself.
        QCOMPARE(
            api.lastRequest(QStringLiteral("/api/login")).formValue(QStringLiteral("password")),
            QString::fromLatin1(accountPassword));
        QCOMPARE(api.lastRequest(QStringLiteral("/api/services")).header("authorization"),
                 "Bearer " + accessToken);
        QVERIFY(standIn.logLines().contains(
            QStringLiteral("auth-password-sha256=") +
            QString::fromLatin1(
                QCryptographicHash::hash(vpnPassword, QCryptographicHash::Sha256).toHex())));
        // The socket's folder keeps other accounts out: there is no management password to
        // leak, kept nowhere.
        QVERIFY(!t.prefs->contains(Keys::tunnelsecret));
        QVERIFY(!t.secrets.values.contains(Keys::tunnelsecret.name));
        const QString socket = t.prefs->get(Keys::tunnelsocket).value_or(QString());
        const qint64 pid = detail->tunnel().processId();
        QCOMPARE(pid, standIn.pid());

        const QByteArray out = capture.stdoutText();
        const QByteArray err = capture.stderrText();
        QVERIFY2(err.contains("navigation: ConnectionScreen"), err.constData());
        const QList<QByteArray> secrets = {accountPassword, accessToken, googleSecret, vpnPassword};
        const QByteArray commandLine = readFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QByteArray environment = readFile(QStringLiteral("/proc/%1/environ").arg(pid));
        QVERIFY(commandLine.contains("--management"));
        QVERIFY(!environment.isEmpty());
        const QString log = t.ctx.connectionLog->lines().join(QLatin1Char('\n'));
        QVERIFY(log.contains(QLatin1String("Initialization Sequence Completed")));
        for (const QByteArray& secret : secrets) {
            QVERIFY2(!out.contains(secret), secret.constData());
            QVERIFY2(!err.contains(secret), secret.constData());
            QVERIFY2(!qtMessages.contains(secret), secret.constData());
            QVERIFY2(!commandLine.contains(secret), secret.constData());
            QVERIFY2(!environment.contains(secret), secret.constData());
            QVERIFY2(!log.contains(QString::fromLatin1(secret)), secret.constData());
        }
        // Every file the client could have written: the test's whole folder (settings,
        // tunnel files, flag cache, install folder) and the captured outputs.
        QStringList files;
        QDirIterator it(t.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        QVERIFY(files.contains(t.settingsFile()));
        for (const QString& file : files) {
            const QByteArray content = readFile(file);
            for (const QByteArray& secret : secrets)
                QVERIFY2(!content.contains(secret),
                         qPrintable(QStringLiteral("%1 in %2").arg(QLatin1String(secret), file)));
        }

        // The tunnel folder: the user's alone, and holding the configuration and the
        // management socket alone.
        const QString config = detail->tunnel().configPathFor(42);
        const QString folder = QFileInfo(config).absolutePath();
        QCOMPARE(QFileInfo(folder), QFileInfo(t.ctx.tempDir));
        QCOMPARE(QFileInfo(socket).absolutePath(), folder);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("42.ovpn"), QFileInfo(socket).fileName()}));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(config), 0600);
        QCOMPARE(modeOf(t.settingsFile()), 0600);
        QCOMPARE(QFileInfo(config).ownerId(), uint(::getuid()));
    }
};

QTEST_MAIN(TestSecrets)
#include "test_secrets.moc"
