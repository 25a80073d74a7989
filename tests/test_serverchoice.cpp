// The rule behind both server screens: what a press does, and what an OK to "disconnect
// currect connection?" does on each screen.
#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/serverchoice.h"
#include "fixtures/testcontext.h"

#include <QSignalSpy>
#include <QTest>

using Rules = ServerChoice::Rules;
using After = ServerChoice::AfterConfirm;

namespace {
constexpr qint64 kStored = 201;
constexpr qint64 kOther = 301;
// Lies outside the stored states 0 and 1, so a table can ask for an absent key in an ordinary
// qint64 column.
constexpr qint64 kNoKey = -1; // isconnected absent
} // namespace

class TestServerChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asksOnlyWhileAConnectionIsMarked_data();
    void asksOnlyWhileAConnectionIsMarked();
    void confirmed_data();
    void confirmed();
    void chooseStoresTheSwitch();
    void eachScreenKeepsItsQuestion();
};

void TestServerChoice::asksOnlyWhileAConnectionIsMarked_data() {
    QTest::addColumn<qint64>("isconnected");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing marked") << kNoKey << false;
    QTest::newRow("chosen, not connected (0)") << qint64(0) << true;
    QTest::newRow("connected (1)") << qint64(1) << true;
}

// Both rule sets are run over one store. The question hangs on the key being there, not on its
// value: 0 asks just as 1 does.
void TestServerChoice::asksOnlyWhileAConnectionIsMarked() {
    QFETCH(qint64, isconnected);
    QFETCH(bool, asks);
    TestContext t;
    PreferenceStore& store = t.openStore();
    // Storing kNoKey would create the key with -1, and the "nothing marked" row would then test a
    // key that is present.
    if (isconnected != kNoKey)
        store.set(Keys::isconnected, isconnected);
    for (Rules rules : {Rules::Locations, Rules::ServerList}) {
        ServerChoice choice(t.ctx, rules);
        choice.readStore();
        QCOMPARE(choice.needsConfirmation(), asks);
    }
}

void TestServerChoice::confirmed_data() {
    QTest::addColumn<int>("rules");
    QTest::addColumn<qint64>("isconnected");
    QTest::addColumn<qint64>("pressed");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("stops");
    QTest::addColumn<qint64>("isconnectedAfter"); // kNoKey: removed

    // The enums travel as int, a type QTest already knows and can print; confirmed() casts the
    // rules back.
    const int L = int(Rules::Locations), S = int(Rules::ServerList);
    const int choose = int(After::Choose), stay = int(After::StayHere);
    QTest::newRow("locations: the running server disconnects")
        << L << qint64(1) << kStored << stay << 1 << kNoKey;
    QTest::newRow("locations: another server switches; the connection screen ends the old")
        << L << qint64(1) << kOther << choose << 0 << qint64(1);
    // Pressed id and stored id are both 201, as in the first row, but isconnected is 0, so nothing
    // is stopped and the key stays.
    QTest::newRow("locations: the stored server while only chosen switches")
        << L << qint64(0) << kStored << choose << 0 << qint64(0);
    QTest::newRow("list: the stored server disconnects and stays")
        << S << qint64(1) << kStored << stay << 1 << kNoKey;
    // The same input as the second locations row (1 stored, 301 pressed) ends the tunnel here
    // first: one notice, key removed, and the answer is still Choose.
    QTest::newRow("list: another server disconnects, then switches")
        << S << qint64(1) << kOther << choose << 1 << kNoKey;
    QTest::newRow("list: an attempt in progress ends, then switches")
        << S << qint64(0) << kOther << choose << 1 << kNoKey;
}

// Stops are counted by their notices: the spy listens on a Notices object put into the context
// before the choice is built.
void TestServerChoice::confirmed() {
    QFETCH(int, rules);
    QFETCH(qint64, isconnected);
    QFETCH(qint64, pressed);
    QFETCH(int, after);
    QFETCH(int, stops);
    QFETCH(qint64, isconnectedAfter);

    TestContext t;
    Notices notices;
    t.ctx.notices = &notices;
    QSignalSpy shown(&notices, &Notices::requested);
    PreferenceStore& store = t.openStore();
    store.set(Keys::serverid, kStored);
    store.set(Keys::isconnected, isconnected);

    ServerChoice choice(t.ctx, Rules(rules));
    choice.readStore();
    QCOMPARE(int(choice.confirmed(pressed)), after);
    // get() gives an optional, so a removed key (nullopt) is told apart from a stored 0.
    QCOMPARE(store.get(Keys::isconnected),
             isconnectedAfter == kNoKey ? std::nullopt : std::optional<qint64>(isconnectedAfter));
    QCOMPARE(shown.size(), stops);
    if (stops) {
        QCOMPARE(shown.first().first().toString(), QStringLiteral("Disconnected from VPN."));
        QVERIFY(!choice.runsOn(kStored)); // rows drawn after it no longer show it running
    }
    QCOMPARE(store.value(Keys::clickfromsever), 0); // an OK alone never chooses
}

// Reads the three keys back through a reopened store, so values held just in memory would fail.
// From 201 with isconnected 1, choose(301) must leave 301, 0 and 1.
void TestServerChoice::chooseStoresTheSwitch() {
    TestContext t;
    PreferenceStore& store = t.openStore();
    store.set(Keys::serverid, kStored);
    store.set(Keys::isconnected, 1);
    ServerChoice choice(t.ctx, Rules::Locations);
    choice.readStore();
    QVERIFY(choice.runsOn(kStored));
    QVERIFY(!choice.runsOn(kOther));
    choice.choose(kOther);
    auto reopened = t.reopenedStore();
    QCOMPARE(reopened->get(Keys::serverid), std::optional<qint64>(kOther));
    QCOMPARE(reopened->get(Keys::isconnected), std::optional<qint64>(0));
    QCOMPARE(reopened->get(Keys::clickfromsever), std::optional<qint64>(1));
}

// The two texts differ by one word: the server list has "you" after "sure". Sharing one string
// between the screens would break this test.
void TestServerChoice::eachScreenKeepsItsQuestion() {
    TestContext t;
    QCOMPARE(ServerChoice(t.ctx, Rules::Locations).confirmationText(),
             QStringLiteral("Are you sure want to disconnect currect connection?"));
    QCOMPARE(ServerChoice(t.ctx, Rules::ServerList).confirmationText(),
             QStringLiteral("Are you sure you want to disconnect currect connection?"));
}

// No widgets are used, so a QCoreApplication without a display is enough. The .moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerChoice)
#include "test_serverchoice.moc"
