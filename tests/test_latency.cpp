#include "core/tunnel/latencyprobe.h"
#include "core/tunnel/smartlocationsweep.h"
#include "fixtures/processhelpers.h"
#include "fixtures/waits.h"
#include "platform/pingfacility.h"

#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The real ping on loopback where it can answer; the scripted stand-in (see its header)
// for the sequences loopback cannot give. Every wait is bounded.
namespace {

using testhelpers::childProcesses;

const QString standIn = testhelpers::pingStandIn;
// Windows' ping on a German, French or Japanese machine (see its header).
const QString windowsStandIn = QStringLiteral(TOLVARA_TEST_FIXTURES "/ping-windows/ping");

// The Windows form of the tool, played by the stand-in, read in the given code page.
void useWindowsStandIn(PingFacility& ping, unsigned codePage) {
    ping.program = windowsStandIn;
    ping.form = OsForm::Windows;
    ping.codePage = codePage;
}

const QString missingTool = QStringLiteral("/nonexistent/ping");
const char* const failedText = "FAILED";

QString describe(const PingEvent& e) {
    QStringList parts;
    if (e.reply)
        parts << QStringLiteral("reply %1 time=%2")
                     .arg(e.reply->address,
                          e.reply->timeMs ? QString::number(*e.reply->timeMs) : "-");
    if (e.error == PingErrorKind::TimedOut)
        parts << QStringLiteral("TimedOut");
    if (e.error == PingErrorKind::UnknownHost)
        parts << QStringLiteral("UnknownHost");
    if (e.error == PingErrorKind::Other)
        parts << QStringLiteral("Other");
    if (e.summary)
        parts << QStringLiteral("summary %1/%2 errors=%3")
                     .arg(e.summary->sent)
                     .arg(e.summary->received)
                     .arg(e.summary->errors.size());
    return parts.join(QStringLiteral(" | "));
}

QJsonArray serversAt(const QStringList& addresses) {
    QJsonArray servers;
    int id = 1;
    for (const QString& address : addresses) {
        QJsonObject server{{"id", id},
                           {"server_group_id", 7},
                           {"server_name", QStringLiteral("Server %1").arg(id)},
                           {"server_ip", address}};
        if (id % 2)
            server.insert("flag", "de.png");
        servers.append(server);
        ++id;
    }
    return servers;
}

// The ranking as text: the timed entries in their order, then the rest ("none" for an
// entry without a time member) in name order, since which of those came first depends
// on timing only.
QString ranking(const QJsonArray& entries) {
    QStringList timed, rest;
    bool restStarted = false;
    for (const QJsonValue& v : entries) {
        const QJsonObject e = v.toObject();
        const QJsonValue time = e.value("time");
        const QString text =
            e.value("ip").toString() + "=" +
            (time.isUndefined() ? QStringLiteral("none") : QString::number(time.toInt()));
        if (time.isDouble() && time.toInt() != SmartLocationSweep::noAnswerTime) {
            if (restStarted)
                return "timed entry after an untimed one: " + text;
            timed << text;
        } else {
            restStarted = true;
            rest << text;
        }
    }
    rest.sort();
    return (timed + QStringList{"|"} + rest).join(u' ');
}

} // namespace

