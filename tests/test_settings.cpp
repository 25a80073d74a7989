/*
 * Drives the settings screen through a real window and navigator, against a canned account
 * service, store, clock, browser and theme, and checks what a user would see and what gets stored
 * or sent. Tests build a fresh fixture with a signed-in user, adjust its state or answers, and
 * only then open the screen, because opening it already sends the service request and removes the
 * first-login marker. Results that arrive later are awaited by retrying or by a watch on the
 * network, and effects expected at once are compared directly. Start-at-sign-in tests also hold a
 * separate entry that must outlive the fixture.
 */
#include "fixtures/fakeaccountapi.h"
#include "fixtures/fakeserviceclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "platform/autostart.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/settingsscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/header.h"
#include "ui/widgets/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Lets a whole canned answer travel through a test data column. The declaration has to stand at
// global scope and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CannedAnswer)

namespace {

using testhelpers::byName;

const QString kDetail = QStringLiteral("/api/addon-modules/vantorix");
const QString kStartLabel = QStringLiteral("Start Tolvara when I sign in");

// The entry behind the start switch, away from the user's own: the user's place in a
// temporary XDG_CONFIG_HOME on Linux, a value of the suite's own in the Run key on
// Windows. The entry starts this test program.
struct StartEntry {
    // Destroyed after the destructor's body has run, so the folder still exists while the entry is
    // being removed.
    QTemporaryDir config;

    StartEntry() {
        // Set before the first autostart() call, since the location is worked out anew on each
        // call and must already lead into the temporary folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Starts from no entry, which matters where the entry's place outlasts a single run, as
        // the Run key does.
        autostart().setEnabled(false);
    }
    ~StartEntry() {
        // Removed while the variable still points at the temporary folder; unsetting it first
        // would aim this at the user's own entry.
        autostart().setEnabled(false);
        qunsetenv("XDG_CONFIG_HOME");
    }
    // Builds a new object each time, so a test asks about the entry as it stands now and not
    // through the object the screen holds. Passing another program writes an entry that isn't this
    // program's; the default is this test program's own path.
    Autostart autostart(const QString& program = QCoreApplication::applicationFilePath()) const {
        Autostart::Location location = Autostart::userLocation();
#ifdef Q_OS_WIN
        // Only the name changes; the rest of the location stays as the user's.
        location.name = QStringLiteral("Tolvara settings test");
#endif
        return Autostart(location, program);
    }
};

// A signed-in user with service 7 and user id 17, the values that later turn up in the expected
// query. Tests change the store or the answers after construction and before open().
struct Fixture : FakeServiceClient {
    Fixture() {
        store->set(Keys::accesstoken, QStringLiteral("tok-9"));
        store->set(Keys::email, QStringLiteral("user@tolvara.test"));
        store->set(Keys::serviceid, QStringLiteral("7"));
        store->set(Keys::userid, QStringLiteral("17"));
        // The marker the screen removes once opened. Several tests wait for it to go as the sign
        // that this first work is done.
        store->set(Keys::firsttimelogin, 1);
        // An empty list is enough for the tests that go to the services screen, which only need
        // its loading to end.
        api.setJson(QStringLiteral("/api/services"), fakeapi::servicesList({}));
        api.setJson(QStringLiteral("/api/getsocialloginurl"), fakeapi::ok());
    }
    SettingsScreen* open() {
        auto* s = new SettingsScreen(t.ctx);
        t.window().navigator()->push(s);
        return s;
    }
    // On Linux the screen finds the entry where it would for the user.
    SettingsScreen* open(const StartEntry& entry) {
#ifdef Q_OS_WIN
        auto* s = new SettingsScreen(t.ctx, nullptr, entry.autostart());
        t.window().navigator()->push(s);
        return s;
#else
        Q_UNUSED(entry);
        return open();
#endif
    }
    // The value shown under a row's label.
    static QString valueOf(SettingsScreen* s, const QString& label) {
        // The row is found by its label's name, and its texts by position among the direct
        // children, so a label added to or moved within a row shifts what this reads.
        QWidget* band = byName<QWidget>(s, label);
        const QList<QLabel*> labels = band->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // icon, label, value, then any right-hand texts
        QLabel* value = labels.at(2);
        // A hidden value reads as empty, so callers comparing with an empty string accept either a
        // hidden label or a blank one. Visibility is judged relative to the screen, so it doesn't
        // depend on the window being shown.
        return value->isVisibleTo(s) ? value->text() : QString();
    }
    static QString daysText(SettingsScreen* s) {
        QWidget* band = byName<QWidget>(s, QStringLiteral("Expires On"));
        // The fourth direct label, the first of the right-hand texts after icon, label and value.
        return band->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(3)->text();
    }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void daysRemainingAroundMidnight_data();
    void daysRemainingAroundMidnight();
    void showsAccountDetails();
    void placeholdersOnFailure_data();
    void placeholdersOnFailure();
    void noServiceStored();
    void openingRemovesMarker();
    void manageServices_data();
    void manageServices();
    void themeSwitch();
    void startSwitchFollowsTheEntry_data();
    void startSwitchFollowsTheEntry();
#ifndef Q_OS_WIN
    void startSwitchTurnsBackOnFailure();
#endif
    void links_data();
    void links();
    void backCloses();
};

// The expected counts are the time from now to midnight at the start of the due date, in whole
// days cut toward zero. At 10:00, the day after tomorrow is 38 hours off and gives 1, while today
// is 10 hours past and gives 0, not -1.
void TestSettings::daysRemainingAroundMidnight_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("days");
    const QDate today(2030, 3, 14);
    const QDateTime ten(today, QTime(10, 0));
    const QDateTime noon(today, QTime(12, 0));
    QTest::newRow("10:00, today") << ten << "14/03/2030"
                                  << "0";
    QTest::newRow("10:00, tomorrow") << ten << "15/03/2030"
                                     << "0";
    QTest::newRow("10:00, day after tomorrow") << ten << "16/03/2030"
                                               << "1";
    // 36 hours past is -1.5 days, cut to -1; rounding down would give -2.
    QTest::newRow("12:00, yesterday") << noon << "13/03/2030"
                                      << "-1";
    // One second separates this row from the next: 23:59:59 left counts as 0 days, a full 24 hours
    // as 1.
    QTest::newRow("just after midnight, tomorrow")
        << QDateTime(today, QTime(0, 0, 1)) << "15/03/2030"
        << "0";
    QTest::newRow("midnight, tomorrow") << QDateTime(today, QTime(0, 0)) << "15/03/2030"
                                        << "1";
    // 365 days less 12 hours, so 364.
    QTest::newRow("a year ahead") << noon << "14/03/2031"
                                  << "364";
    // Day and month without leading zeros are accepted, day first: 1 April is 17.5 days off, hence
    // 17.
    QTest::newRow("single digits") << noon << "1/4/2030"
                                   << "17";
}

