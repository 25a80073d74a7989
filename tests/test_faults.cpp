// Faults from outside, one at a time, with real parts: the fake account service on
// loopback misbehaving, the OpenVPN stand-in dying or printing bytes that are not text,
// a private folder that is a link or cannot be written, a damaged or read-only settings
// file, no credential store, the window closed while something is under way, two starts
// of the real executable at once and one killed outright. Each test checks what the user
// is shown and that nothing stored is lost. And the faults of a tunnel each connection
// screen kept for itself, which the client's one tunnel must not have: an attempt a newer
// screen does not know of, a restart the tray misses, a switch the tray cannot cancel or
// that never ends.

#include "core/store/preferencestore.h"
#include "core/store/secretstore.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/tunnelhelpers.h"
#include "fixtures/waits.h"
#include "platform/singleinstance.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/settingsscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/noticebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using fakeapi::serviceDetail;
using fakeapi::twoServers;

namespace {

using testhelpers::endStandIns;
using testhelpers::modeOf;
using testhelpers::OurOpenVpn;
using testhelpers::outcomesOf;
using testhelpers::readFile;
using testhelpers::standInStarts;
using testhelpers::writeFile;

const QString detailPath = QStringLiteral("/api/addon-modules/vantorix");
const QString loginPath = QStringLiteral("/api/login");
const QString servicesPath = QStringLiteral("/api/services");
const QString socialPath = QStringLiteral("/api/getsocialloginurl");
const QString failedNotice = QStringLiteral("Failed to connect to VPN. Retry again.");
const QString unreachable =
    QStringLiteral("Could not reach the server. Check your connection and try again.");
const QString unreadable =
    QStringLiteral("The server sent an answer we could not read. Please try again later.");

// Set in main(): as root the suite runs in a mount namespace of its own, where a folder
// can be made read-only for root too (permission bits do not stop root).
bool privateMounts = false;

// Every regular file under a folder, recursively.
QStringList filesUnder(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Makes a folder read-only for this process, root included. False when that cannot be
// done here (root without a mount namespace of its own).
bool makeReadOnly(const QString& dir) {
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(dir).constData(), 0500) == 0;
    if (!privateMounts)
        return false;
    const QByteArray path = QFile::encodeName(dir);
    return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

void undoReadOnly(const QString& dir) {
    if (::geteuid() != 0)
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    else
        ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

using testhelpers::byName;

// One client: the fake account service, a context with short notices, the stand-in
// OpenVPN in the install folder (its script chosen per test), and a signed-in session.
struct Client {
    FakeAccountApi api;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<testhelpers::StandInScript> standIn;

    Client() {
        api.listen();
        api.setJson(detailPath, serviceDetail(42, twoServers()));
        api.setJson(socialPath, fakeapi::ok({{"googleclientid", "gid"}}));
        t = std::make_unique<TestContext>(api.baseUrl());
        t->ctx.timings.noticeMs = 50;
        t->ctx.timings.managementRetryMs = 10;
        t->ctx.timings.processPollMs = 20;
        standIn = std::make_unique<testhelpers::StandInScript>(t->dir.path());
    }
    ~Client() { endStandIns(t->ctx.installDir); }

    void installStandIn() { testhelpers::installOpenVpnStandIn(t->ctx.installDir); }
    void setScript(const QByteArray& text) { standIn->set(text); }
    void start(bool signedIn = true) {
        t->window();
        t->openStore();
        if (signedIn)
            testhelpers::storeSession(*t->prefs);
    }
    Navigator* nav() { return t->ctx.navigator; }
    ConnectionScreen* openDetail() {
        auto* s = new ConnectionScreen(t->ctx, qint64(42));
        nav()->push(s);
        return s;
    }
    LoginScreen* openLogin() {
        auto* s = new LoginScreen(t->ctx);
        nav()->push(s);
        return s;
    }
    ServicesScreen* openServices() {
        auto* s = new ServicesScreen(t->ctx);
        nav()->push(s);
        return s;
    }
    bool launched() const { return standIn->launched(); }
    int starts() const { return standInStarts(*standIn); }
    bool touch(const QString& name) {
        QFile f(t->dir.filePath(name));
        return f.open(QIODevice::WriteOnly);
    }
    bool noticeShown(const QString& text) const { return t->notices.contains(text); }
    bool noticeStartingWith(const QString& prefix) const {
        for (const QString& n : t->notices) {
            if (n.startsWith(prefix))
                return true;
        }
        return false;
    }
};

using testhelpers::connectButton;
using testhelpers::loaded;
using testhelpers::signInAs;
using Phase = Tunnel::Phase;
using TrayState = ConnectionStatus::State;

QAbstractButton* recentLocation(QWidget* connectionScreen) {
    return connectionScreen->findChild<QAbstractButton*>(QStringLiteral("recentLocation"));
}

// A client whose tunnel is up through the stand-in, which then waits to be ended.
ConnectionScreen* connectThroughStandIn(Client& c) {
    c.installStandIn();
    c.setScript("Initialization Sequence Completed\n@hang\n");
    c.start();
    ConnectionScreen* s = c.openDetail();
    if (!QTest::qWaitFor([&] { return loaded(s); }, 5000))
        return nullptr;
    QTest::mouseClick(connectButton(s), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return s->tunnel().connected(); }, 5000))
        return nullptr;
    return s;
}

// The real executable, offscreen, against the given account service and settings.
struct ClientProcess {
    QProcess process;
    QString output;