class TestLatency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // The stand-in's second echo comes soon, so sweeps over it end quickly.
        qputenv("TOLVARA_PING_INTERVAL", "0.05");
    }
    void cleanup() { QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 3000); }

    void realPingOnLoopback() {
        PingFacility ping;
        QObject owner;
        PingStream* stream = ping.start(QStringLiteral("127.0.0.1"), &owner);
        QStringList events;
        connect(stream, &PingStream::pingEvent, this,
                [&](const PingEvent& e) { events << describe(e); });
        QSignalSpy ended(stream, &PingStream::ended);
        QSignalSpy failed(stream, &PingStream::failed);
        QVERIFY(ended.wait(5000));
        QCOMPARE(failed.count(), 0);
        // Loopback answers in well under a millisecond unless the machine is very busy.
        const QRegularExpression reply(QStringLiteral("^reply 127\\.0\\.0\\.1 time=\\d+$"));
        QCOMPARE(events.size(), 3);
        QVERIFY2(reply.match(events[0]).hasMatch(), qPrintable(events[0]));
        QVERIFY2(reply.match(events[1]).hasMatch(), qPrintable(events[1]));
        QCOMPARE(events[2], "summary 2/2 errors=0");
    }

    void stream_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("ends"); // or fails

        QTest::newRow("two echoes") << standIn << "127.9.0.5"
                                    << QStringList{"reply 127.9.0.5 time=5",
                                                   "reply 127.9.0.5 time=5", "summary 2/2 errors=0"}
                                    << true;
        QTest::newRow("line split across reads")
            << standIn << "split.test"
            << QStringList{"reply 127.0.0.1 time=7", "summary 1/1 errors=0"} << true;
        QTest::newRow("timed out")
            << standIn << "timeout.test"
            << QStringList{"reply timeout.test time=- | TimedOut",
                           "reply timeout.test time=- | TimedOut", "summary 2/0 errors=2"}
            << true;
        QTest::newRow("unreachable")
            << standIn << "unreach.test" << QStringList{"Other", "Other", "summary 2/0 errors=2"}
            << true;
        QTest::newRow("unknown host, exit 2")
            << standIn << "nosuch.test" << QStringList{"UnknownHost"} << true;
        QTest::newRow("nothing said, exit 0") << standIn << "silent.test" << QStringList{} << true;
        QTest::newRow("nothing understood, exit 2")
            << standIn << "other.test" << QStringList{} << false;
        QTest::newRow("not UTF-8") << standIn << "badutf8.test" << QStringList{} << false;
        QTest::newRow("option as address") << standIn << "-c" << QStringList{} << false;
        QTest::newRow("missing tool") << missingTool << "127.0.0.1" << QStringList{} << false;
    }
    void stream() {
        QFETCH(QString, program);
        QFETCH(QString, address);
        QFETCH(QStringList, events);
        QFETCH(bool, ends);
        PingFacility ping;
        ping.program = program;
        QObject owner;
        PingStream* stream = ping.start(address, &owner);
        QStringList seen;
        int endings = 0;
        connect(stream, &PingStream::pingEvent, this, [&](const PingEvent& e) {
            seen << describe(e);
            QCOMPARE(endings, 0);
        });
        QSignalSpy ended(stream, &PingStream::ended);
        QSignalSpy failed(stream, &PingStream::failed);
        connect(stream, &PingStream::ended, this, [&] { ++endings; });
        connect(stream, &PingStream::failed, this, [&] { ++endings; });
        QTRY_COMPARE_WITH_TIMEOUT(endings, 1, 5000);
        QCOMPARE(seen, events);
        QCOMPARE(ended.count(), ends ? 1 : 0);
        QCOMPARE(failed.count(), ends ? 0 : 1);
    }

    // A screen may go away, taking the stream with it, while the stream is still handing
    // out the lines of one read.
    void receiverDeletesStream() {
        qputenv("TOLVARA_PING_INTERVAL", "0");
        PingFacility ping;
        ping.program = standIn;
        auto* owner = new QObject;
        PingStream* stream = ping.start(QStringLiteral("127.9.0.0"), owner);
        int events = 0;
        connect(stream, &PingStream::pingEvent, this, [&] {
            ++events;
            delete owner;
        });
        QTRY_COMPARE_WITH_TIMEOUT(events, 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 1000);
        // The tool is reaped; one more turn of the loop takes in anything it printed last.
        testhelpers::runQueued();
        QCOMPARE(events, 1);
    }

    void probe_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::addColumn<ProbeVariant>("variant");
        QTest::addColumn<QString>("grade");
        const auto L = ProbeVariant::Location;
        const auto S = ProbeVariant::Server;
        const QString failed = failedText;

        QTest::newRow("real loopback, location") << "ping"
                                                 << "127.0.0.1" << L << "vgood";
        QTest::newRow("real loopback, server") << "ping"
                                               << "127.0.0.1" << S << "vgood";
        QTest::newRow("40 ms") << standIn << "127.9.0.40" << L << "vgood";
        QTest::newRow("250 ms") << standIn << "127.9.2.50" << S << "average";
        QTest::newRow("600 ms") << standIn << "127.9.6.0" << L << "poor";
        QTest::newRow("timed out, location") << standIn << "timeout.test" << L << "";
        QTest::newRow("timed out, server") << standIn << "timeout.test" << S << failed;
        QTest::newRow("unknown host, location") << standIn << "nosuch.test" << L << failed;
        QTest::newRow("unknown host, server") << standIn << "nosuch.test" << S << "";
        QTest::newRow("unreachable, location") << standIn << "unreach.test" << L << failed;
        QTest::newRow("unreachable, server") << standIn << "unreach.test" << S << "";
        QTest::newRow("no event, location") << standIn << "silent.test" << L << failed;
        QTest::newRow("no event, server") << standIn << "silent.test" << S << failed;
        QTest::newRow("missing tool, location") << missingTool << "127.0.0.1" << L << failed;
        QTest::newRow("missing tool, server") << missingTool << "127.0.0.1" << S << failed;
        QTest::newRow("refused address") << standIn << "--help" << S << failed;
        QTest::newRow("shell characters") << standIn << "127.0.0.1;rm" << L << failed;
    }
    void probe() {
        QFETCH(QString, program);
        QFETCH(QString, address);
        QFETCH(ProbeVariant, variant);
        QFETCH(QString, grade);
        PingFacility ping;
        ping.program = program;
        QObject context;
        int calls = 0;
        QString result;
        smartLocationPing(ping, address, variant, &context, [&](std::optional<QString> g) {
            ++calls;
            result = g.value_or(failedText);
        });
        QCOMPARE(calls, 0); // never from inside the call
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(result, grade);
    }

    // The tool sends its second echo a second after the first; the probe must have killed
    // it long before.
    void probeStopsToolAfterFirstEvent_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::newRow("real ping") << "ping"
                                   << "127.0.0.1";
        QTest::newRow("stand-in") << standIn << "127.9.0.10";
    }
    void probeStopsToolAfterFirstEvent() {
        QFETCH(QString, program);
        QFETCH(QString, address);
        qputenv("TOLVARA_PING_INTERVAL", "1");
        PingFacility ping;
        ping.program = program;
        QObject context;
        bool graded = false;
        smartLocationPing(ping, address, ProbeVariant::Location, &context,
                          [&](std::optional<QString>) { graded = true; });
        QCOMPARE(childProcesses(), 1); // the tool is forked before the call returns
        // How the tool ends: killed by the probe, not at the end of its own run.
        auto* tool = context.findChild<QProcess*>();
        QVERIFY(tool);
        std::optional<QProcess::ExitStatus> ended;
        connect(tool, &QProcess::finished, this,
                [&](int, QProcess::ExitStatus status) { ended = status; });
        QTRY_VERIFY_WITH_TIMEOUT(graded, 5000);
        QTRY_VERIFY(ended.has_value());
        QCOMPARE(*ended, QProcess::CrashExit);
        QTRY_COMPARE(childProcesses(), 0);
    }

    void probeContextGoneFirst() {
        PingFacility ping;
        ping.program = standIn;
        auto* context = new QObject;
        bool called = false;
        smartLocationPing(ping, QStringLiteral("127.9.1.0"), ProbeVariant::Server, context,
                          [&](std::optional<QString>) { called = true; });
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 1, 1000);
        delete context;
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 1000);
        // The tool is gone, so its 100 ms echo never comes; one more turn of the loop takes
        // in anything it printed before.
        testhelpers::runQueued();
        QVERIFY(!called);
    }

    void gradeHolder_data() {
        QTest::addColumn<QStringList>("results"); // "FAILED" for a failed probe
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("icon");
        QTest::newRow("before any probe") << QStringList{} << "poor"
                                          << ":/assets/poor.png";
        QTest::newRow("very good") << QStringList{"vgood"} << "vgood"
                                   << ":/assets/vgood.png";
        QTest::newRow("average") << QStringList{"average"} << "average"
                                 << ":/assets/good.png";
        QTest::newRow("empty grade") << QStringList{""} << ""
                                     << ":/assets/vgood.png";
        QTest::newRow("failed") << QStringList{failedText} << "poor"
                                << ":/assets/poor.png";
        QTest::newRow("failure replaces a grade") << QStringList{"vgood", failedText} << "poor"
                                                  << ":/assets/poor.png";
        QTest::newRow("new result replaces the last") << QStringList{"poor", "average"} << "average"
                                                      << ":/assets/good.png";
    }
    void gradeHolder() {
        QFETCH(QStringList, results);
        QFETCH(QString, shown);
        QFETCH(QString, icon);
        GradeHolder holder;
        for (const QString& r : results)
            holder.onResult(r == failedText ? std::nullopt : std::optional<QString>(r));
        QCOMPARE(holder.shown(), shown);
        QCOMPARE(holder.icon(), icon);
    }

    void sweep_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("ranking");
        QTest::newRow("faster first")
            << QStringList{"127.9.0.40", "127.9.0.25"}
            << "127.9.0.25=25 127.9.0.25=25 127.9.0.40=40 127.9.0.40=40 | "
               "127.9.0.25=9999 127.9.0.40=9999";
        QTest::newRow("below 1 ms before 2 ms")
            << QStringList{"127.9.0.2", "127.9.0.0"}
            << "127.9.0.0=1 127.9.0.0=1 127.9.0.2=2 127.9.0.2=2 | 127.9.0.0=9999 127.9.0.2=9999";
        QTest::newRow("no server answers")
            << QStringList{"nosuch.test", "unreach.test"}
            << "| nosuch.test=9999 unreach.test=9999 unreach.test=9999 unreach.test=9999";
        QTest::newRow("timed-out first echo not first")
            << QStringList{"timeout.test", "127.9.3.0"}
            << "127.9.3.0=300 127.9.3.0=300 | 127.9.3.0=9999 timeout.test=9999 "
               "timeout.test=none timeout.test=none";
        QTest::newRow("failing pings add nothing")
            << QStringList{"silent.test", "127.9.0.10", "-c"}
            << "127.9.0.10=10 127.9.0.10=10 | 127.9.0.10=9999";
        QTest::newRow("no servers") << QStringList{} << "|";
        QTest::newRow("all fail: placeholder stays")
            << QStringList{"-c", "silent.test"} << "| -c=9999";
    }
    void sweep() {
        QFETCH(QStringList, addresses);
        QFETCH(QString, ranking);
        PingFacility ping;
        ping.program = standIn;
        SmartLocationSweep sweep(ping, nullptr);
        QSignalSpy finished(&sweep, &SmartLocationSweep::finished);
        QSignalSpy changed(&sweep, &SmartLocationSweep::smartLocationsChanged);
        const QJsonArray servers = serversAt(addresses);
        sweep.smartLocationPing(servers);

        QCOMPARE(changed.count(), 1);
        QCOMPARE(finished.count(), 0);
        if (!servers.isEmpty()) {
            QJsonObject placeholder = servers.first().toObject();
            placeholder.insert("ip", placeholder.take("server_ip"));
            placeholder.insert("time", 9999);
            QCOMPARE(sweep.smartLocations(), QJsonArray{placeholder});
        }

        QVERIFY(finished.wait(5000));
        QCOMPARE(::ranking(sweep.smartLocations()), ranking);
        // Each entry carries its server's fields; the flag only where the server has one.
        for (const QJsonValue& v : sweep.smartLocations()) {
            const QJsonObject e = v.toObject();
            const QJsonObject server = servers.at(e.value("id").toInt() - 1).toObject();
            QCOMPARE(e.value("server_name"), server.value("server_name"));
            QCOMPARE(e.value("server_group_id"), server.value("server_group_id"));
            QCOMPARE(e.value("ip"), server.value("server_ip"));
            QCOMPARE(e.value("flag"), server.value("flag"));
        }
    }

    void newSweepIgnoresTheOldOne() {
        PingFacility ping;
        ping.program = standIn;
        SmartLocationSweep sweep(ping, nullptr);
        QSignalSpy finished(&sweep, &SmartLocationSweep::finished);
        sweep.smartLocationPing(serversAt({"127.9.1.50"}));
        sweep.smartLocationPing(serversAt({"127.9.0.20"}));
        QVERIFY(finished.wait(5000));
        const QString expected = "127.9.0.20=20 127.9.0.20=20 | 127.9.0.20=9999";
        QCOMPARE(ranking(sweep.smartLocations()), expected);
        QSignalSpy changed(&sweep, &SmartLocationSweep::smartLocationsChanged);
        // Every tool has ended, the first sweep's one too (stopped, or past its 150 ms
        // echo), and what they printed has been read.
        QTRY_COMPARE(childProcesses(), 0);
        testhelpers::runQueued();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ranking(sweep.smartLocations()), expected);
    }

    void ownerGoneMidSweep() {
        PingFacility ping;
        ping.program = standIn;
        auto* screen = new QObject;
        auto* sweep = new SmartLocationSweep(ping, screen);
        QSignalSpy changed(sweep, &SmartLocationSweep::smartLocationsChanged);
        QSignalSpy finished(sweep, &SmartLocationSweep::finished);
        sweep->smartLocationPing(serversAt({"127.9.0.30", "127.9.5.0", "127.9.6.0"}));
        // The first ping has ended (30 ms echo, a second 50 ms later), the others not.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);
        QCOMPARE(finished.count(), 0);
        delete screen;
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 1000);
        testhelpers::runQueued(); // the tools are gone; let anything still queued arrive
        QCOMPARE(changed.count(), 2);
        QCOMPARE(finished.count(), 0);
    }

    // Windows' ping prints the system's language in the console's code page; the probe
    // grades it all the same.
    void probeInAnyLanguage_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<ProbeVariant>("variant");
        QTest::addColumn<QString>("grade");
        const auto L = ProbeVariant::Location;
        const auto S = ProbeVariant::Server;
        QTest::newRow("German, 40 ms") << "127.9.0.40" << 850u << L << "vgood";
        QTest::newRow("German, below 1 ms") << "127.9.0.0" << 850u << S << "vgood";
        QTest::newRow("German, 250 ms") << "127.9.2.50" << 850u << S << "average";
        QTest::newRow("German, 600 ms") << "127.9.6.0" << 850u << L << "poor";
        QTest::newRow("French") << "fr.test" << 850u << L << "vgood";
        QTest::newRow("Japanese") << "ja.test" << 932u << S << "vgood";
        QTest::newRow("German unreachable, location") << "unreach.test" << 850u << L << failedText;
        QTest::newRow("German unreachable, server") << "unreach.test" << 850u << S << "";
        QTest::newRow("German timeouts, location") << "timeout.test" << 850u << L << "";
        QTest::newRow("German unknown host") << "nosuch.test" << 850u << S << failedText;
    }
    void probeInAnyLanguage() {
        QFETCH(QString, address);
        QFETCH(unsigned, codePage);
        QFETCH(ProbeVariant, variant);
        QFETCH(QString, grade);
        PingFacility ping;
        useWindowsStandIn(ping, codePage);
        QObject context;
        int calls = 0;
        QString result;
        smartLocationPing(ping, address, variant, &context, [&](std::optional<QString> g) {
            ++calls;
            result = g.value_or(failedText);
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(result, grade);
    }

    // A byte that is no UTF-8 ("é" is 0x82 in code page 850) is no reason to give up on
    // the Windows tool's output, even read in the wrong code page.
    void streamInAnyLanguage_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("French, code page 850")
            << "fr.test" << 850u
            << QStringList{"reply 127.0.0.1 time=1", "reply 127.0.0.1 time=1",
                           "summary 2/2 errors=0"};
        QTest::newRow("French read as UTF-8")
            << "fr.test" << 65001u
            << QStringList{"reply 127.0.0.1 time=1", "reply 127.0.0.1 time=1",
                           "summary 2/2 errors=0"};
        QTest::newRow("German, two echoes")
            << "127.9.0.5" << 850u
            << QStringList{"reply 127.9.0.5 time=5", "reply 127.9.0.5 time=5",
                           "summary 2/2 errors=0"};
        QTest::newRow("German unreachable")
            << "unreach.test" << 850u << QStringList{"Other", "Other", "summary 2/2 errors=2"};
        QTest::newRow("German timeouts, exit 1")
            << "timeout.test" << 850u
            << QStringList{"reply timeout.test time=- | TimedOut",
                           "reply timeout.test time=- | TimedOut", "summary 2/0 errors=2"};
        QTest::newRow("Japanese") << "ja.test" << 932u
                                  << QStringList{"reply 127.0.0.1 time=7", "reply 127.0.0.1 time=7",
                                                 "summary 2/2 errors=0"};
    }
    void streamInAnyLanguage() {
        QFETCH(QString, address);
        QFETCH(unsigned, codePage);
        QFETCH(QStringList, events);
        PingFacility ping;
        useWindowsStandIn(ping, codePage);
        QObject owner;
        PingStream* stream = ping.start(address, &owner);
        QStringList seen;
        connect(stream, &PingStream::pingEvent, this,
                [&](const PingEvent& e) { seen << describe(e); });
        QSignalSpy ended(stream, &PingStream::ended);
        QSignalSpy failed(stream, &PingStream::failed);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count() + failed.count(), 1, 5000);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(seen, events);
    }

    void realSweepOverFiftyAddresses() {
        PingFacility ping;
        SmartLocationSweep sweep(ping, nullptr);
        QSignalSpy finished(&sweep, &SmartLocationSweep::finished);
        QStringList addresses;
        for (int i = 1; i <= 50; ++i)
            addresses << QStringLiteral("127.0.0.%1").arg(i);
        sweep.smartLocationPing(serversAt(addresses));
        QVERIFY(finished.wait(10000));
        QSet<QString> timed;
        for (const QJsonValue& v : sweep.smartLocations()) {
            const QJsonObject e = v.toObject();
            if (e.value("time").toInt(9999) < SmartLocationSweep::noAnswerTime)
                timed.insert(e.value("ip").toString());
        }
        QCOMPARE(timed.size(), 50);
        QCOMPARE(sweep.smartLocations().size(), 50 * 3); // two echoes and a summary each
        QVERIFY(ranking(sweep.smartLocations()).startsWith("127.0.0."));
    }
};

QTEST_GUILESS_MAIN(TestLatency)
#include "test_latency.moc"