void TestSettings::daysRemainingAroundMidnight() {
    QFETCH(QDateTime, now);
    QFETCH(QString, due);
    QFETCH(QString, days);
    Fixture f;
    // The clock is fixed before the screen opens, so the count never depends on the real date.
    f.t.clock.at = now;
    f.api.setJson(kDetail, fakeapi::serviceDetail(7, {}, 2, 5, due));
    SettingsScreen* s = f.open();
    QTRY_COMPARE(s->dueDate(), due);
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Expires On")), due);
    QCOMPARE(Fixture::daysText(s), days + QStringLiteral(" Days"));
    QVERIFY(byName<QLabel>(s, QStringLiteral("remains")));
}

void TestSettings::showsAccountDetails() {
    Fixture f;
    f.api.setJson(kDetail, fakeapi::serviceDetail(7, {}, 2, 5, QStringLiteral("31/12/2030"),
                                                  QStringLiteral("VPN Pro")));
    SettingsScreen* s = f.open();
    // Waiting on this value first means the answer has arrived, so the rows after it can be
    // compared without retrying. 2 is the users online and 5 the most allowed.
    QTRY_COMPARE(Fixture::valueOf(s, QStringLiteral("Active Devices")), QStringLiteral("2/5"));
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Email ID")), QStringLiteral("user@tolvara.test"));
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Manage Services")), QStringLiteral("VPN Pro"));
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("VPN Protocols")), QStringLiteral("Automatic"));
    // The leading spaces are part of the expected text.
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Version")), QStringLiteral("    1.0.0"));
    QCOMPARE(s->header()->title(), QStringLiteral("Settings"));
    for (const QString& title : {QStringLiteral("Account Details"), QStringLiteral("VPN Settings"),
                                 QStringLiteral("App Informations")})
        QVERIFY2(byName<QLabel>(s, title), qPrintable(title));
    QCOMPARE(f.api.count(kDetail), 1);
    const RecordedRequest r = f.api.lastRequest(kDetail);
    // Compared as raw bytes, so the order of the parameters counts too. The ids and the token come
    // from the fixture's store.
    QCOMPARE(r.rawQuery, QByteArray("action=getservice&serviceid=7&userid=17"));
    QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-9"));
    QVERIFY(r.header("accept").isEmpty() || r.header("accept") == "*/*");
}

