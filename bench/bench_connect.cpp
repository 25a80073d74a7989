// How long a tap on the connect button takes to show Connected, against the time a bare
// OpenVPN with the same configuration and credentials takes to print "Initialization
// Sequence Completed"; and how long a tap on Disconnect takes until our OpenVPN has ended,
// against a bare OpenVPN's own exit on SIGTERM. Runs in the private network namespace as
// root (tests/run-netns.sh bench_connect), against the local test server; ours and the
// baseline alternate so both see the same machine load. Everything is timed from the
// event that completes it, on the application's own event loop.
//
//   connect <ours ms> <baseline ms> <ratio>      one line per round, then
//   disconnect <ours ms> <baseline ms> <ratio>   the medians ("median connect ...")

#include "benchsupport.h"

#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/tunnel.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/testcontext.h"
#include "fixtures/vpnserver.h"
#include "ui/screens/connectionscreen.h"
#include "ui/shell/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 9;
constexpr int limitMs = 15000;

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures {
    QList<double> ours, bare, ratios;
    void add(const char* name, double o, double b) {
        ours.append(o);
        bare.append(b);
        ratios.append(o / b);
        std::printf("%s %.1f %.1f %.2f\n", name, o, b, o / b);
        std::fflush(stdout);
    }
    void median(const char* name) const {
        std::printf("median %s %.1f %.1f %.2f\n", name, bench::median(ours), bench::median(bare),
                    bench::median(ratios));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString why;
    if (!VpnTestServer::available(&why)) {
        std::fprintf(stderr, "bench_connect: %s\n", qPrintable(why));
        return 2;
    }
    QTemporaryDir dir;
    VpnTestServer server;
    if (!server.start(dir.path())) {
        std::fprintf(stderr, "bench_connect: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    FakeAccountApi api;
    api.listen();
    api.setJson(
        QStringLiteral("/api/addon-modules/vantorix"),
        fakeapi::serviceDetail(42,
                               {fakeapi::server(11, 1, "Local", "Loopback", "127.0.0.1", "Online",
                                                "Enabled", "//f/a.svg", server.clientConfig())},
                               0, 5, "31/12/2030", "VPN Basic", server.user(), server.password()));
    TestContext t(api.baseUrl());
    const QString program = VpnTestServer::openvpnProgram();
    QFile::link(program, t.ctx.installDir + QStringLiteral("/data/bin/openvpn"));
    t.window();
    PreferenceStore& store = t.openStore();
    store.set(Keys::accesstoken, QStringLiteral("tok"));
    store.set(Keys::userid, QStringLiteral("5"));
    auto* screen = new ConnectionScreen(t.ctx, qint64(42));
    t.ctx.navigator->push(screen);
    if (!QTest::qWaitFor([&] { return !screen->refresh().servers().isEmpty(); }, limitMs)) {
        std::fprintf(stderr, "bench_connect: the service did not load\n");
        return 1;
    }
    auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("connectButton"));
    Tunnel& tunnel = screen->tunnel();

    // The baseline's own credentials file, in the benchmark's folder: a bare OpenVPN has
    // no management interface to be told them over.
    const QString config = tunnel.configPathFor(42);
    const QString credentials = dir.filePath(QStringLiteral("baseline-auth.txt"));
    {
        QFile f(credentials);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write((server.user() + QLatin1Char('\n') + server.password()).toUtf8()) < 0)
            return 1;
    }

    Figures connects, disconnects;
    QElapsedTimer clock;
    double oursConnect = -1, oursDisconnect = -1, bareConnect = -1;
    enum class Step { Idle, OursUp, OursDown, BareUp, BareDown } step = Step::Idle;
    QProcess baseline;
    QByteArray baselineOut;
    std::function<void()> startRound;

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "bench_connect: a round did not finish\n");
        QCoreApplication::exit(1);
    });

    QObject::connect(&tunnel, &Tunnel::changed, [&] {
        if (step == Step::OursUp && tunnel.connected()) {
            oursConnect = msSince(clock);
            step = Step::OursDown;
            QTimer::singleShot(0, [&] {
                clock.start();
                QTest::mouseClick(button, Qt::LeftButton); // disconnect
            });
        } else if (step == Step::OursDown && tunnel.phase() == Tunnel::Phase::Disconnected &&
                   !tunnel.processLive()) {
            oursDisconnect = msSince(clock);
            step = Step::BareUp;
            QTimer::singleShot(0, [&] {
                baselineOut.clear();
                clock.start();
                baseline.start(program, {"--config", config, "--auth-user-pass", credentials,
                                         "--script-security", "1"});
            });
        }
    });
    QObject::connect(&baseline, &QProcess::readyReadStandardOutput, [&] {
        baselineOut += baseline.readAllStandardOutput();
        if (step != Step::BareUp || !baselineOut.contains("Initialization Sequence Completed"))
            return;
        bareConnect = msSince(clock);
        step = Step::BareDown;
        clock.start();
        baseline.terminate();
    });
    QObject::connect(&baseline, &QProcess::finished, [&] {
        if (step != Step::BareDown)
            return;
        connects.add("connect", oursConnect, bareConnect);
        disconnects.add("disconnect", oursDisconnect, msSince(clock));
        step = Step::Idle;
        QTimer::singleShot(0, startRound);
    });

    startRound = [&] {
        if (connects.ours.size() == rounds) {
            connects.median("connect");
            disconnects.median("disconnect");
            QCoreApplication::exit(0);
            return;
        }
        step = Step::OursUp;
        watchdog.start(limitMs);
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    QTimer::singleShot(0, startRound);
    return QApplication::exec();
}
