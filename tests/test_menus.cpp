/*
 * Drives the header menus of several screens through button and dialog clicks, with a fake account
 * API behind them, and checks what each entry leaves on the navigation stack and in the store.
 * Every test run builds its own Fixture, which seeds a signed-in session, and open() then puts the
 * screen under test on top of a first one. Logout and the refresh entries go through a
 * ConfirmDialog that must be answered before anything changes, while the settings entry navigates
 * at once. The stack positions and the seeded values are shared knowledge: the tests compare
 * against them literally.
 */
#include "fixtures/fakeaccountapi.h"
#include "fixtures/fakeserviceclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "ui/screens/locationsscreen.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/settingsscreen.h"
#include "ui/shell/accountactions.h"
#include "ui/shell/headermenu.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/confirmdialog.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Which header menu a test drives, on which kind of screen.
enum class Host { Services, Settings, Plain };

struct Fixture : FakeServiceClient {
    Fixture() {
        // An empty service list is enough, since the tests count requests to this path and never
        // look at its entries.
        api.setJson(QStringLiteral("/api/services"), fakeapi::servicesList({}));
        api.setJson(QStringLiteral("/api/getsocialloginurl"), fakeapi::ok());
        api.setJson(QStringLiteral("/api/addon-modules/vantorix"), fakeapi::fail("none"));
        // These first four values make up the session: sessionIntact() compares them literally and
        // signOut() expects their keys gone, so a change here must be made in both.
        store->set(Keys::accesstoken, QStringLiteral("tok"));
        store->set(Keys::serverid, 3);
        store->set(Keys::serviceid, QStringLiteral("7"));
        store->set(Keys::isconnected, 1);
        // The values from here on are not part of the session and must survive a logout, which
        // signOut() checks one by one.
        store->set(Keys::email, QStringLiteral("user@tolvara.test"));
        store->set(Keys::userid, QStringLiteral("17"));
        store->set(Keys::darkmode, true);
        store->set(Keys::duration, 120);
        store->set(Keys::numberofservices, 2);
    }
    // A screen carrying the menu, on top of a first screen.
    Screen* open(Host host) {
        // The plain screen takes index 0 and the screen under test index 1, which is why the tests
        // look for it with screens().at(1) and count two screens before a choice takes effect.
        Navigator* nav = t.window().navigator();
        nav->push(new Screen(t.ctx));
        Screen* s = nullptr;
        switch (host) {
        case Host::Services:
            s = new ServicesScreen(t.ctx);
            break;
        case Host::Settings:
            s = new SettingsScreen(t.ctx);
            break;
        case Host::Plain: {
            // The server screens and the connection screen carry moreMenu.
            s = new Screen(t.ctx);
            auto* layout = new QVBoxLayout(s);
            layout->addWidget(HeaderMenu::forServers(s), 0, Qt::AlignRight | Qt::AlignTop);
            break;
        }
        }
        nav->push(s);
        return s;
    }
    // Opens the screen's menu with its button, as a user does; the menu is made then.
    static QMenu* openMenu(Screen* s) { return testhelpers::openHeaderMenu(s); }
    static bool choose(Screen* s, const QString& label) {
        return testhelpers::chooseFromHeaderMenu(s, label);
    }
    // Looks the dialog up afresh on each call and gives null when none is visible, so the tests
    // use it both to find the dialog and to see that it has closed.
    ConfirmDialog* dialog() { return testhelpers::visibleDialog(&t.window()); }
    bool sessionIntact() {
        return store->get(Keys::accesstoken) == QStringLiteral("tok") &&
               store->get(Keys::serverid) == 3 && store->get(Keys::serviceid) == "7" &&
               store->get(Keys::isconnected) == 1;
    }
};

} // namespace

// Lets Host travel through addColumn and QFETCH. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Host)

class TestMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name ending in _data and runs it once per
    // row; settingItem() has no such partner and runs once.
    void items_data();
    void items();
    void signOut_data();
    void signOut();
    void dismissChangesNothing_data();
    void dismissChangesNothing();
    void refresh_data();
    void refresh();
    void settingItem();
};