void TestSettings::placeholdersOnFailure_data() {
    QTest::addColumn<CannedAnswer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("due");
    QTest::newRow("failure answer")
        << fakeapi::json(fakeapi::fail("Service not found")) << false << QString();
    // The success flag is a string here, not a boolean, and the valid due date beside it must
    // still not be shown.
    QTest::newRow("success as text")
        << fakeapi::raw(R"({"success":"true","service":{"next_due_date":"31/12/2030"}})",
                        "application/json")
        << false << QString();
    QTest::newRow("not json") << fakeapi::raw("Server error", "text/plain", 500) << false
                              << QString();
    QTest::newRow("server down") << fakeapi::json(fakeapi::ok()) << true << QString();
    // Only the two numbers have the wrong type, yet the title and the due date are expected to
    // stay out as well: the answer counts as a whole.
    QTest::newRow("numbers as text")
        << fakeapi::json(
               fakeapi::ok({{"service", QJsonObject{{"next_due_date", "31/12/2030"},
                                                    {"products", QJsonObject{{"title", "VPN Pro"}}},
                                                    {"onlineusers", "2"},
                                                    {"max_connections", "5"}}}}))
        << false << QString();
    // A well-formed answer whose date isn't in day/month/year form. Its text is shown as it came,
    // but the days stay at 0 and the devices at 0/0, although the answer holds 2 and 5.
    QTest::newRow("due date not a date")
        << fakeapi::json(fakeapi::serviceDetail(7, {}, 2, 5, QStringLiteral("2030-12-31"))) << false
        << "2030-12-31";
}

void TestSettings::placeholdersOnFailure() {
    QFETCH(CannedAnswer, answer);
    QFETCH(bool, closed);
    QFETCH(QString, due);
    Fixture f;
    f.api.setAnswer(kDetail, answer);
    if (closed)
        f.api.close();
    // Set up before the screen opens, so that the answer can't slip by before anyone is watching.
    testhelpers::AnswerWatch taken(f.t.ctx.network);
    SettingsScreen* s = f.open();
    // A closed server receives nothing, so there is no request to wait for in that row.
    if (!closed)
        QVERIFY(f.api.waitForRequest(kDetail));
    // The screen has had its answer, or found nobody there.
    QVERIFY(taken.waitFor(kDetail));
    // Placeholders could be on screen before the answer too, so retrying the comparisons would
    // prove nothing. They are made once, after the answer and the work it queued.
    testhelpers::runQueued();
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Manage Services")), QString());
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Active Devices")), QStringLiteral("0/0"));
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Expires On")), due);
    QCOMPARE(Fixture::daysText(s), QStringLiteral("0 Days"));
    QVERIFY(f.t.notices.isEmpty()); // nothing is shown for this request
    QCOMPARE(f.nav()->top(), s);
}

void TestSettings::noServiceStored() {
    Fixture f;
    f.store->remove(Keys::serviceid);
    f.api.setJson(kDetail, fakeapi::fail("Service not found"));
    testhelpers::AnswerWatch taken(f.t.ctx.network);
    SettingsScreen* s = f.open();
    QVERIFY(f.api.waitForRequest(kDetail));
    // A missing service id is sent as the word null, not left out or left empty.
    QCOMPARE(f.api.lastRequest(kDetail).rawQuery,
             QByteArray("action=getservice&serviceid=null&userid=17"));
    // The screen has had its answer.
    QVERIFY(taken.waitFor(kDetail));
    testhelpers::runQueued();
    QCOMPARE(Fixture::valueOf(s, QStringLiteral("Active Devices")), QStringLiteral("0/0"));
}

