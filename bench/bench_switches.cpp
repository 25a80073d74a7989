// Fifty server switches in a row through the locations screen, as a user makes them: on
// the connection screen tap the server in use, on the locations screen tap Connect on
// another location, confirm, and wait until the new connection screen shows Connected
// (the OpenVPN stand-in, shortened delays). Every switch leaves the earlier screens alive
// beneath, as the design has it, so what each of them keeps is what a switch costs.
//
//   switch_rss_growth <kB per switch> 1024 <ratio>
//     resident memory growth per switch after the first few (caches filling up once),
//     against the budget of 1 MB per switch.
//   # also: the stack depth, open descriptors and child processes at the end.
//
// Usage: bench_switches [switches=50] [servers=1000]

#include "inprocess.h"

#include "fixtures/screenhelpers.h"

#include "core/tunnel/servicerefresh.h"
#include "core/tunnel/smartlocationsweep.h"
#include "core/tunnel/tunnel.h"
#include "ui/screens/connectionscreen.h"
#include "ui/screens/locationsscreen.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/widgets/confirmdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kWarmUp = 5;
constexpr int kLimitMs = 60000;

template <typename T> T* topAs(Navigator* nav) {
    return qobject_cast<T*>(nav->top());
}

bool fail(const char* what) {
    std::fprintf(stderr, "bench_switches: %s\n", what);
    return false;
}

// One switch, from a connected connection screen to the next one connected.
bool switchOnce(bench::InProcessClient& c, int position) {
    Navigator* nav = c.t->window().navigator();
    auto* detail = topAs<ConnectionScreen>(nav);
    if (!detail)
        return fail("no connection screen on top");
    detail->findChild<QAbstractButton*>(QStringLiteral("currentServerRow"))->click();
    LocationsScreen* servers = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                servers = topAs<LocationsScreen>(nav);
                return servers && !servers->isLoading() && servers->shownCount() > position;
            },
            kLimitMs))
        return fail("the locations screen did not load");
    ServerRowList::Row* row = servers->rowList()->rowAt(position);
    if (!row)
        return fail("the location is not in view");
    row->button->click();
    // A confirmation comes only while the store marks a tunnel; without one the location
    // opens at once.
    ConfirmDialog* dialog = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                dialog = testhelpers::visibleDialog(&c.t->window());
                return dialog != nullptr || topAs<ConnectionScreen>(nav) != nullptr;
            },
            kLimitMs))
        return fail("neither a confirmation nor a connection screen");
    if (dialog)
        dialog->acceptButton()->click();
    if (!QTest::qWaitFor(
            [&] {
                auto* next = topAs<ConnectionScreen>(nav);
                return next && next != detail && next->tunnel().connected() &&
                       !next->tunnel().switching();
            },
            kLimitMs)) {
        auto* next = topAs<ConnectionScreen>(nav);
        std::fprintf(
            stderr, "bench_switches: on top %s, connected %d, connecting %d, notices: %s\n",
            nav->top()->metaObject()->className(), next ? int(next->tunnel().connected()) : -1,
            next ? int(next->tunnel().connecting()) : -1,
            qPrintable(c.t->notices.join(QStringLiteral(" | "))));
        if (next)
            std::fprintf(stderr, "  pid %lld switching %d loading %d, children %d\n",
                         next->tunnel().processId(), int(next->tunnel().switching()),
                         int(next->refresh().loading()), bench::childProcesses());
        return fail("the switch did not connect");
    }
    c.forgetRequests();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int switches = std::max(kWarmUp + 1, args.value(1, QStringLiteral("50")).toInt());
    const int servers = std::max(20, args.value(2, QStringLiteral("1000")).toInt());

    bench::InProcessClient c;
    // Connects, then stays up until it is stopped.
    if (!c.start(servers, servers, "Initialization Sequence Completed\n@hang\n")) {
        fail("cannot set up");
        return 1;
    }
    Navigator* nav = c.t->window().navigator();
    auto* first = new ConnectionScreen(c.t->ctx, qint64(77));
    nav->push(first);
    if (!QTest::qWaitFor([&] { return !first->refresh().servers().isEmpty(); }, kLimitMs)) {
        fail("the service did not load");
        return 1;
    }
    first->findChild<QAbstractButton*>(QStringLiteral("connectButton"))->click();
    if (!QTest::qWaitFor([&] { return first->tunnel().connected(); }, kLimitMs)) {
        fail("the first connection did not come up");
        return 1;
    }

    // What one screen of a kind costs, pushed on its own twenty times: where to look when
    // a switch costs too much.
    const QString probe = qEnvironmentVariable("TOLVARA_BENCH_PROBE");
    if (!probe.isEmpty()) {
        QTest::qWait(3000);
        const qint64 before = bench::rssKb();
        const qint64 heapBefore = bench::heapInUseKb();
        for (int i = 0; i < 20; ++i) {
            Screen* s = probe == u"servers" ? static_cast<Screen*>(new LocationsScreen(c.t->ctx))
                                            : new ConnectionScreen(c.t->ctx, qint64(77));
            nav->push(s);
            QTest::qWait(300);
        }
        QTest::qWait(3000);
        std::printf("# probe %s: %.1f kB resident, %.1f kB heap per screen\n", qPrintable(probe),
                    double(bench::rssKb() - before) / 20.0,
                    double(bench::heapInUseKb() - heapBefore) / 20.0);
        return 0;
    }

    QList<qint64> rss;
    for (int i = 0; i < switches; ++i) {
        // Locations 1 to 8 in turn: always another server than the one in use.
        if (!switchOnce(c, 1 + i % 8))
            return 1;
        rss.append(bench::rssKb());
        std::fprintf(stderr, "# switch %d: rss %lld kB, heap %lld kB, %lld screens\n", i + 1,
                     rss.last(), bench::heapInUseKb(), qint64(nav->count()));
    }
    const double perSwitch = double(rss.last() - rss[kWarmUp - 1]) / double(switches - kWarmUp);
    // The last screen's own pings end by themselves; what stays after them is counted.
    if (auto* last = topAs<ConnectionScreen>(nav);
        last && !QTest::qWaitFor([&] { return !last->sweep().isRunning(); }, kLimitMs))
        std::fprintf(stderr, "bench_switches: the last sweep is still running\n");
    QTest::qWait(100);
    QStringList children;
    bench::childProcesses(&children);
    children.sort();
    std::fprintf(stderr, "# children: %s\n", qPrintable(children.join(u' ')));
    std::printf("switch_rss_growth %.1f 1024 %.3f\n", perSwitch, perSwitch / 1024.0);
    std::printf("# %d switches, %lld screens on the stack, rss %lld kB after switch %d and "
                "%lld kB after the last, %d descriptors, %d child processes\n",
                switches, qint64(nav->count()), rss[kWarmUp - 1], kWarmUp, rss.last(),
                bench::openFds(), bench::childProcesses());
    return 0;
}
