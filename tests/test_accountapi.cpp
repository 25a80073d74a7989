#include "core/account/accountapi.h"
#include "core/account/apiclient.h"
#include "core/account/catalogue.h"
#include "core/account/records.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "fixtures/waits.h"
#include "ui/screens/loginscreen.h"
#include "ui/screens/servicesscreen.h"
#include "ui/screens/settingsscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Sends one request through the client and waits for its answer.
ApiAnswer fetch(TestContext& t, const ApiClient::Request& request) {
    ApiClient client(t.ctx);
    QObject context;
    std::optional<ApiAnswer> got;
    client.get(request, &context, [&](const ApiAnswer& a) { got = a; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 10000))
        return {};
    return *got;
}

using fakeapi::array;

QStringList names(const QJsonArray& groups) {
    QStringList out;
    for (const QJsonValue& g : groups)
        out << g.toObject().value(QStringLiteral("server_group_name")).toString();
    return out;
}

} // namespace

class TestAccountApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestAddress_data();
    void requestAddress();
    void formBody_data();
    void formBody();
    void bearerOnlyOnServiceEndpoints();
    void everyCallOnTheWire_data();
    void everyCallOnTheWire();
    void successIsJsonTrueOnly_data();
    void successIsJsonTrueOnly();
    void charset_data();
    void charset();
    void unreadableAnswers_data();
    void unreadableAnswers();
    void lateAnswerAfterContextGone();
    void timeLimit_data();
    void timeLimit();
    void webLink_data();
    void webLink();

    void activeServices_data();
    void activeServices();
    void usableServer_data();
    void usableServer();
    void grouping();
    void groupKeysKeepTheirType();
    void groupingManyLocations();
    void cataloguesSharedWhileHeld();
    void search_data();
    void search();
};

void TestAccountApi::requestAddress_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sentPath");
    QTest::addColumn<QByteArray>("sentQuery");
    QTest::newRow("base ending in /api") << "/api"
                                         << "/login"
                                         << "/api/login" << QByteArray();
    QTest::newRow("trailing slash kept") << "/api/"
                                         << "/login"
                                         << "/api//login" << QByteArray();
    QTest::newRow("no prefix") << ""
                               << "/services"
                               << "/services" << QByteArray();
    QTest::newRow("detail query as written")
        << "/api"
        << "/addon-modules/vantorix?action=getservice&serviceid=7&userid=17"
        << "/api/addon-modules/vantorix" << QByteArray("action=getservice&serviceid=7&userid=17");
    QTest::newRow("space is escaped")
        << "/api"
        << "/addon-modules/vantorix?action=getservice&serviceid=7&userid=a b"
        << "/api/addon-modules/vantorix"
        << QByteArray("action=getservice&serviceid=7&userid=a%20b");
}

void TestAccountApi::requestAddress() {
    QFETCH(QString, prefix);
    QFETCH(QString, path);
    QFETCH(QString, sentPath);
    QFETCH(QByteArray, sentQuery);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl(prefix));
    t.openStore();
    fetch(t, {path, ApiClient::Auth::None, {}, 0});
    QCOMPARE(api.requests().size(), 1);
    QCOMPARE(api.requests().first().path, sentPath);
    QCOMPARE(api.requests().first().rawQuery, sentQuery);
}

void TestAccountApi::formBody_data() {
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("order kept") << FormFields{{"z", "1"}, {"a", "2"}} << QByteArray("z=1&a=2");
    QTest::newRow("non-ascii") << FormFields{{"email", QStringLiteral("jörg@bücher.test")},
                                             {"password", "Ωmega"}}
                               << QByteArray(
                                      "email=j%C3%B6rg%40b%C3%BCcher.test&password=%CE%A9mega");
    QTest::newRow("reserved characters")
        << FormFields{{"email", "a+b@x.test"}, {"password", "p&q=r %s/?#"}}
        << QByteArray("email=a%2Bb%40x.test&password=p%26q%3Dr%20%25s%2F%3F%23");
    QTest::newRow("blank values") << FormFields{{"email", " "}, {"password", ""}}
                                  << QByteArray("email=%20&password=");
}