// Labels and icons are parallel lists in menu order, so an entry added to one needs its
// counterpart at the same index in the other.
void TestMenus::items_data() {
    QTest::addColumn<Host>("host");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("icons");
    QTest::newRow("services list: moreMenu1")
        << Host::Services << QStringList{"Logout", "Refresh VPN Services"}
        << QStringList{":/assets/logout.png", ":/assets/logout.png"};
    QTest::newRow("settings: moreMenu1")
        << Host::Settings << QStringList{"Logout", "Refresh VPN Services"}
        << QStringList{":/assets/logout.png", ":/assets/logout.png"};
    QTest::newRow("server and connection screens: moreMenu")
        << Host::Plain << QStringList{"Setting", "Refresh Servers", "Logout"}
        << QStringList{":/assets/setting.png", ":/assets/refresh.png", ":/assets/logout.png"};
}

void TestMenus::items() {
    QFETCH(Host, host);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, icons);
    Fixture f;
    Screen* s = f.open(host);
    QMenu* menu = Fixture::openMenu(s);
    QVERIFY(menu);
    // The menu is expected to be a child of the tool button that opens it, which is how the test
    // reaches the button.
    auto* button = qobject_cast<QToolButton*>(menu->parent());
    QCOMPARE(button->toolTip(), button->accessibleName());
    QStringList seen;
    for (QAction* a : menu->actions()) {
        seen << a->text();
        // The label was appended just before, so the first action sees size 1 and reads index 0.
        // An action beyond the expected ones gets an empty path, and the image comparison below
        // then fails.
        const QString icon = icons.value(seen.size() - 1);
        QVERIFY(!a->icon().isNull());
        // QIcon has no equality operator, so both icons are rendered at the same size and their
        // pixels compared.
        QCOMPARE(a->icon().pixmap(20, 20).toImage(), QIcon(icon).pixmap(20, 20).toImage());
    }
    // Compared after the loop because a menu with too few entries would pass every check inside
    // it.
    QCOMPARE(seen, labels);
}

void TestMenus::signOut_data() {
    QTest::addColumn<Host>("host");
    QTest::newRow("from the services list") << Host::Services;
    QTest::newRow("from the settings") << Host::Settings;
    QTest::newRow("from a server screen") << Host::Plain;
}

void TestMenus::signOut() {
    QFETCH(Host, host);
    Fixture f;
    Screen* s = f.open(host);
    QVERIFY(Fixture::choose(s, QStringLiteral("Logout")));
    ConfirmDialog* d = f.dialog();
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Logout"));
    QCOMPARE(d->text(), QStringLiteral("Are you sure you want to logout?"));
    QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->acceptButton()->text(), QStringLiteral("Logout"));
    QVERIFY(f.sessionIntact()); // nothing happens before the answer

    QTest::mouseClick(d->acceptButton(), Qt::LeftButton);
    // Waits with the event loop running, as the login screen need not be on top when the click
    // returns.
    QTRY_VERIFY(qobject_cast<LoginScreen*>(f.nav()->top()));
    // Asks for the keys themselves, because a value reset to its default would still count as left
    // behind.
    for (const QString& gone : {Keys::accesstoken.name, Keys::serverid.name, Keys::serviceid.name,
                                Keys::isconnected.name})
        QVERIFY2(!f.store->contains(gone), qPrintable(gone));
    QCOMPARE(f.store->get(Keys::email), QStringLiteral("user@tolvara.test"));
    QCOMPARE(f.store->get(Keys::userid), QStringLiteral("17"));
    QCOMPARE(f.store->get(Keys::darkmode), true);
    QCOMPARE(f.store->get(Keys::duration), qint64(120));
    QCOMPARE(f.store->get(Keys::numberofservices), qint64(2));
    // The screens beneath stay on the stack.
    QCOMPARE(f.nav()->screens().size(), 3);
    // The stack is now the first screen at 0, the menu's screen at 1 and the login screen at 2.
    QCOMPARE(f.nav()->screens().at(1), s);
    QVERIFY(!f.dialog());
    // The removal reached the disk as well.
    QVERIFY(!f.t.reopenedStore()->contains(Keys::serviceid));
}