void TestSettings::openingRemovesMarker() {
    Fixture f;
    f.store->set(Keys::numberofservices, 2);
    f.open();
    QTRY_VERIFY(!f.store->contains(Keys::firsttimelogin));
    // Only the marker goes; the count of services beside it must survive. It is stored as an int
    // and read back as a 64-bit number, so the comparison needs that type.
    QCOMPARE(f.store->get(Keys::numberofservices), qint64(2));
}

void TestSettings::manageServices_data() {
    QTest::addColumn<QVariant>("count"); // invalid: absent
    QTest::addColumn<bool>("arrow");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("one") << QVariant(1) << false;
    QTest::newRow("two") << QVariant(2) << true;
}

void TestSettings::manageServices() {
    QFETCH(QVariant, count);
    QFETCH(bool, arrow);
    Fixture f;
    // An invalid QVariant leaves the key unset, which is a different case from storing 0.
    if (count.isValid())
        f.store->set(Keys::numberofservices, count.toInt());
    SettingsScreen* s = f.open();
    QTRY_VERIFY(!f.store->contains(Keys::firsttimelogin));
    // The arrow appears only from two services up, but the row below is clicked in every case: it
    // opens the list with or without an arrow.
    QTRY_COMPARE(byName<QLabel>(s, QStringLiteral("More services"))->isVisibleTo(s), arrow);
    auto* band = byName<QAbstractButton>(s, QStringLiteral("Manage Services"));
    QVERIFY(band);
    QCOMPARE(band->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(band, Qt::LeftButton);
    auto* list = qobject_cast<ServicesScreen*>(f.nav()->top());
    QVERIFY(list);
    // The list lies on top of the settings screen and doesn't replace it, which is what lets the
    // back button return to this same object.
    QCOMPARE(f.nav()->screens().first(), s);
    // The marker is gone, so the list offers its way back here.
    QTRY_VERIFY(!list->isLoading());
    QVERIFY(list->header()->backButton()->isVisibleTo(list));
    QTest::mouseClick(list->header()->backButton(), Qt::LeftButton);
    QCOMPARE(f.nav()->top(), s);
}

void TestSettings::themeSwitch() {
    Fixture f;
    // Fixes the starting point as light, so that the first click must turn the theme dark.
    f.t.theme.toggleTheme(false);
    auto* beneath = new LoginScreen(f.t.ctx);
    f.nav()->push(beneath);
    SettingsScreen* s = f.open();
    auto* toggle = byName<QAbstractButton>(s, QStringLiteral("Theme"));
    QVERIFY(toggle);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());
    QLabel* title = byName<QLabel>(s, QStringLiteral("Account Details"));
    // Kept from before the click, to show later that the label really changed colour and that it
    // came back to the same one.
    const QColor lightTitle = title->palette().color(QPalette::WindowText);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(f.t.theme.isDark());
    QVERIFY(toggle->isChecked());
    // Storing may finish after the click, so it is retried, while the colours below must already
    // be right.
    QTRY_COMPARE(f.store->get(Keys::darkmode), true);
    // Every screen follows at once, the one beneath too.
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Without this, a title that was white from the start would pass the check above.
    QVERIFY(lightTitle != QColor(Qt::white));
    QCOMPARE(byName<QLabel>(beneath, QStringLiteral("Tolvara"))->property("asset").toString(),
             QStringLiteral(":/assets/logo.png"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), darkTheme().screenBackground);
    // Kept for the next start.
    QCOMPARE(f.t.reopenedStore()->get(Keys::darkmode), true);

    // Space toggles it back, as for any switch.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(!f.t.theme.isDark());
    QVERIFY(!toggle->isChecked());
    QTRY_COMPARE(f.store->get(Keys::darkmode), false);
    QCOMPARE(title->palette().color(QPalette::WindowText), lightTitle);
}

void TestSettings::startSwitchFollowsTheEntry_data() {
    QTest::addColumn<QString>("existing"); // the program the entry starts; "": none, "us"
    QTest::addColumn<bool>("on");
    QTest::newRow("none") << "" << false;
    QTest::newRow("ours") << "us" << true;
    // An entry that starts some other program leaves the switch off. Turning it on then makes the
    // entry this program's own, as the isEnabled() check after Space shows.
    QTest::newRow("another program's") << "/opt/other/tolvara" << false;
}