void TestAccountApi::formBody() {
    QFETCH(FormFields, fields);
    QFETCH(QByteArray, raw);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore().set(Keys::accesstoken, QStringLiteral("secret-token"));
    api.setJson(QStringLiteral("/api/login"), fakeapi::fail(QStringLiteral("no")));
    ApiClient client(t.ctx);
    QObject context;
    bool done = false;
    client.postForm(QStringLiteral("/login"), fields, &context,
                    [&](const ApiAnswer&) { done = true; });
    QTRY_VERIFY(done);
    const RecordedRequest r = api.lastRequest(QStringLiteral("/api/login"));
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.body, raw);
    QCOMPARE(r.form(), fields);
    QCOMPARE(r.header("content-type"),
             QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    QVERIFY(r.header("authorization").isEmpty());
}

// The sign-in endpoints never carry the token; the services list and the service detail
// carry the one stored when each request leaves.
void TestAccountApi::bearerOnlyOnServiceEndpoints() {
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    PreferenceStore& store = t.openStore();
    store.set(Keys::accesstoken, QStringLiteral("old-token"));
    store.set(Keys::serviceid, QStringLiteral("7"));
    api.setJson(QStringLiteral("/api/getsocialloginurl"), fakeapi::ok());
    api.setJson(QStringLiteral("/api/login"),
                fakeapi::signIn(QStringLiteral("new-token"), 17, QStringLiteral("a@b.test")));
    api.setJson(QStringLiteral("/api/services"), fakeapi::servicesList({}));
    api.setJson(QStringLiteral("/api/addon-modules/vantorix"), fakeapi::serviceDetail(7, {}));
    MainWindow& root = t.window();
    auto* login = new LoginScreen(t.ctx);
    root.navigator()->push(login);
    testhelpers::signInAs(login, QStringLiteral("a@b.test"), QStringLiteral("pw"));
    QVERIFY(api.waitForRequest(QStringLiteral("/api/services")));
    root.navigator()->push(new SettingsScreen(t.ctx));
    QVERIFY(api.waitForRequest(QStringLiteral("/api/addon-modules/vantorix")));

    const QList<std::pair<QString, QByteArray>> expected = {
        {QStringLiteral("/api/getsocialloginurl"), QByteArray()},
        {QStringLiteral("/api/login"), QByteArray()},
        {QStringLiteral("/api/services"), QByteArray("Bearer new-token")},
        {QStringLiteral("/api/addon-modules/vantorix"), QByteArray("Bearer new-token")},
    };
    for (const auto& [path, authorization] : expected) {
        QCOMPARE(api.count(path), 1);
        QCOMPARE(api.lastRequest(path).header("authorization"), authorization);
    }
    const RecordedRequest social = api.lastRequest(QStringLiteral("/api/getsocialloginurl"));
    QCOMPARE(social.header("content-type"), QByteArray("application/json"));
    QCOMPARE(social.header("accept"), QByteArray("application/json"));
}

namespace {
// One typed call as a caller makes it.
struct WireCase {
    std::function<void(AccountApi&, QObject*, AccountApi::Done)> call;
    QByteArray method;
    QString path;
    QByteArray query;
    QByteArray authorization;
    QByteArray accept;
    FormFields form;
};

QList<WireCase> wireCases() {
    return {
        {[](AccountApi& a, QObject* g, AccountApi::Done d) {
             a.signIn(QStringLiteral(" a@b.test"), QStringLiteral("p w&"), g, d);
         },
         "POST",
         "/api/login",
         {},
         {},
         {},
         {{"email", " a@b.test"}, {"password", "p w&"}}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) {
             a.googleSignIn({{"email", "g@b.test"}, {"oauth_provider", "google"}}, g, d);
         },
         "POST",
         "/api/mobilelogin",
         {},
         {},
         {},
         {{"email", "g@b.test"}, {"oauth_provider", "google"}}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) { a.appleSignIn("c0de", g, d); },
         "POST",
         "/api/loginwithapple",
         {},
         {},
         {},
         {{"id_token", "c0de"}, {"oauth_provider", "apple"}}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) { a.socialSettings(g, d); },
         "GET",
         "/api/getsocialloginurl",
         {},
         {},
         "application/json",
         {}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) { a.services(g, d); },
         "GET",
         "/api/services",
         {},
         "Bearer tok",
         {},
         {}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) {
             a.serviceDetail(QStringLiteral("null"), QStringLiteral("5"), g, d);
         },
         "GET",
         "/api/addon-modules/vantorix",
         "action=getservice&serviceid=null&userid=5",
         "Bearer tok",
         {},
         {}},
        {[](AccountApi& a, QObject* g, AccountApi::Done d) {
             a.serviceDetailForConnection(42, QStringLiteral("5"), 20000, g, d);
         },
         "GET",
         "/api/addon-modules/vantorix",
         "action=getservice&serviceid=42&userid=5",
         "Bearer tok",
         "application/json",
         {}},
    };
}
} // namespace

