// One hour of connected time, shortened: the counter ticks every 10 ms (a simulated
// second), the OpenVPN stand-in prints verbose log lines at one a millisecond on average
// (fifty every 50 ms), and the connection screen refreshes its service every simulated
// minute (its smart-location sweep pings every server again). Resident memory, open
// descriptors and child processes are taken after the first simulated minute and at the
// end, each time once the refresh's pings have ended.
//
//   session_rss <end kB> <first-minute kB> <ratio>          aim: at most 1.05
//   session_fds <end> <first-minute> <ratio>                aim: 1 (no growth)
//   session_children <end> <first-minute> <ratio>           aim: 1 (no growth)
//
// Usage: bench_session [simulated minutes=60] [servers=50]

#include "inprocess.h"

#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "ui/screens/connectionscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"

#include <QAbstractButton>
#include <QApplication>

#include <cstdio>

namespace {

constexpr int kTickMs = 10;
constexpr int kLimitMs = 20000;

struct Sample {
    qint64 rss = 0;
    int fds = 0;
    int children = 0;
};

QByteArray verboseScript(int seconds) {
    QByteArray s = "Initialization Sequence Completed\n";
    const QByteArray line = "2030-01-01 12:00:00 us=123456 UDPv4 READ [1234] from "
                            "[AF_INET]127.0.0.1:1194: P_DATA_V2 kid=0 DATA len=1234\n";
    for (int block = 0; block < seconds * 20; ++block) {
        for (int i = 0; i < 50; ++i)
            s += line;
        s += "@sleep 0.05\n";
    }
    return s + "@hang\n";
}

} // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int minutes = std::max(2, args.value(1, QStringLiteral("60")).toInt());
    const int servers = std::max(1, args.value(2, QStringLiteral("50")).toInt());

    bench::InProcessClient c;
    // Verbose output for the whole run and a margin, then the stand-in stays up quietly.
    if (!c.start(servers, servers, verboseScript(minutes * 60 * kTickMs / 1000 + 30))) {
        std::fprintf(stderr, "bench_session: cannot set up\n");
        return 1;
    }
    c.t->ctx.timings.tickMs = kTickMs;
    Navigator* nav = c.t->window().navigator();
    auto* screen = new ConnectionScreen(c.t->ctx, qint64(77));
    nav->push(screen);
    if (!QTest::qWaitFor([&] { return !screen->refresh().servers().isEmpty(); }, kLimitMs)) {
        std::fprintf(stderr, "bench_session: the service did not load\n");
        return 1;
    }
    screen->findChild<QAbstractButton*>(QStringLiteral("connectButton"))->click();
    if (!QTest::qWaitFor([&] { return screen->tunnel().connected(); }, kLimitMs)) {
        std::fprintf(stderr, "bench_session: the tunnel did not come up\n");
        return 1;
    }
    Tunnel& tunnel = screen->tunnel();
    const auto quiet = [&] {
        // The refresh's answer starts a sweep; once its pings have ended, only what stays
        // is counted.
        if (!QTest::qWaitFor([&] { return screen->sweep().isRunning(); }, 2000))
            std::fprintf(stderr, "bench_session: the refresh started no sweep\n");
        if (!QTest::qWaitFor([&] { return !screen->sweep().isRunning(); }, kLimitMs))
            std::fprintf(stderr, "bench_session: a sweep is still running\n");
        QTest::qWait(50);
        return Sample{bench::rssKb(), bench::openFds(), bench::childProcesses()};
    };

    Sample firstMinute;
    int refreshes = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        if (!QTest::qWaitFor([&] { return tunnel.connectedTime() >= minute * 60; }, kLimitMs)) {
            std::fprintf(stderr, "bench_session: the counter stopped at %lld s\n",
                         tunnel.connectedTime());
            return 1;
        }
        screen->refresh().getServiceDetail();
        ++refreshes;
        c.forgetRequests();
        if (minute == 1)
            firstMinute = quiet();
    }
    const Sample end = quiet();
    if (!tunnel.connected()) {
        std::fprintf(stderr, "bench_session: the tunnel went down\n");
        return 1;
    }
    const auto line = [](const char* name, double a, double b) {
        std::printf("%s %.0f %.0f %.3f\n", name, a, b, b > 0 ? a / b : 0.0);
    };
    line("session_rss", double(end.rss), double(firstMinute.rss));
    line("session_fds", end.fds, firstMinute.fds);
    line("session_children", end.children, firstMinute.children);
    std::printf("# %d simulated minutes (counter at %lld s), %d refreshes of %d servers\n", minutes,
                tunnel.connectedTime(), refreshes, servers);
    return 0;
}
