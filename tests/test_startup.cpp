#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/splashscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/shell/startup.h"
#include "ui/shell/windowsetup.h"
#include "ui/widgets/styling.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splashRoutes_data();
    void splashRoutes();
    void splashWaitsForItsDelay();
    void splashLogoFollowsTheme();
    void themeIsDarkUntilStoredChoiceApplies_data();
    void themeIsDarkUntilStoredChoiceApplies();
    void toggleThemeAlwaysNotifies();
    void textStylesFollowMode();
    void windowConstraints();
    void closeStopsAndClearsNothing();
    void trayArgument_data();
    void trayArgument();
    void trayStartShowsNoWindowUntilAsked();
};

void TestStartup::splashRoutes_data() {
    QTest::addColumn<QVariant>("token");     // invalid: absent
    QTest::addColumn<QVariant>("serviceid"); // invalid: absent
    QTest::addColumn<QString>("screen");
    QTest::addColumn<qint64>("serviceId");
    const QVariant none;
    QTest::newRow("empty store") << none << none << "LoginScreen" << qint64(0);
    QTest::newRow("token, no service") << QVariant("tok") << none << "ServicesScreen" << qint64(0);
    QTest::newRow("token, service 0")
        << QVariant("tok") << QVariant("0") << "ServicesScreen" << qint64(0);
    QTest::newRow("token, service 42")
        << QVariant("tok") << QVariant("42") << "ConnectionScreen" << qint64(42);
    QTest::newRow("empty token counts") << QVariant("") << none << "ServicesScreen" << qint64(0);
    QTest::newRow("service without token") << none << QVariant("42") << "LoginScreen" << qint64(0);
    QTest::newRow("unparsable service")
        << QVariant("tok") << QVariant("abc") << "LoginScreen" << qint64(0);
    QTest::newRow("negative service")
        << QVariant("tok") << QVariant("-3") << "ConnectionScreen" << qint64(-3);
}

void TestStartup::splashRoutes() {
    QFETCH(QVariant, token);
    QFETCH(QVariant, serviceid);
    QFETCH(QString, screen);
    QFETCH(qint64, serviceId);
    TestContext t;
    if (token.isValid())
        t.secrets.values.insert(Keys::accesstoken, token.toString());
    if (serviceid.isValid()) {
        PreferenceStore& s = t.openStore();
        s.set(Keys::serviceid, serviceid.toString());
        s.flush();
        t.prefs = t.reopenedStore();
        t.ctx.prefs = t.prefs.get();
    }
    MainWindow& root = t.window();
    root.start();
    Navigator* nav = root.navigator();
    QVERIFY(qobject_cast<SplashScreen*>(nav->top()));
    QTRY_COMPARE(QString::fromLatin1(nav->top()->metaObject()->className()), screen);
    // The splash replaced itself: there is no way back to it.
    QCOMPARE(nav->screens().size(), 1);
    if (auto* detail = qobject_cast<ConnectionScreen*>(nav->top())) {
        QVERIFY(detail->openedWithBareId());
        QCOMPARE(detail->argumentServiceId(), serviceId);
    }
}

void TestStartup::splashWaitsForItsDelay() {
    TestContext t;
    t.ctx.timings.splashMs = 400;
    t.openStore();
    MainWindow& root = t.window();
    root.start();
    // The splash has read the open store (a zero-delay timer away); the delay is not over.
    testhelpers::runQueued();
    QVERIFY(qobject_cast<SplashScreen*>(root.navigator()->top()));
    QTRY_VERIFY(qobject_cast<LoginScreen*>(root.navigator()->top()));
}

void TestStartup::splashLogoFollowsTheme() {
    TestContext t;
    t.ctx.timings.splashMs = 60000;
    MainWindow& root = t.window();
    root.start();
    auto* splash = qobject_cast<SplashScreen*>(root.navigator()->top());
    QVERIFY(splash);
    QLabel* logo = splash->findChild<QLabel*>();
    t.theme.toggleTheme(true);
    QCOMPARE(logo->property("asset").toString(), QStringLiteral(":/assets/logo.png"));
    t.theme.toggleTheme(false);
    QCOMPARE(logo->property("asset").toString(), QStringLiteral(":/assets/logoblack.png"));
    QVERIFY(!logo->pixmap().isNull());
}