void TestAccountApi::everyCallOnTheWire_data() {
    QTest::addColumn<int>("index");
    const QList<WireCase> cases = wireCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].path + QLatin1Char(' ') + QString::number(i))) << i;
}

void TestAccountApi::everyCallOnTheWire() {
    QFETCH(int, index);
    const WireCase c = wireCases().at(index);
    FakeAccountApi api;
    QVERIFY(api.listen());
    api.setJson(c.path, fakeapi::ok());
    TestContext t(api.baseUrl());
    t.openStore().set(Keys::accesstoken, QStringLiteral("tok"));
    AccountApi accounts(t.ctx);
    QObject guard;
    bool answered = false;
    c.call(accounts, &guard, [&](const ApiAnswer& answer) { answered = answer.success(); });
    QTRY_VERIFY(answered);
    const RecordedRequest r = api.lastRequest(c.path);
    QCOMPARE(r.method, c.method);
    QCOMPARE(r.rawQuery, c.query);
    QCOMPARE(r.header("authorization"), c.authorization);
    QCOMPARE(r.header("accept"), c.accept);
    QCOMPARE(r.form(), c.form);
}

void TestAccountApi::successIsJsonTrueOnly_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("true") << 200 << QByteArray(R"({"success":true})") << true << QString();
    QTest::newRow("text true") << 200 << QByteArray(R"({"success":"true","message":"m"})") << false
                               << "m";
    QTest::newRow("number 1") << 200 << QByteArray(R"({"success":1,"message":"m"})") << false
                              << "m";
    QTest::newRow("absent") << 200 << QByteArray(R"({"message":"m"})") << false << "m";
    QTest::newRow("false") << 200 << QByteArray(R"({"success":false,"message":"Nope"})") << false
                           << "Nope";
    QTest::newRow("401 decided by its body")
        << 401 << QByteArray(R"({"success":false,"message":"Unauthenticated."})") << false
        << "Unauthenticated.";
    QTest::newRow("500 with a success body")
        << 500 << QByteArray(R"({"success":true})") << true << QString();
}

void TestAccountApi::successIsJsonTrueOnly() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QFETCH(QString, message);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore();
    api.setAnswer(QStringLiteral("/api/services"), fakeapi::raw(body, "application/json", status));
    const ApiAnswer a = fetch(t, {QStringLiteral("/services"), ApiClient::Auth::Bearer, {}, 0});
    QVERIFY(a.readable);
    QCOMPARE(a.success(), success);
    QCOMPARE(a.message().value_or(QString()), message);
}

void TestAccountApi::charset_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString text = QStringLiteral("Größe – ok");
    const QByteArray utf8 = R"({"success":false,"message":")" + text.toUtf8() + R"("})";
    QTest::newRow("no charset reads as UTF-8") << QByteArray("application/json") << utf8 << text;
    QTest::newRow("no Content-Type at all") << QByteArray() << utf8 << text;
    QTest::newRow("utf-8 named") << QByteArray("application/json; charset=utf-8") << utf8 << text;
    QTest::newRow("quoted, upper case")
        << QByteArray("application/json; CHARSET=\"UTF-8\"") << utf8 << text;
    QTest::newRow("latin-1 honoured") << QByteArray("application/json; charset=ISO-8859-1")
                                      << QByteArray("{\"success\":false,\"message\":\"Gr\xF6\xDF"
                                                    "e\"}")
                                      << QStringLiteral("Größe");
    QTest::newRow("unknown charset falls back to UTF-8")
        << QByteArray("application/json; charset=x-no-such") << utf8 << text;
}

void TestAccountApi::charset() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore();
    api.setAnswer(QStringLiteral("/api/login"), fakeapi::raw(body, contentType));
    const ApiAnswer a = fetch(t, {QStringLiteral("/login"), ApiClient::Auth::None, {}, 0});
    QVERIFY(a.readable);
    QCOMPARE(a.message().value_or(QString()), message);
}