void TestMenus::dismissChangesNothing_data() {
    QTest::addColumn<Host>("host");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("how"); // 0 "Cancel", 1 click beside the dialog, 2 Escape
    QTest::newRow("logout, cancel") << Host::Services << "Logout" << 0;
    QTest::newRow("logout, beside") << Host::Plain << "Logout" << 1;
    QTest::newRow("logout, escape") << Host::Settings << "Logout" << 2;
    QTest::newRow("refresh services, cancel") << Host::Settings << "Refresh VPN Services" << 0;
    QTest::newRow("refresh services, beside") << Host::Services << "Refresh VPN Services" << 1;
    QTest::newRow("refresh servers, cancel") << Host::Plain << "Refresh Servers" << 0;
    QTest::newRow("refresh servers, beside") << Host::Plain << "Refresh Servers" << 1;
}

void TestMenus::dismissChangesNothing() {
    QFETCH(Host, host);
    QFETCH(QString, item);
    QFETCH(int, how);
    Fixture f;
    Screen* s = f.open(host);
    QVERIFY(Fixture::choose(s, item));
    ConfirmDialog* d = f.dialog();
    QVERIFY(d);
    if (how == 0) {
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    } else if (how == 1) {
        // The click goes to the dialog widget itself, close to its top left corner, so the widget
        // has to reach beyond its visible box for this to count as beside it.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        QTest::keyClick(d, Qt::Key_Escape);
    }
    QTRY_VERIFY(!f.dialog());
    // What a dismissal (or an acceptance by mistake) sets off happens within the click,
    // or on a zero-delay timer after it.
    testhelpers::runQueued();
    // Still the first screen and the menu's screen, so nothing was pushed or removed.
    QCOMPARE(f.nav()->top(), s);
    QCOMPARE(f.nav()->screens().size(), 2);
    QVERIFY(f.sessionIntact());
}

void TestMenus::refresh_data() {
    QTest::addColumn<Host>("host");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("opens");
    QTest::newRow("services list again") << Host::Services << "Refresh VPN Services"
                                         << "ServicesScreen";
    QTest::newRow("services list above settings") << Host::Settings << "Refresh VPN Services"
                                                  << "ServicesScreen";
    QTest::newRow("server locations") << Host::Plain << "Refresh Servers"
                                      << "LocationsScreen";
}

void TestMenus::refresh() {
    QFETCH(Host, host);
    QFETCH(QString, item);
    QFETCH(QString, opens);
    Fixture f;
    Screen* s = f.open(host);
    // Taken before the choice because the services screen may already have fetched its list when
    // it was opened; only a further request counts.
    const int fetches = f.api.count(QStringLiteral("/api/services"));
    QVERIFY(Fixture::choose(s, item));
    ConfirmDialog* d = f.dialog();
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Refresh Servers"));
    QCOMPARE(d->text(), QStringLiteral("Are you sure want to do it?"));
    QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->acceptButton()->text(), QStringLiteral("Yes"));
    QTest::mouseClick(d->acceptButton(), Qt::LeftButton);
    QTRY_COMPARE(QString::fromLatin1(f.nav()->top()->metaObject()->className()), opens);
    // For the services list row the class name above matches even before the click, so it is the
    // third screen that proves a new one was pushed.
    QCOMPARE(f.nav()->screens().size(), 3);
    QCOMPARE(f.nav()->screens().at(1), s); // the screen with the menu stays beneath
    if (opens == QStringLiteral("ServicesScreen"))
        QVERIFY(f.api.waitForCount(QStringLiteral("/api/services"), fetches + 1));
    QVERIFY(f.sessionIntact());
}

void TestMenus::settingItem() {
    Fixture f;
    Screen* s = f.open(Host::Plain);
    QVERIFY(Fixture::choose(s, QStringLiteral("Setting")));
    // Checked straight after the choice: this entry must not ask for confirmation.
    QVERIFY(!f.dialog());
    QTRY_VERIFY(qobject_cast<SettingsScreen*>(f.nav()->top()));
    QCOMPARE(f.nav()->screens().at(1), s);
}

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