void TestStartup::themeIsDarkUntilStoredChoiceApplies_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("finalDark");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("true") << QVariant(true) << true;
}

void TestStartup::themeIsDarkUntilStoredChoiceApplies() {
    QFETCH(QVariant, stored);
    QFETCH(bool, finalDark);
    TestContext t;
    t.ctx.timings.splashMs = 60000;
    if (stored.isValid()) {
        t.openStore().set(Keys::darkmode, stored.toBool());
        t.prefs->flush();
        t.prefs = t.reopenedStore();
        t.ctx.prefs = t.prefs.get();
    }
    QList<bool> modes;
    QObject watching; // gone before what it captures
    connect(&t.theme, &ThemeProvider::changed, &watching, [&](bool dark) { modes.append(dark); });
    QVERIFY(t.theme.isDark());
    MainWindow& root = t.window();
    QSignalSpy framed(&root, &MainWindow::firstFrameShown);
    root.start();
    QVERIFY(t.theme.isDark()); // the first frame is dark
    QTRY_COMPARE(modes.size(), 1);
    QCOMPARE(modes.first(), finalDark);
    QCOMPARE(t.theme.isDark(), finalDark);
    // Both ways by which the stored choice is applied are past: the first frame, and the
    // delay for a window that is never painted.
    QTRY_COMPARE(framed.size(), 1);
    QVERIFY(testhelpers::waitPastTimer(t.ctx.timings.unpaintedThemeMs));
    testhelpers::runQueued();
    QCOMPARE(modes.size(), 1); // applied once
}

void TestStartup::toggleThemeAlwaysNotifies() {
    ThemeProvider theme;
    QSignalSpy spy(&theme, &ThemeProvider::changed);
    theme.toggleTheme(true);
    theme.toggleTheme(true);
    QCOMPARE(spy.size(), 2);
    QVERIFY(theme.isDark());
}

void TestStartup::textStylesFollowMode() {
    QCOMPARE(styling::bodyText(true).color, QColor(Qt::white));
    QCOMPARE(styling::bodyText(false).color, QColor::fromRgba(0xFF182039));
    QCOMPARE(styling::darkText(true).color, QColor(Qt::black));
    QCOMPARE(styling::darkText(false).color, QColor(Qt::black));
    QCOMPARE(styling::darkBoldText(false).weight, 700);
    QCOMPARE(styling::tinyTextOnAccent(false).size, 10);
}

void TestStartup::windowConstraints() {
    TestContext t;
    QWidget window;
    window.setWindowState(Qt::WindowMaximized);
    WindowSetup::prepare(&window);
    WindowSetup::show(&window);
    QCOMPARE(window.size(), QSize(650, 1050));
    QCOMPARE(window.minimumSize(), QSize(650, 1050));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    window.resize(400, 400);
    QCOMPARE(window.size(), QSize(650, 1050));
    window.resize(900, 1200);
    QCOMPARE(window.size(), QSize(900, 1200));

    MainWindow& root = t.window();
    QCOMPARE(root.windowTitle(), QStringLiteral("Tolvara"));
}

void TestStartup::closeStopsAndClearsNothing() {
    TestContext t;
    PreferenceStore& s = t.openStore();
    s.set(Keys::accesstoken, QStringLiteral("tok"));
    MainWindow& root = t.window();
    // Marked up after the start has looked for a tunnel to take over.
    s.set(Keys::isconnected, 1);
    QSignalSpy closing(t.ctx.windowEvents, &WindowEvents::closing);
    QVERIFY(root.close());
    QCOMPARE(closing.size(), 1);
    QCOMPARE(s.get(Keys::isconnected), qint64(1));
    QCOMPARE(s.get(Keys::accesstoken), QStringLiteral("tok"));
}