void TestAccountApi::unreadableAnswers_data() {
    QTest::addColumn<int>("kind"); // 0 answer, 1 closed port, 2 cut body
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reached");
    QTest::newRow("html page") << 0 << QByteArray("<html>Bad gateway</html>") << true;
    QTest::newRow("array at the top") << 0 << QByteArray("[{\"success\":true}]") << true;
    QTest::newRow("empty body") << 0 << QByteArray() << true;
    QTest::newRow("truncated json") << 0 << QByteArray("{\"success\":tr") << true;
    QTest::newRow("closed port") << 1 << QByteArray() << false;
    QTest::newRow("connection cut mid-body") << 2 << QByteArray("{\"success\":true}") << true;
}

void TestAccountApi::unreadableAnswers() {
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(bool, reached);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore();
    CannedAnswer answer = fakeapi::raw(body, "application/json", kind == 0 ? 502 : 200);
    answer.closeMidBody = kind == 2;
    api.setAnswer(QStringLiteral("/api/services"), answer);
    if (kind == 1)
        api.close();
    const ApiAnswer a = fetch(t, {QStringLiteral("/services"), ApiClient::Auth::Bearer, {}, 0});
    QVERIFY(!a.readable);
    QVERIFY(!a.success());
    QVERIFY(!a.error.isEmpty());
    QCOMPARE(a.reached, reached);
    QCOMPARE(
        api::unreadableNotice(a),
        reached
            ? QStringLiteral("The server sent an answer we could not read. Please try again later.")
            : QStringLiteral("Could not reach the server. Check your connection and try again."));
}

void TestAccountApi::lateAnswerAfterContextGone() {
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore();
    CannedAnswer slow = fakeapi::json(fakeapi::ok());
    slow.delayMs = 150;
    api.setAnswer(QStringLiteral("/api/services"), slow);
    testhelpers::AnswerWatch taken(t.ctx.network);
    ApiClient client(t.ctx);
    int calls = 0;
    {
        QObject context;
        client.get({QStringLiteral("/services"), ApiClient::Auth::Bearer, {}, 0}, &context,
                   [&](const ApiAnswer&) { ++calls; });
        QVERIFY(api.waitForRequest(QStringLiteral("/api/services")));
    }
    // The late answer has reached the client, whose caller is gone.
    QVERIFY(taken.waitFor(QStringLiteral("/api/services")));
    testhelpers::runQueued();
    QCOMPARE(calls, 0);
}

void TestAccountApi::timeLimit_data() {
    QTest::addColumn<int>("limitMs"); // 0: none
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("answered");
    QTest::newRow("within the limit") << 400 << 20 << true;
    QTest::newRow("past the limit") << 150 << 800 << false;
    QTest::newRow("no limit waits") << 0 << 400 << true;
}

void TestAccountApi::timeLimit() {
    QFETCH(int, limitMs);
    QFETCH(int, delayMs);
    QFETCH(bool, answered);
    FakeAccountApi api;
    QVERIFY(api.listen());
    TestContext t(api.baseUrl());
    t.openStore();
    CannedAnswer slow = fakeapi::json(fakeapi::ok());
    slow.delayMs = delayMs;
    api.setAnswer(QStringLiteral("/api/services"), slow);
    const ApiAnswer a =
        fetch(t, {QStringLiteral("/services"), ApiClient::Auth::Bearer, {}, limitMs});
    // Given up at the limit, not when the answer came: that answer would have succeeded.
    QCOMPARE(a.success(), answered);
    if (!answered)
        QVERIFY(!a.reached);
}

void TestAccountApi::webLink_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url"); // empty: no usable address
    QTest::newRow("cart") << "https://www.tolvara.test"
                          << "/cart"
                          << "https://www.tolvara.test/cart";
    QTest::newRow("https twice") << "https://https://www.tolvara.test"
                                 << "/auth/signup"
                                 << "https://www.tolvara.test/auth/signup";
    QTest::newRow("trailing slash") << "https://www.tolvara.test/"
                                    << "/cart" << QString();
    QTest::newRow("with a path") << "https://www.tolvara.test/shop"
                                 << "/cart" << QString();
    QTest::newRow("other scheme") << "http://www.tolvara.test"
                                  << "/cart" << QString();
}

void TestAccountApi::webLink() {
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, url);
    const QUrl built = api::webPageUrl(base, path);
    if (url.isEmpty()) {
        QVERIFY(!built.isValid() || built.host().isEmpty());
        BrowserLauncher launcher;
        QVERIFY(!launcher.open(built)); // refused before any browser is asked
    } else {
        QCOMPARE(built, QUrl(url));
    }
}