    void start(const QString& envFile, const QProcessEnvironment& env) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, &process,
                         [this] { output += QString::fromUtf8(process.readAll()); });
        process.start(QStringLiteral(TOLVARA_BINARY_DIR "/tolvara"),
                      {QStringLiteral("--env-file"), envFile});
    }
    bool reached(const QString& screen, int ms = 15000) {
        return QTest::qWaitFor(
            [&] { return output.contains(QStringLiteral("navigation: ") + screen); }, ms);
    }
    ~ClientProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- the account service -------------------------------------------------------

    void signInAnswerCutOff() {
        Client c;
        CannedAnswer cut = fakeapi::json(fakeapi::signIn("tok-1", 7, "a@b.example"));
        cut.closeMidBody = true;
        c.api.setAnswer(loginPath, cut);
        c.start(false);
        LoginScreen* s = c.openLogin();
        signInAs(s, QStringLiteral("a@b.example"), QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(c.noticeShown(unreachable) || c.noticeShown(unreadable), 10000);
        QCOMPARE(c.nav()->top(), s);
        QVERIFY(!c.t->prefs->contains(Keys::accesstoken));
        QVERIFY(!c.t->prefs->contains(Keys::email));
        // The user can try again: the screen is not left busy.
        const int before = c.api.count(loginPath);
        QTest::mouseClick(byName<QPushButton>(s, QStringLiteral("Login")), Qt::LeftButton);
        QVERIFY(c.api.waitForCount(loginPath, before + 1));
    }

    void servicesAnswerCutOff() {
        Client c;
        CannedAnswer cut = fakeapi::json(
            fakeapi::servicesList({fakeapi::serviceRecord(42), fakeapi::serviceRecord(43)}));
        cut.closeMidBody = true;
        c.api.setAnswer(servicesPath, cut);
        c.start();
        ServicesScreen* s = c.openServices();
        QTRY_VERIFY_WITH_TIMEOUT(c.noticeShown(unreachable) || c.noticeShown(unreadable), 10000);
        QTRY_VERIFY(!s->isLoading());
        QVERIFY(s->services().isEmpty());
        // The session survives a broken answer.
        QCOMPARE(c.t->prefs->get(Keys::accesstoken), QStringLiteral("tok"));
    }

    // The connection screen's detail request has a time limit; a late answer is dropped.
    void detailAnswerAfterTimeLimit() {
        Client c;
        c.t->ctx.timings.detailTimeoutMs = 300;
        CannedAnswer late = fakeapi::json(serviceDetail(42, twoServers()));
        late.delayMs = 2500;
        c.api.setAnswer(detailPath, late);
        c.start();
        ConnectionScreen* s = c.openDetail();
        // The first try and its one retry both give up after the limit: had the first waited
        // for its answer (a success), no retry would have gone out.
        QVERIFY(c.api.waitForCount(detailPath, 2, 5000));
        QTRY_VERIFY_WITH_TIMEOUT(!s->refresh().loading(), 5000);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        // Whatever becomes of the answers (sent late, or dropped with a connection the
        // client closed), they change nothing.
        QVERIFY(c.api.waitForSettled(detailPath, 2, 10000));
        QVERIFY(c.api.roundTrip(c.t->network));
        QVERIFY(s->refresh().servers().isEmpty());
        QVERIFY(!s->refresh().loading());
        QVERIFY(!QFile::exists(c.t->ctx.tempDir + QStringLiteral("/42.ovpn")));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
    }

    void serverErrorPage() {
        Client c;
        c.api.setAnswer(loginPath,
                        fakeapi::raw("<!DOCTYPE html><html><body><h1>500 Internal Server "
                                     "Error</h1></body></html>",
                                     "text/html; charset=utf-8", 500));
        c.start(false);
        LoginScreen* s = c.openLogin();
        signInAs(s, QStringLiteral("a@b.example"), QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(c.noticeShown(unreadable), 5000);
        QCOMPARE(c.nav()->top(), s);
        QVERIFY(!c.t->prefs->contains(Keys::accesstoken));
        // Neither the page nor its markup reach the user.
        for (const QString& n : c.t->notices)
            QVERIFY2(!n.contains(u'<'), qPrintable(n));
    }

    void tenMegabytesOfJson() {
        Client c;
        QJsonObject body = fakeapi::servicesList(
            {fakeapi::serviceRecord(42), fakeapi::serviceRecord(43, "active", "VPN Pro")});
        body.insert(QStringLiteral("padding"), QString(10 * 1024 * 1024, u'x'));
        c.api.setAnswer(servicesPath, fakeapi::json(body));
        c.start();
        ServicesScreen* s = c.openServices();
        QTRY_VERIFY_WITH_TIMEOUT(!s->isLoading(), 20000);
        QCOMPARE(s->services().size(), 2);
        QCOMPARE(c.t->prefs->get(Keys::numberofservices), qint64(2));
    }

    // --- OpenVPN -------------------------------------------------------------------

    void openvpnKilledWhileConnected() {
        Client c;
        ConnectionScreen* s = connectThroughStandIn(c);
        QVERIFY(s);
        QCOMPARE(c.t->prefs->get(Keys::isconnected), qint64(1));
        const qint64 pid = s->tunnel().processId();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s->tunnel().phase(), Phase::Disconnected, 5000);
        QTRY_VERIFY(c.noticeShown(failedNotice));
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(!s->tunnel().counting());
        QVERIFY(!c.t->prefs->contains(Keys::isconnected));
        QVERIFY(!c.t->prefs->contains(Keys::duration));
        // The session and the chosen server stay.
        QCOMPARE(c.t->prefs->get(Keys::serviceid), QStringLiteral("42"));
        QVERIFY(c.t->prefs->contains(Keys::serverid));
    }

    void openvpnMissingEverywhere() {
        Client c; // nothing in the install's data/bin
        const QByteArray path = qgetenv("PATH");
        const QString emptyBin = c.t->dir.filePath(QStringLiteral("emptybin"));
        QDir().mkpath(emptyBin);
        qputenv("PATH", QFile::encodeName(emptyBin));
        auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        c.start();
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            c.noticeStartingWith(QStringLiteral("Failed to start OpenVPN process: ")), 5000);
        QCOMPARE(s->tunnel().phase(), Phase::Disconnected);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(!c.t->prefs->contains(Keys::isconnected));
    }

    void openvpnPrintsInvalidUtf8_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("connects");
        QTest::newRow("bytes that are no text, then success")
            << QByteArray("\xff\xfe\xfd garbage \xc3\x28\n"
                          "@split \x80\x81 broken|"
                          " bytes \xed\xa0\x80\n"
                          "Initialization Sequence Completed\n@hang\n")
            << true;
        QTest::newRow("refusal on a line with broken bytes")
            << QByteArray("\xc0\xaf AUTH: Received control message: AUTH_FAILED \xf8\x88\n"
                          "@exit 0\n")
            << false;
        QTest::newRow("only broken bytes, then the end")
            << QByteArray("\xff\xff\xff\xff\n\x00\x01\x02\n@exit 1\n", 17) << false;
    }
    void openvpnPrintsInvalidUtf8() {
        QFETCH(QByteArray, script);
        QFETCH(bool, connects);
        Client c;
        c.installStandIn();
        c.setScript(script);
        c.start();
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(s->tunnel().connected(), 5000);
            QCOMPARE(s->statusText(), QStringLiteral("Tap to Disconnect"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(c.noticeShown(failedNotice), 5000);
            QTRY_COMPARE(s->tunnel().phase(), Phase::Disconnected);
        }
    }

    // --- the private folder for the tunnel files -----------------------------------

    void privateFolderIsALink() {
        Client c;
        c.installStandIn();
        const QString elsewhere = c.t->dir.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        QVERIFY(QFile::link(elsewhere, c.t->ctx.tempDir));
        c.start();
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(
            c.noticeStartingWith(QStringLiteral("Cannot keep the tunnel files: ")), 5000);
        QVERIFY(c.noticeShown(QStringLiteral("Cannot keep the tunnel files: %1 is not a private "
                                             "folder (it is a link or not a folder)")
                                  .arg(c.t->ctx.tempDir)));
        QTRY_VERIFY(!s->refresh().loading());
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY(c.noticeStartingWith(QStringLiteral("Failed to start OpenVPN process: ")));
        QCOMPARE(s->tunnel().phase(), Phase::Disconnected);
        QVERIFY(!c.launched());
        // Nothing went through the link.
        QCOMPARE(filesUnder(elsewhere), QStringList());
        QVERIFY(QFileInfo(c.t->ctx.tempDir).isSymLink());
    }

    void privateFolderUnwritable() {
        Client c;
        c.installStandIn();
        QVERIFY(QDir().mkpath(c.t->ctx.tempDir));
        QFile::setPermissions(c.t->ctx.tempDir,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!makeReadOnly(c.t->ctx.tempDir))
            QSKIP("cannot make a folder read-only for root here (no mount namespace)");
        auto undo = qScopeGuard([&] { undoReadOnly(c.t->ctx.tempDir); });
        c.start();
        ConnectionScreen* s = c.openDetail();
        const QString config = c.t->ctx.tempDir + QStringLiteral("/42.ovpn");
        QTRY_VERIFY_WITH_TIMEOUT(
            c.noticeStartingWith(QStringLiteral("Cannot keep the tunnel files: ") + config +
                                 QStringLiteral(": ")),
            5000);
        QTRY_VERIFY(!s->refresh().loading());
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        QTRY_VERIFY(c.noticeStartingWith(QStringLiteral("Failed to start OpenVPN process: ")));
        QCOMPARE(s->tunnel().phase(), Phase::Disconnected);
        QVERIFY(!c.launched());
        // No tunnel file anywhere in the test's world.
        for (const QString& f : filesUnder(c.t->dir.path()))
            QVERIFY2(!f.endsWith(QLatin1String(".ovpn")) && !f.endsWith(QLatin1String(".sock")),
                     qPrintable(f));
    }

    // --- the settings file ---------------------------------------------------------

    void settingsFileDamaged() {
        Client c;
        static const char bytes[] = "[General]\nemail=kept@example.com\ndarkmode=true\n"
                                    "serverid=13\n\x00\xff\xfe [[[ garbage\n[General\n"
                                    "\"unterminated=5\n";
        const QByteArray damaged(bytes, sizeof bytes - 1);
        QVERIFY(writeFile(c.t->settingsFile(), damaged));
        // A restarted client: the store over the file is made once the file is damaged.
        c.t->prefs.reset();
        c.t->prefs = std::make_unique<PreferenceStore>(c.t->settingsFile(), &c.t->secrets);
        c.t->ctx.prefs = c.t->prefs.get();
        c.t->window().start();
        c.t->openStore();
        // The client starts and routes to the sign-in screen (no token stored).
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginScreen*>(c.nav()->top()), 5000);
        // What could be read is there, and the user is told where the rest is.
        QCOMPARE(c.t->prefs->get(Keys::email), QStringLiteral("kept@example.com"));
        QCOMPARE(c.t->prefs->get(Keys::serverid), qint64(13));
        QCOMPARE(c.t->prefs->get(Keys::darkmode), true);
        const QString copy = c.t->settingsFile() + QStringLiteral(".damaged");
        QTRY_VERIFY2(c.noticeStartingWith(QStringLiteral("Your settings file was damaged.")),
                     qPrintable(c.t->notices.join(u'|') + c.t->prefs->trouble()));
        QVERIFY(c.t->prefs->trouble().contains(copy));
        // Later writes rewrite the settings file, never the copy.
        c.t->prefs->set(Keys::firsttimelogin, 1);
        c.t->prefs->flush();
        QCOMPARE(readFile(copy), damaged);
        QCOMPARE(modeOf(copy), 0600);
        QSettings reread(c.t->settingsFile(), QSettings::IniFormat);
        QCOMPARE(reread.status(), QSettings::NoError);
        QCOMPARE(reread.value(QStringLiteral("email")).toString(),
                 QStringLiteral("kept@example.com"));
    }

    void settingsFileReadOnly() {
        Client c;
        const QString folder = QFileInfo(c.t->settingsFile()).absolutePath();
        QVERIFY(
            writeFile(c.t->settingsFile(), "[General]\nemail=kept@example.com\nserviceid=42\n"));
        const QByteArray before = readFile(c.t->settingsFile());
        if (!makeReadOnly(folder))
            QSKIP("cannot make a folder read-only for root here (no mount namespace)");
        auto undo = qScopeGuard([&] { undoReadOnly(folder); });
        if (::geteuid() != 0)
            ::chmod(QFile::encodeName(c.t->settingsFile()).constData(), 0400);
        c.t->prefs.reset();
        c.t->prefs = std::make_unique<PreferenceStore>(c.t->settingsFile(), &c.t->secrets);
        c.t->ctx.prefs = c.t->prefs.get();
        c.t->window().start();
        c.t->openStore();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginScreen*>(c.nav()->top()), 5000);
        QCOMPARE(c.t->prefs->get(Keys::email), QStringLiteral("kept@example.com"));
        // A change is kept for the run, and the user learns it will not last.
        c.t->prefs->set(Keys::darkmode, true);
        c.t->prefs->flush();
        QCOMPARE(c.t->prefs->get(Keys::darkmode), true);
        QTRY_VERIFY(c.noticeStartingWith(QStringLiteral("Your settings cannot be saved to ")));
        // Said once, not at every write.
        c.t->prefs->set(Keys::firsttimelogin, 1);
        c.t->prefs->flush();
        // A second report would be queued behind the first; once the notice bar is idle,
        // every notice asked for has had its turn.
        QTRY_VERIFY(!c.t->window().notices()->isVisible());
        int said = 0;
        for (const QString& n : c.t->notices)
            said += n.startsWith(QStringLiteral("Your settings cannot be saved to ")) ? 1 : 0;
        QCOMPARE(said, 1);
        QCOMPARE(readFile(c.t->settingsFile()), before);
    }

    // --- the credential store ------------------------------------------------------

    // No Secret Service on the bus (or no bus at all): the sign-in still works, the token
    // lives in memory for the run and never reaches the settings file.
    void noCredentialStore() {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Made before the client, so it outlives the store that uses it.
        KeychainSecretStore keychain(500);
        Client c;
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(c.t->dir.filePath(QStringLiteral("no-bus"))));
        auto restore = qScopeGuard([&] {
            if (bus.isNull())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        });
        c.t->prefs = std::make_unique<PreferenceStore>(c.t->settingsFile(), &keychain);
        c.t->ctx.prefs = c.t->prefs.get();
        c.api.setJson(loginPath, fakeapi::signIn("tok-memory-only", 7, "a@b.example"));
        c.api.setJson(servicesPath, fakeapi::servicesList(
                                        {fakeapi::serviceRecord(42), fakeapi::serviceRecord(43)}));
        // Open without a credential store: start-up did not hang on the missing one.
        c.start(false);
        QVERIFY(c.t->prefs->isOpen());
        QVERIFY(!c.t->prefs->secretsAvailable());
        LoginScreen* s = c.openLogin();
        signInAs(s, QStringLiteral("a@b.example"), QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ServicesScreen*>(c.nav()->top()), 5000);
        QVERIFY(c.api.waitForRequest(servicesPath));
        QCOMPARE(c.api.lastRequest(servicesPath).header("authorization"),
                 QByteArray("Bearer tok-memory-only"));
        c.t->prefs->flush();
        QVERIFY(!readFile(c.t->settingsFile()).contains("tok-memory-only"));
        QCOMPARE(c.t->prefs->get(Keys::email), QStringLiteral("a@b.example"));
        // The store's failing write jobs end before the store goes.
        QVERIFY(testhelpers::secretJobsDone(keychain));
    }

    // --- the window closed while something is under way -----------------------------

    void windowClosedDuringRequest() {
        Client c;
        CannedAnswer late = fakeapi::json(fakeapi::servicesList({fakeapi::serviceRecord(42)}));
        late.delayMs = 300;
        c.api.setAnswer(servicesPath, late);
        c.start();
        c.t->prefs->remove(Keys::serviceid);
        testhelpers::AnswerWatch taken(c.t->ctx.network);
        c.openServices();
        QVERIFY(c.api.waitForRequest(servicesPath));
        c.t->closeWindow();
        // The answer comes to a client whose screens are gone: it changes nothing.
        QVERIFY(taken.waitFor(servicesPath));
        testhelpers::runQueued();
        QVERIFY(!c.t->prefs->contains(Keys::serviceid));
        QCOMPARE(c.t->prefs->get(Keys::accesstoken), QStringLiteral("tok"));
    }

    void windowClosedDuringSignIn() {
        Client c;
        CannedAnswer late = fakeapi::json(fakeapi::signIn("tok-late", 7, "a@b.example"));
        late.delayMs = 300;
        c.api.setAnswer(loginPath, late);
        c.start(false);
        testhelpers::AnswerWatch taken(c.t->ctx.network);
        LoginScreen* s = c.openLogin();
        signInAs(s, QStringLiteral("a@b.example"), QStringLiteral("pw"));
        QVERIFY(c.api.waitForRequest(loginPath));
        c.t->closeWindow();
        QVERIFY(taken.waitFor(loginPath));
        testhelpers::runQueued();
        // Not half signed in: nothing of the late answer is stored.
        QVERIFY(!c.t->prefs->contains(Keys::accesstoken));
        QVERIFY(!c.t->prefs->contains(Keys::email));
        QVERIFY(!c.t->prefs->contains(Keys::firsttimelogin));
    }

    // Closed in the wait between the old tunnel's stop and the new one's start: no
    // OpenVPN starts from a closed window, and the switch is still asked for at the next
    // start.
    void windowClosedDuringSwitchWait() {
        Client c;
        c.installStandIn();
        c.t->ctx.timings.reconnectMs = 400;
        c.start();
        c.t->prefs->set(Keys::clickfromsever, 1);
        c.t->prefs->set(Keys::isclickfromlocation, 1);
        c.t->prefs->set(Keys::serverid, 13);
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QVERIFY(s->tunnel().switching());
        c.t->closeWindow();
        // Past the end of the wait, which began with the service's answer.
        QVERIFY(testhelpers::waitPastTimer(c.t->ctx.timings.reconnectMs));
        testhelpers::runQueued();
        QVERIFY(!c.launched());
        QCOMPARE(c.t->prefs->get(Keys::clickfromsever), qint64(1));
        QCOMPARE(c.t->prefs->get(Keys::serverid), qint64(13));
        // The configuration of the chosen server is in place for that start.
        QCOMPARE(readFile(c.t->ctx.tempDir + QStringLiteral("/42.ovpn")),
                 QByteArray("remote gamma.test\n"));
    }

    // --- one tunnel for the whole client ---------------------------------------------

    // An attempt under way is the client's, not a screen's: the connection screen that
    // Settings and the services list (which opens the only service) lead to shows it
    // Connecting, a tap there is refused, and no second OpenVPN starts.
    void attemptSeenFromANewScreen() {
        Client c;
        c.installStandIn();
        c.setScript("@hang\n");
        c.api.setJson(servicesPath, fakeapi::servicesList({fakeapi::serviceRecord(42)}));
        c.start();
        ConnectionScreen* first = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(first), 5000);
        QTest::mouseClick(connectButton(first), Qt::LeftButton);
        QCOMPARE(first->statusText(), QStringLiteral("Connecting..."));
        QVERIFY(testhelpers::chooseFromHeaderMenu(first, QStringLiteral("Setting")));
        auto* settings = qobject_cast<SettingsScreen*>(c.nav()->top());
        QVERIFY(settings);
        QTest::mouseClick(byName<QAbstractButton>(settings, QStringLiteral("Manage Services")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ConnectionScreen*>(c.nav()->top()) != nullptr, 5000);
        auto* second = qobject_cast<ConnectionScreen*>(c.nav()->top());
        QVERIFY(second != first);
        QCOMPARE(second->statusText(), QStringLiteral("Connecting..."));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(second), 5000);
        QCOMPARE(second->statusText(), QStringLiteral("Connecting..."));
        QCOMPARE(c.t->ctx.status->state(), TrayState::Connecting);
        QTest::mouseClick(connectButton(second), Qt::LeftButton);
        QTRY_VERIFY(c.noticeShown(QStringLiteral("Already connecting to VPN.")));
        QCOMPARE(second->statusText(), QStringLiteral("Connecting..."));
        QVERIFY(second->tunnel().processLive());
        QCOMPARE(c.starts(), 1);
    }

    // Once connected, OpenVPN's restart reaches the tray as Reconnecting, and its return
    // as Connected, while the connection screen is covered or a newer one was opened.
    void restartSeenByTheTray_data() {
        QTest::addColumn<bool>("newerScreen");
        QTest::newRow("the screen covered by Settings") << false;
        QTest::newRow("a newer connection screen") << true;
    }
    void restartSeenByTheTray() {
        QFETCH(bool, newerScreen);
        Client c;
        c.installStandIn();
        c.setScript("Initialization Sequence Completed\n@await " +
                    QFile::encodeName(c.t->dir.filePath(QStringLiteral("lost"))) +
                    "\n@state RECONNECTING,ping-restart\n@await " +
                    QFile::encodeName(c.t->dir.filePath(QStringLiteral("back"))) +
                    "\nInitialization Sequence Completed\n@hang\n");
        c.start();
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        ConnectionStatus* tray = c.t->ctx.status;
        QTRY_COMPARE_WITH_TIMEOUT(tray->state(), TrayState::Connected, 5000);
        if (newerScreen) {
            ConnectionScreen* newer = c.openDetail();
            QTRY_VERIFY_WITH_TIMEOUT(loaded(newer), 5000);
            QVERIFY(tray->isPublisher(newer));
        } else {
            QVERIFY(testhelpers::chooseFromHeaderMenu(s, QStringLiteral("Setting")));
            QVERIFY(qobject_cast<SettingsScreen*>(c.nav()->top()));
            QVERIFY(s->isCovered());
        }
        QCOMPARE(tray->state(), TrayState::Connected);
        QSignalSpy outcomes(tray, &ConnectionStatus::happened);
        QVERIFY(c.touch(QStringLiteral("lost")));
        QTRY_COMPARE(tray->state(), TrayState::Reconnecting);
        QCOMPARE(outcomesOf(outcomes),
                 QList<ConnectionStatus::Outcome>{ConnectionStatus::Outcome::Reconnecting});
        QVERIFY(c.touch(QStringLiteral("back")));
        QTRY_COMPARE(tray->state(), TrayState::Connected);
        QCOMPARE(outcomesOf(outcomes),
                 (QList<ConnectionStatus::Outcome>{ConnectionStatus::Outcome::Reconnecting,
                                                   ConnectionStatus::Outcome::Back}));
        QCOMPARE(c.starts(), 1);
    }

    // The tray's Disconnect during a server switch's wait cancels the switch: no OpenVPN
    // starts after the wait, the stored request goes, and the tunnel is shown down.
    void trayDisconnectCancelsASwitch() {
        Client c;
        c.installStandIn();
        c.t->ctx.timings.reconnectMs = 1000;
        // The old OpenVPN does not end when asked, and the tunnel's grace outlasts the test:
        // whether the tray's choice comes within the wait or after it, the new OpenVPN is
        // still waiting to start then.
        c.t->ctx.timings.stopGraceMs = 600000;
        c.setScript("@ignore-sigterm\nInitialization Sequence Completed\n@hang\n");
        c.start();
        // Connected to Gamma, the Recent Location offers it: a switch to the same server.
        c.t->prefs->set(Keys::serverid, 13);
        testhelpers::AnswerWatch taken(c.t->ctx.network);
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        OurOpenVpn first(s->tunnel());
        QTRY_VERIFY_WITH_TIMEOUT(s->tunnel().connected(), 5000);
        QTRY_COMPARE(s->refresh().recentIndex(), 1);
        testhelpers::OtherOpenVpn other(c.t->dir.path());
        QTest::mouseClick(recentLocation(s), Qt::LeftButton);
        QVERIFY(s->tunnel().switching());
        // With the service's answer the new configuration is written and the wait begins.
        QVERIFY(taken.waitFor(detailPath, 2));
        QVERIFY(s->tunnel().connecting());
        c.t->ctx.status->requestDisconnect();
        QVERIFY(!s->tunnel().switching());
        QVERIFY(!s->tunnel().connecting());
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QCOMPARE(c.t->ctx.status->state(), TrayState::Disconnected);
        QVERIFY(!c.t->prefs->contains(Keys::clickfromsever));
        QVERIFY(!c.t->prefs->contains(Keys::isclickfromlocation));
        // The old OpenVPN ends at last, and the wait is over: nothing starts.
        QCOMPARE(::kill(pid_t(first.pid()), SIGKILL), 0);
        QTRY_VERIFY(first.killed());
        QTRY_COMPARE(s->tunnel().phase(), Phase::Disconnected);
        QVERIFY(testhelpers::waitPastTimer(c.t->ctx.timings.reconnectMs));
        testhelpers::runQueued();
        QCOMPARE(c.starts(), 1);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QVERIFY(other.running());
    }

    // A switch whose new attempt fails ends with the tunnel down, not Connecting for ever.
    void failedSwitchEndsDisconnected() {
        Client c;
        c.installStandIn();
        c.setScript("Initialization Sequence Completed\n@hang\n");
        c.start();
        c.t->prefs->set(Keys::serverid, 13);
        ConnectionScreen* s = c.openDetail();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(s), 5000);
        QTest::mouseClick(connectButton(s), Qt::LeftButton);
        OurOpenVpn first(s->tunnel());
        QTRY_VERIFY_WITH_TIMEOUT(s->tunnel().connected(), 5000);
        QTRY_COMPARE(s->refresh().recentIndex(), 1);
        // The server refuses the next OpenVPN's credentials.
        c.setScript("@refuse-auth\n");
        QTest::mouseClick(recentLocation(s), Qt::LeftButton);
        QCOMPARE(s->statusText(), QStringLiteral("Connecting..."));
        QTRY_VERIFY(first.endedOnRequest());
        QTRY_COMPARE(c.starts(), 2);
        QTRY_COMPARE(s->tunnel().phase(), Phase::Disconnected);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
        QTRY_VERIFY(c.noticeShown(failedNotice));
        QVERIFY(!s->tunnel().switching());
        QVERIFY(!c.t->prefs->contains(Keys::clickfromsever));
        QVERIFY(!c.t->prefs->contains(Keys::isclickfromlocation));
        QCOMPARE(c.t->ctx.status->state(), TrayState::Disconnected);
        // Nothing follows: past another wait it is still down, after two starts.
        QVERIFY(testhelpers::waitPastTimer(c.t->ctx.timings.reconnectMs));
        testhelpers::runQueued();
        QCOMPARE(c.starts(), 2);
        QCOMPARE(s->statusText(), QStringLiteral("Tap to Connect"));
    }

    // --- two clients ---------------------------------------------------------------

    // Two starts at once with the same settings: one client runs, the other brings that
    // one's window forward and ends before it reads the store. A client killed outright
    // leaves its socket behind, which keeps no later start from running.
    void twoClientsAtOnce() {
        FakeAccountApi api;
        QVERIFY(api.listen());
        api.setJson(socialPath, fakeapi::ok({{"googleclientid", "gid"}}));
        QTemporaryDir dir;
        const QString envFile = dir.filePath(QStringLiteral(".env"));
        QVERIFY(writeFile(envFile, "BASEURL=https://www.tolvara.test\nBASEURL_API=" +
                                       api.baseUrl().toUtf8() + "\n"));
        const QString settings = dir.filePath(QStringLiteral("config/Tolvara.conf"));
        QVERIFY(writeFile(settings, "[General]\nemail=shared@example.com\ndarkmode=true\n"));
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLVARA_SETTINGS_FILE"), settings);
        env.insert(QStringLiteral("TOLVARA_SECRET_STORE"), QStringLiteral("memory"));
        env.insert(QStringLiteral("TOLVARA_TEMP_DIR"), dir.filePath(QStringLiteral("private")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("TOLVARA_LOG_NAVIGATION"), QStringLiteral("1"));
        env.insert(QStringLiteral("TOLVARA_LOG_WINDOW"), QStringLiteral("1"));
        env.insert(QStringLiteral("TOLVARA_TIMINGS"), QStringLiteral("splash=100"));
        env.insert(QStringLiteral("TOLVARA_INSTALL_DIR"), dir.filePath(QStringLiteral("install")));
        // Ended by signals here, the clients cannot take their socket with them.
        const QString instance =
            SingleInstance::currentName(PreferenceStore::locationFor(settings), true, 10000).name;
        auto removeSocket = qScopeGuard([&] { QLocalServer::removeServer(instance); });
        const auto raised = [](ClientProcess& c) {
            return QTest::qWaitFor(
                [&] { return c.output.contains(QLatin1String("window: raised")); }, 10000);
        };
        const auto handedOver = [](ClientProcess& c) {
            // It made no window, so it read no store.
            return c.process.state() == QProcess::NotRunning &&
                   c.process.exitStatus() == QProcess::NormalExit && c.process.exitCode() == 0 &&
                   !c.output.contains(QLatin1String("navigation:"));
        };

        ClientProcess first, second;
        first.start(envFile, env);
        second.start(envFile, env);
        // Whichever takes the name first is the client.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return first.process.state() == QProcess::NotRunning ||
                       second.process.state() == QProcess::NotRunning;
            },
            15000));
        ClientProcess& running = first.process.state() == QProcess::Running ? first : second;
        ClientProcess& ended = &running == &first ? second : first;
        QVERIFY2(handedOver(ended), qPrintable(ended.output));
        QVERIFY2(running.reached(QStringLiteral("LoginScreen")), qPrintable(running.output));
        QVERIFY2(raised(running), qPrintable(running.output));
        QVERIFY(api.waitForCount(socialPath, 1));
        QCOMPARE(api.count(socialPath), 1);

        running.process.kill();
        QVERIFY(running.process.waitForFinished(10000));
        ClientProcess next, later;
        next.start(envFile, env);
        QVERIFY2(next.reached(QStringLiteral("LoginScreen")), qPrintable(next.output));
        // The new client holds the name again.
        later.start(envFile, env);
        QVERIFY(later.process.waitForFinished(10000));
        QVERIFY2(handedOver(later), qPrintable(later.output));
        QVERIFY2(raised(next), qPrintable(next.output));
        QCOMPARE(next.process.state(), QProcess::Running);
        next.process.terminate();
        QVERIFY(next.process.waitForFinished(10000));

        // The shared settings file is intact and keeps what it held.
        QSettings after(settings, QSettings::IniFormat);
        QCOMPARE(after.status(), QSettings::NoError);
        QCOMPARE(after.value(QStringLiteral("email")).toString(),
                 QStringLiteral("shared@example.com"));
        QCOMPARE(after.value(QStringLiteral("darkmode")).toString(), QStringLiteral("true"));
        for (const QString& out : {first.output, second.output, next.output, later.output})
            QVERIFY2(!out.contains(QLatin1String("ERROR: AddressSanitizer")) &&
                         !out.contains(QLatin1String("runtime error:")),
                     qPrintable(out));
    }
};

int main(int argc, char** argv) {
    // As root, a mount namespace of our own (before any thread exists) lets a test make a
    // folder read-only for root as well, without touching the machine's mounts.
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        privateMounts = true;
    QApplication app(argc, argv);
    TestFaults tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_faults.moc"