void TestStartup::trayArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inTray");
    QTest::addColumn<QString>("envFile"); // empty: none given
    QTest::newRow("plain") << QStringList{"tolvara"} << false << "";
    QTest::newRow("at sign-in") << QStringList{"tolvara", "--autostart"} << true << "";
    QTest::newRow("after the settings file")
        << QStringList{"tolvara", "--env-file", "/x/a.env", "--autostart"} << true << "/x/a.env";
    QTest::newRow("before the settings file")
        << QStringList{"tolvara", "--autostart", "--env-file", "/x/a.env"} << true << "/x/a.env";
    QTest::newRow("a settings file of that name")
        << QStringList{"tolvara", "--env-file", "--autostart"} << false << "--autostart";
    QTest::newRow("beside an option of a later version")
        << QStringList{"tolvara", "--later-option", "--autostart"} << true << "";
}

void TestStartup::trayArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, inTray);
    QFETCH(QString, envFile);
    QCOMPARE(Startup::startsInTray(arguments), inTray);
    if (!envFile.isEmpty())
        QCOMPARE(Startup::configurationPath(arguments), envFile);
}

// The real executable, started as the sign-in entry starts it: no window is painted, yet
// the start goes on as any start does: the store opens (so the credential store was asked
// without a first frame) and the tunnel left by the last run is looked for, here one that
// is gone, whose keys the start clears. The window comes when the user asks for it: here
// by a second start, which asks the way the tray's Show does.
void TestStartup::trayStartShowsNoWindowUntilAsked() {
    QTemporaryDir dir;
    const QString envFile = dir.filePath(QStringLiteral(".env"));
    const QString settings = dir.filePath(QStringLiteral("config/Tolvara.conf"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    };
    QVERIFY(
        write(envFile, "BASEURL=https://www.tolvara.test\nBASEURL_API=http://127.0.0.1:9/api\n"));
    // A tunnel of the last run whose process is no OpenVPN: this test.
    QVERIFY(write(settings, "[General]\nisconnected=1\ntunnelport=1194\ntunnelprocessid=" +
                                QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto set = [&env](const char* name, const QString& value) {
        env.insert(QLatin1String(name), value);
    };
    set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    set("TOLVARA_SETTINGS_FILE", settings);
    set("TOLVARA_TEMP_DIR", dir.filePath(QStringLiteral("private")));
    set("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    set("XDG_RUNTIME_DIR", runtime);
    // No credential store to wait for: it answers at once that there is none.
    set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("disabled:"));
    set("TOLVARA_LOG_NAVIGATION", QStringLiteral("1"));
    set("TOLVARA_LOG_FIRST_FRAME", QStringLiteral("1"));
    set("TOLVARA_LOG_WINDOW", QStringLiteral("1"));
    // Only the start in the tray can let the credential store go: the delay after which
    // an unpainted window does so is longer than the test.
    set("TOLVARA_TIMINGS", QStringLiteral("splash=0,unpainted=3600000"));
    env.remove(QStringLiteral("TOLVARA_SECRET_STORE"));
    const QString program = QStringLiteral(TOLVARA_BINARY_DIR "/tolvara");

    QProcess client;
    QString output;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    connect(&client, &QProcess::readyRead, this,
            [&] { output += QString::fromUtf8(client.readAll()); });
    const auto stop = qScopeGuard([&client] {
        client.kill();
        client.waitForFinished();
    });
    client.start(program, {QStringLiteral("--env-file"), envFile, QStringLiteral("--autostart")});
    QTRY_VERIFY2_WITH_TIMEOUT(
        !QSettings(settings, QSettings::IniFormat).contains(QStringLiteral("tunnelprocessid")),
        qPrintable(output), 20000);
    QVERIFY(!QSettings(settings, QSettings::IniFormat).contains(QStringLiteral("isconnected")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {QStringLiteral("--env-file"), envFile});
    QVERIFY(second.waitForFinished());
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QLatin1String("window: raised")), qPrintable(output),
                              20000);
    // A window shown at the start would have painted its first frame long before the
    // second start got its answer.
    const qsizetype frame = output.indexOf(QLatin1String("first-frame"));
    QVERIFY2(frame < 0 || frame > output.indexOf(QLatin1String("window: raised")),
             qPrintable(output));
    // Shown, it goes on from the splash as any start.
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QLatin1String("navigation: LoginScreen")),
                              qPrintable(output), 20000);
    QCOMPARE(client.state(), QProcess::Running);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