void TestAccountApi::activeServices_data() {
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<bool>("kept");
    QTest::newRow("active") << QJsonValue("active") << true;
    QTest::newRow("Active") << QJsonValue("Active") << false;
    QTest::newRow("ACTIVE") << QJsonValue("ACTIVE") << false;
    QTest::newRow("padded") << QJsonValue(" active") << false;
    QTest::newRow("suspended") << QJsonValue("Suspended") << false;
    QTest::newRow("number") << QJsonValue(1) << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
}

void TestAccountApi::activeServices() {
    QFETCH(QJsonValue, status);
    QFETCH(bool, kept);
    QJsonObject service = fakeapi::serviceRecord(3);
    service.remove(QStringLiteral("status"));
    if (!status.isUndefined())
        service.insert(QStringLiteral("status"), status);
    const QJsonArray list = array({fakeapi::serviceRecord(1), service, fakeapi::serviceRecord(5)});
    const QJsonArray active = records::activeServices(list);
    QCOMPARE(active.size(), kept ? 3 : 2);
    QCOMPARE(records::idOf(active.last().toObject()), qint64(5)); // order kept
    QCOMPARE(active.first().toObject(), list.first().toObject()); // records unchanged
}

void TestAccountApi::usableServer_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("serverStatus"); // null: absent
    QTest::addColumn<bool>("usable");
    QTest::newRow("online, enabled") << "Online"
                                     << "Enabled" << true;
    QTest::newRow("online, no server_status") << "Online" << QString() << true;
    QTest::newRow("online, disabled") << "Online"
                                      << "Disabled" << false;
    QTest::newRow("online, lower-case disabled") << "Online"
                                                 << "disabled" << true;
    QTest::newRow("lower-case online") << "online"
                                       << "Enabled" << false;
    QTest::newRow("offline") << "Offline"
                             << "Enabled" << false;
}

void TestAccountApi::usableServer() {
    QFETCH(QString, status);
    QFETCH(QString, serverStatus);
    QFETCH(bool, usable);
    const QJsonObject s = fakeapi::server(1, 1, QStringLiteral("G"), QStringLiteral("s"),
                                          QStringLiteral("10.0.0.1"), status, serverStatus);
    QCOMPARE(records::isUsableServer(s), usable);
    QCOMPARE(records::usableServers(array({s})).size(), usable ? 1 : 0);
}

void TestAccountApi::grouping() {
    const QJsonArray servers = array({
        fakeapi::server(1, "A", "Alpha", "a-1", "10.0.0.1", "Online", "Enabled", "//f/a1.svg"),
        fakeapi::server(2, "B", "Beta", "b-1", "10.0.0.2"),
        fakeapi::server(3, "A", "Alpha later", "a-2", "10.0.0.3", "Online", "Enabled",
                        "//f/a2.svg"),
        fakeapi::server(4, "C", "Gamma", "c-1", "10.0.0.4", "Offline"),
    });
    const QJsonArray groups = records::groupServers(records::usableServers(servers));
    QCOMPARE(groups.size(), 2);
    const QJsonObject a = groups.at(0).toObject();
    QCOMPARE(a.value("server_group_id"), QJsonValue("A"));
    QCOMPARE(a.value("server_group_name"), QJsonValue("Alpha"));
    QCOMPARE(a.value("flag"), QJsonValue("//f/a1.svg"));
    QCOMPARE(a.value("numberofserver").toInt(), 2);
    const QJsonArray members = a.value("serverdata").toArray();
    QCOMPARE(members.size(), 2);
    QCOMPARE(records::idOf(members.at(0).toObject()), qint64(1));
    QCOMPARE(records::idOf(members.at(1).toObject()), qint64(3));
    QCOMPARE(members.at(1).toObject(), servers.at(2).toObject()); // records travel unchanged
    const QJsonObject b = groups.at(1).toObject();
    QCOMPARE(b.value("server_group_name"), QJsonValue("Beta"));
    QCOMPARE(b.value("numberofserver").toInt(), 1);

    // A first server without a flag gives a group without one.
    const QJsonArray noFlag = array({
        fakeapi::server(1, 9, "Nine", "n-1", "10.0.0.1", "Online", "Enabled", QString()),
        fakeapi::server(2, 9, "Nine", "n-2", "10.0.0.2", "Online", "Enabled", "//f/n.svg"),
    });
    QVERIFY(!records::groupServers(noFlag).first().toObject().contains("flag"));

    // Nothing usable: no locations.
    QVERIFY(
        records::groupServers(records::usableServers(array({
                                  fakeapi::server(1, 1, "X", "x", "10.0.0.9", "Offline"),
                                  fakeapi::server(2, 1, "X", "y", "10.0.0.8", "Online", "Disabled"),
                              })))
            .isEmpty());
}

