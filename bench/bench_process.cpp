// Start-up and memory of the client as a process of its own, against the minimal Qt
// Widgets window of this tree (bench_minimalwindow), in a real X server (DISPLAY). Each
// round runs both, alternating which goes first, so both see the same machine load.
//
//   startup <ours ms> <baseline ms> <median ratio>
//     from just before the process is started to its first frame on screen: the client
//     stamps it with TOLVARA_LOG_FIRST_FRAME once the splash's first paint is flushed,
//     the minimal window the same way, on the same monotonic clock as ours.
//   memory <ours kB> <baseline kB> <median ratio>
//     peak resident memory (VmHWM): the client (bench_client, built as main.cpp builds
//     it) once the connection screen of a 1,000-server service from the fake account
//     service has loaded and settled, against the minimal window after the same settle.
//
// Usage: bench_process startup|memory [rounds]

#include "benchsupport.h"
#include "catalogue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int kServers = 1000;
constexpr int kLocations = 100;
constexpr int kSettleMs = 2000;
constexpr int kLimitMs = 60000;

QString binary(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// Runs a program until `done` says its output holds what we wait for (or it ends, or the
// limit passes), spinning the event loop so an in-process fake service keeps answering.
// Returns what it printed on stdout and stderr; the program is killed at the end.
QByteArray runUntil(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                    double* startedMs, const std::function<bool(const QByteArray&)>& done) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray out;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::readyRead, [&] {
        out += p.readAll();
        if (done(out))
            loop.quit();
    });
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
    p.setProgram(program);
    p.setArguments(args);
    *startedMs = bench::monotonicMs();
    p.start(QIODevice::ReadOnly);
    loop.exec();
    out += p.readAll();
    p.kill();
    p.waitForFinished(5000);
    return out;
}

double valueAfter(const QByteArray& out, const QByteArray& tag) {
    const qsizetype at = out.lastIndexOf(tag);
    if (at < 0)
        return -1;
    const qsizetype end = out.indexOf('\n', at);
    return out.mid(at + tag.size(), end < 0 ? -1 : end - at - tag.size()).trimmed().toDouble();
}

struct Pair {
    std::function<double()> ours;
    std::function<double()> baseline;
};

int runPairs(const char* name, int rounds, const Pair& pair) {
    QList<double> ours, base, ratios;
    for (int r = 0; r < rounds; ++r) {
        double a = -1, b = -1;
        if (r % 2) {
            b = pair.baseline();
            a = pair.ours();
        } else {
            a = pair.ours();
            b = pair.baseline();
        }
        if (a <= 0 || b <= 0) {
            std::fprintf(stderr, "bench_process: %s: a round gave no figure (%g, %g)\n", name, a,
                         b);
            return 1;
        }
        ours << a;
        base << b;
        ratios << a / b;
        std::fprintf(stderr, "# %s round %d: %.1f %.1f %.3f\n", name, r + 1, a, b, a / b);
    }
    std::printf("%s %.1f %.1f %.3f\n", name, bench::median(ours), bench::median(base),
                bench::median(ratios));
    return 0;
}

QProcessEnvironment baseEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("TOLVARA_TEMP_DIR"), dir.filePath(QStringLiteral("private")));
    env.insert(QStringLiteral("TOLVARA_SETTINGS_FILE"), dir.filePath(QStringLiteral("t.conf")));
    return env;
}

int startup(int rounds) {
    QTemporaryDir dir;
    const QString envFile = dir.filePath(QStringLiteral(".env"));
    QFile f(envFile);
    f.open(QIODevice::WriteOnly);
    f.write("BASEURL=https://www.tolvara.test\nBASEURL_API=http://127.0.0.1:9/api\n");
    f.close();
    QProcessEnvironment env = baseEnvironment(dir);
    env.insert(QStringLiteral("TOLVARA_LOG_FIRST_FRAME"), QStringLiteral("1"));
    const auto firstFrame = [](const QByteArray& out) { return out.contains("first-frame: "); };
    const auto time = [&](const QString& program, const QStringList& args) {
        double started = 0;
        const QByteArray out = runUntil(program, args, env, &started, firstFrame);
        const double frame = valueAfter(out, "first-frame: ");
        if (frame < 0)
            std::fprintf(stderr, "%s", out.constData());
        return frame < 0 ? -1 : frame - started;
    };
    // One unmeasured run each, so both start from a warm file cache.
    time(binary(QStringLiteral("../tolvara")), {QStringLiteral("--env-file"), envFile});
    time(binary(QStringLiteral("bench_minimalwindow")), {});
    return runPairs("startup", rounds,
                    {[&] {
                         return time(binary(QStringLiteral("../tolvara")),
                                     {QStringLiteral("--env-file"), envFile});
                     },
                     [&] { return time(binary(QStringLiteral("bench_minimalwindow")), {}); }});
}

int memory(int rounds) {
    FakeAccountApi api;
    api.listen();
    const QString flagBase = QStringLiteral("//127.0.0.1:%1").arg(api.port());
    api.setJson(QStringLiteral("/api/addon-modules/vantorix"),
                bench::catalogue(77, kServers, kLocations, flagBase));
    bench::serveFlags(api, kLocations);

    QTemporaryDir dir;
    const QString envFile = dir.filePath(QStringLiteral(".env"));
    QFile f(envFile);
    f.open(QIODevice::WriteOnly);
    f.write("BASEURL=https://www.tolvara.test\nBASEURL_API=" + api.baseUrl().toUtf8() + "\n");
    f.close();
    QProcessEnvironment env = baseEnvironment(dir);
    env.insert(QStringLiteral("TOLVARA_BENCH_TOKEN"), QStringLiteral("tok"));
    env.insert(QStringLiteral("TOLVARA_FLAG_SCHEME"), QStringLiteral("http:"));
    env.insert(QStringLiteral("TOLVARA_TIMINGS"), QStringLiteral("splash=100"));
    const QString settings = env.value(QStringLiteral("TOLVARA_SETTINGS_FILE"));
    const auto peak = [&](const QString& program, const QStringList& args) {
        {
            // A fresh store each round: the last service and its user, nothing else.
            QFile::remove(settings);
            QSettings s(settings, QSettings::IniFormat);
            s.setValue(QStringLiteral("serviceid"), QStringLiteral("77"));
            s.setValue(QStringLiteral("userid"), QStringLiteral("9"));
        }
        double started = 0;
        const QByteArray out = runUntil(program, args, env, &started, [](const QByteArray& o) {
            return o.contains("peak-rss: ") && o.endsWith('\n');
        });
        const double kb = valueAfter(out, "peak-rss: ");
        if (kb < 0 || qEnvironmentVariableIsSet("TOLVARA_BENCH_VERBOSE"))
            std::fprintf(stderr, "%s", out.constData());
        return kb;
    };
    const QString settle = QString::number(kSettleMs);
    return runPairs("memory", rounds,
                    {[&] {
                         return peak(binary(QStringLiteral("bench_client")),
                                     {QStringLiteral("--env-file"), envFile,
                                      QStringLiteral("--settle"), settle});
                     },
                     [&] {
                         return peak(binary(QStringLiteral("bench_minimalwindow")),
                                     {QStringLiteral("--memory"), settle});
                     }});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString what = args.value(1);
    const int rounds = std::max(1, args.value(2, QStringLiteral("5")).toInt());
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_process: needs an X server (DISPLAY)\n");
        return 2;
    }
    if (what == u"startup")
        return startup(rounds);
    if (what == u"memory")
        return memory(rounds);
    std::fprintf(stderr, "usage: bench_process startup|memory [rounds]\n");
    return 2;
}
