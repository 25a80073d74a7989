#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/splashscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/shell/windowsetup.h"
#include "ui/widgets/styling.h"

#include <QLabel>
#include <QSignalSpy>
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
    connect(&t.theme, &ThemeProvider::changed, this, [&](bool dark) { modes.append(dark); });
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

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