void TestAccountApi::groupKeysKeepTheirType() {
    const QJsonArray servers = array({
        fakeapi::server(1, 7, "Number seven", "n", "10.0.0.1"),
        fakeapi::server(2, "7", "Text seven", "t", "10.0.0.2"),
        fakeapi::server(3, 7.0, "Number again", "n2", "10.0.0.3"),
        fakeapi::server(4, QJsonValue(true), "Bool", "b", "10.0.0.4"),
    });
    const QJsonArray groups = records::groupServers(servers);
    QCOMPARE(names(groups), QStringList({QStringLiteral("Number seven"),
                                         QStringLiteral("Text seven"), QStringLiteral("Bool")}));
    QCOMPARE(groups.at(0).toObject().value("numberofserver").toInt(), 2);
    QCOMPARE(groups.at(1).toObject().value("server_group_id"), QJsonValue("7"));
    QCOMPARE(records::serversOfGroup(servers, QJsonValue("7")).size(), 1);
    QCOMPARE(records::serversOfGroup(servers, QJsonValue(7)).size(), 2);
}

// Catalogues of thousands of servers, each its own location, keep every location.
void TestAccountApi::groupingManyLocations() {
    // How long it takes is bench_catalogue's catalogue_grouping; here, that nothing merges.
    const QJsonArray groups = records::groupServers(fakeapi::serversInDistinctLocations(20000));
    QCOMPARE(groups.size(), 20000);
}

// Screens that show the same service detail share one parse of it; a different answer
// gets its own, and nothing is kept once no screen holds it.
void TestAccountApi::cataloguesSharedWhileHeld() {
    const auto service = [](const QString& secondStatus) {
        QJsonObject s;
        s.insert("id", 7);
        s.insert("password", "p");
        s.insert("server",
                 array({fakeapi::server(1, "A", "Alpha", "a-1", "10.0.0.1"),
                        fakeapi::server(2, "B", "Beta", "b-1", "10.0.0.2", secondStatus)}));
        return s;
    };
    Catalogues catalogues;
    std::shared_ptr<const Catalogue> first = catalogues.adopt(service("Online"));
    QCOMPARE(first->usable().size(), 2);
    QCOMPARE(first->groups().size(), 2);
    // An equal answer, parsed again: the catalogue in use.
    QCOMPARE(catalogues.adopt(service("Online")), first);
    // A server went offline: a catalogue of its own, and the older one is left as it was.
    std::shared_ptr<const Catalogue> changed = catalogues.adopt(service("Offline"));
    QVERIFY(changed != first);
    QCOMPARE(changed->usable().size(), 1);
    QCOMPARE(changed->groups().size(), 1);
    QCOMPARE(first->usable().size(), 2);
    // The catalogues do not keep one alive themselves.
    const std::weak_ptr<const Catalogue> watch = changed;
    changed.reset();
    QVERIFY(watch.expired());
    QCOMPARE(catalogues.adopt(service("Offline"))->usable().size(), 1);
}

void TestAccountApi::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("group name, any case") << "GERMANY" << QStringList{"Germany"};
    QTest::newRow("server name") << "fra-0" << QStringList{"France"};
    QTest::newRow("ipv4 part") << "10.3." << QStringList{"Japan"};
    QTest::newRow("empty finds all") << "" << QStringList{"Germany", "France", "Japan"};
    QTest::newRow("not trimmed") << " germany" << QStringList{};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TestAccountApi::search() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const QJsonArray groups = records::groupServers(array({
        fakeapi::server(1, 1, "Germany", "ber-01", "10.1.0.1"),
        fakeapi::server(2, 2, "France", "FRA-02", "10.2.0.1"),
        fakeapi::server(3, 3, "Japan", "tyo-01", "10.3.0.1"),
    }));
    QCOMPARE(names(records::searchGroups(groups, text)), found);
}

QTEST_MAIN(TestAccountApi)
#include "test_accountapi.moc"
