// How the locations screen copes with a large catalogue: a service detail answer with
// 5,000 servers in 300 locations, served by the fake account service on loopback.
//
//   catalogue_draw <ours ms> <parse ms> <ratio>
//     from the moment the answer has arrived to the screen drawn (a grab of the window
//     completes), beside the time QJsonDocument needs to parse the same body;
//   catalogue_keystroke <ms per keystroke> 16 <ratio>
//     one search keystroke, filtering and drawing included, against one 60 Hz frame;
//   catalogue_grouping <ms for 20,000 servers> <10 x ms for 2,000 servers> <ratio>
//     grouping servers into locations (every server its own location, ids of both JSON
//     types) at ten times the size, against ten times the small one: near 1 while the
//     grouping stays linear, near 10 if it went quadratic.
//
// Medians over the rounds. Usage: bench_catalogue [rounds=7]

#include "benchsupport.h"

#include "core/account/records.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/testcontext.h"
#include "ui/screens/locationsscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kServers = 5000;
constexpr int kLocations = 300;

QJsonObject catalogue() {
    QJsonArray servers;
    for (int i = 0; i < kServers; ++i) {
        const int location = i % kLocations;
        const QString ip = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        QJsonObject s = fakeapi::server(
            i + 1, location, QStringLiteral("Location %1").arg(location),
            QStringLiteral("server-%1-%2").arg(location).arg(i), ip, QStringLiteral("Online"),
            i % 47 == 0 ? QStringLiteral("Disabled") : QStringLiteral("Enabled"),
            QStringLiteral("//127.0.0.1:9/flags/%1.svg").arg(location),
            QStringLiteral("client\ndev tun\nproto udp\nremote %1 1194\nnobind\n"
                           "persist-key\npersist-tun\nauth-user-pass\nverb 3\n")
                .arg(ip));
        s.insert(QStringLiteral("server_ipv4"), ip);
        servers.append(s);
    }
    return fakeapi::serviceDetail(77, servers);
}

double groupingMs(const QJsonArray& servers) {
    QElapsedTimer clock;
    clock.start();
    const QJsonArray groups = records::groupServers(servers);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (groups.size() != servers.size())
        return -1;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;

    const QByteArray body = QJsonDocument(catalogue()).toJson(QJsonDocument::Compact);
    FakeAccountApi api;
    api.listen();
    api.setAnswer(QStringLiteral("/api/addon-modules/vantorix"),
                  fakeapi::raw(body, "application/json"));

    TestContext t(api.baseUrl());
    PreferenceStore& store = t.openStore();
    store.set(Keys::accesstoken, QStringLiteral("tok"));
    store.set(Keys::serviceid, QStringLiteral("77"));
    store.set(Keys::userid, QStringLiteral("9"));
    MainWindow& window = t.window();
    Navigator* nav = window.navigator();
    nav->push(new Screen(t.ctx));

    QList<double> parse, draw, keystroke;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        parse.append(clock.nsecsElapsed() / 1e6);
        Q_UNUSED(doc);

        auto* screen = new LocationsScreen(t.ctx);
        QElapsedTimer since;
        double drawn = -1;
        QEventLoop loop;
        // The manager reports the reply before the screen's own handler runs; the grab
        // comes on the next turn of the loop, after the handler and before anything the
        // screen put off until later (its pings).
        auto started = QObject::connect(
            &t.network, &QNetworkAccessManager::finished, screen, [&](QNetworkReply* reply) {
                // Flag pictures come through the same manager; only the detail counts.
                if (since.isValid() || !reply->url().path().endsWith(QLatin1String("vantorix")))
                    return;
                since.start();
                QTimer::singleShot(0, screen, [&] {
                    window.grab();
                    drawn = since.nsecsElapsed() / 1e6;
                    loop.quit();
                });
            });
        nav->push(screen);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(started);
        if (drawn < 0 || screen->shownCount() != kLocations) {
            QTextStream(stderr) << "the locations screen never showed the catalogue\n";
            return 1;
        }
        draw.append(drawn);

        auto* field = screen->findChild<QLineEdit*>();
        const QString typed = QStringLiteral("LOCATION 12");
        QElapsedTimer typing;
        typing.start();
        for (QChar c : typed) {
            QTest::keyClick(field, c.toLatin1());
            window.grab();
        }
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(field, Qt::Key_Backspace);
            window.grab();
        }
        keystroke.append(typing.nsecsElapsed() / 1e6 / (2.0 * typed.size()));
        nav->pop(screen);
        QTest::qWait(50);
    }

    QList<double> groupingLarge, groupingSmall;
    const QJsonArray large = fakeapi::serversInDistinctLocations(20000);
    const QJsonArray small = fakeapi::serversInDistinctLocations(2000);
    for (int r = 0; r < rounds; ++r) {
        groupingLarge.append(groupingMs(large));
        groupingSmall.append(groupingMs(small) * 10);
    }
    if (std::min(bench::median(groupingLarge), bench::median(groupingSmall)) < 0) {
        QTextStream(stderr) << "grouping lost or merged locations\n";
        return 1;
    }

    QTextStream out(stdout);
    const auto line = [&out](const char* name, double ours, double baseline) {
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QLatin1String(name))
                   .arg(ours, 0, 'f', 2)
                   .arg(baseline, 0, 'f', 2)
                   .arg(ours / baseline, 0, 'f', 2);
    };
    line("catalogue_draw", bench::median(draw), bench::median(parse));
    line("catalogue_keystroke", bench::median(keystroke), 16);
    line("catalogue_grouping", bench::median(groupingLarge), bench::median(groupingSmall));
    out << QStringLiteral("# body %1 bytes, %2 servers in %3 locations, %4 rounds\n")
               .arg(body.size())
               .arg(kServers)
               .arg(kLocations)
               .arg(rounds);
    return 0;
}