void TestSettings::startSwitchFollowsTheEntry() {
    QFETCH(QString, existing);
    QFETCH(bool, on);
    // Declared before the fixture so that it is destroyed after it, and filled before the screen
    // opens, since the switch takes its first state from the entry.
    StartEntry entry;
    if (existing == u"us")
        QVERIFY(entry.autostart().setEnabled(true));
    else if (!existing.isEmpty())
        QVERIFY(entry.autostart(existing).setEnabled(true));
    Fixture f;
    SettingsScreen* s = f.open(entry);
    auto* toggle = byName<QAbstractButton>(s, kStartLabel);
    QVERIFY(toggle);
    // Named as its row reads.
    QCOMPARE(byName<QLabel>(s, kStartLabel)->text(), kStartLabel);
    QVERIFY(toggle->isCheckable());
    QCOMPARE(toggle->isChecked(), on);

    // Tab comes to it after the theme switch, and Space turns it over.
    QVERIFY(QTest::qWaitForWindowActive(&f.t.window()));
    byName<QAbstractButton>(s, QStringLiteral("Theme"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), toggle);
    QTest::keyClick(toggle, Qt::Key_Space);
    // Switch and entry are checked together each time. With no entry, Space gives on and enabled,
    // and the click gives off and disabled again.
    QCOMPARE(toggle->isChecked(), !on);
    QCOMPARE(entry.autostart().isEnabled(), !on);
    // And a click turns it back.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->isChecked(), on);
    QCOMPARE(entry.autostart().isEnabled(), on);
    QVERIFY(f.t.notices.isEmpty());
}

#ifndef Q_OS_WIN
// Not built on Windows, where the entry is a registry value and has no folder that a file could
// block.
void TestSettings::startSwitchTurnsBackOnFailure() {
    StartEntry entry;
    // The autostart folder cannot be made: a file has its name.
    const QString folder = entry.autostart().location().folder;
    // Created after the entry's constructor has run and before the click, as an empty file at the
    // very path where the folder would go.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Fixture f;
    SettingsScreen* s = f.open(entry);
    auto* toggle = byName<QAbstractButton>(s, kStartLabel);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    // Exactly one notice, and it names the folder, so the user can tell what stood in the way. It
    // also shows that the click did try, and that the switch wasn't simply left alone.
    QCOMPARE(f.t.notices.size(), 1);
    QVERIFY2(f.t.notices.first().contains(folder), qPrintable(f.t.notices.first()));
}
#endif

void TestSettings::links_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("terms") << "Terms of Service"
                           << "https://www.tolvara.test/terms-conditions" << true;
    QTest::newRow("privacy fails") << "Privacy Policy"
                                   << "https://www.tolvara.test/privacy-policy" << false;
}

void TestSettings::links() {
    QFETCH(QString, row);
    QFETCH(QString, url);
    QFETCH(bool, opens);
    Fixture f;
    // Decides whether the fake browser reports success.
    f.t.browser.succeed = opens;
    testhelpers::AnswerWatch taken(f.t.ctx.network);
    SettingsScreen* s = f.open();
    QTRY_VERIFY(!f.store->contains(Keys::firsttimelogin));
    QTest::mouseClick(byName<QAbstractButton>(s, row), Qt::LeftButton);
    // The address is recorded even when opening fails, so both rows check it before they part
    // ways.
    QCOMPARE(f.t.browser.opened, QList<QUrl>{QUrl(url)});
    if (opens) {
        // The link's notice would have come with the click; the screen's request, whose
        // answer could bring another, has been answered too.
        QVERIFY(taken.waitFor(kDetail));
        testhelpers::runQueued();
        QVERIFY(f.t.notices.isEmpty());
    } else {
        // The whole list is compared, so a second notice would fail the test as well.
        QTRY_COMPARE(f.t.notices, QStringList{"Could not launch"});
    }
}

void TestSettings::backCloses() {
    Fixture f;
    // Gives the back button a screen to return to; the settings screen would otherwise be the only
    // one pushed here.
    auto* beneath = new ServicesScreen(f.t.ctx);
    f.nav()->push(beneath);
    SettingsScreen* s = f.open();
    QToolButton* back = s->header()->backButton();
    QVERIFY(back->isVisibleTo(s));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(f.nav()->top(), beneath);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
