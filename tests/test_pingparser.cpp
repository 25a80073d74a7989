#include "platform/pingfacility.h"
#include "platform/pingparser.h"
#include "services/latencyprobe.h"

#include <QTest>

// The parser is fed real output lines of both tools. Each expected event is written as a
// short text so a table row reads like the line it describes.
namespace {

QString describe(const std::optional<PingEvent>& e) {
    if (!e)
        return QStringLiteral("none");
    QStringList parts;
    if (e->reply) {
        const PingReply& r = *e->reply;
        parts << QStringLiteral("reply %1 ttl=%2 time=%3")
                     .arg(r.address.isEmpty() ? QStringLiteral("-") : r.address)
                     .arg(r.ttl)
                     .arg(r.timeMs ? QString::number(*r.timeMs) : QStringLiteral("-"));
    }
    switch (e->error) {
    case PingErrorKind::None:
        break;
    case PingErrorKind::TimedOut:
        parts << QStringLiteral("TimedOut");
        break;
    case PingErrorKind::UnknownHost:
        parts << QStringLiteral("UnknownHost");
        break;
    case PingErrorKind::Other:
        parts << QStringLiteral("Other");
        break;
    }
    if (e->summary)
        parts << QStringLiteral("summary %1/%2").arg(e->summary->sent).arg(e->summary->received);
    return parts.join(QStringLiteral(" | "));
}

void addRow(const char* line, const char* expected, const char* grade = "") {
    QTest::newRow(*line ? line : "blank line")
        << QString::fromUtf8(line) << QString::fromUtf8(expected) << QString::fromUtf8(grade);
}

} // namespace

class TestPingParser : public QObject {
    Q_OBJECT
private:
    void columns() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("grade"); // of the reply's time, when it has one
    }
    void check(OsForm form) {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QFETCH(QString, grade);
        const std::optional<PingEvent> e = parsePingLine(form, line);
        QCOMPARE(describe(e), expected);
        if (e && e->error != PingErrorKind::None)
            QCOMPARE(e->errorText, line.trimmed());
        if (e && e->reply && e->reply->timeMs)
            QCOMPARE(gradeForTime(*e->reply->timeMs), grade);
    }

private Q_SLOTS:
    void windowsLines_data() {
        columns();
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55", "reply 1.2.3.4 ttl=55 time=12",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time<1ms TTL=128", "reply 1.2.3.4 ttl=128 time=1",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=0ms TTL=128", "reply 1.2.3.4 ttl=128 time=1",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=199ms TTL=55", "reply 1.2.3.4 ttl=55 time=199",
               "vgood");
        addRow("Reply from 1.2.3.4: bytes=32 time=200ms TTL=55", "reply 1.2.3.4 ttl=55 time=200",
               "average");
        addRow("Reply from 1.2.3.4: bytes=32 time=499ms TTL=55", "reply 1.2.3.4 ttl=55 time=499",
               "average");
        addRow("Reply from 1.2.3.4: bytes=32 time=500ms TTL=55", "reply 1.2.3.4 ttl=55 time=500",
               "poor");
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55\r", "reply 1.2.3.4 ttl=55 time=12",
               "vgood");
        addRow("Request timed out.", "reply - ttl=-1 time=- | TimedOut");
        addRow("Ping request could not find host nosuch.example. Please check the name and try "
               "again.",
               "UnknownHost");
        addRow("Reply from 10.0.0.1: Destination host unreachable.", "Other");
        addRow("Destination host unreachable.", "Other");
        addRow("General failure.", "Other");
        addRow("    Packets: Sent = 2, Received = 1, Lost = 1 (50% loss),", "summary 2/1");
        addRow("    Packets: Sent = 2, Received = 0, Lost = 2 (100% loss),", "summary 2/0");
        addRow("Pinging 1.2.3.4 with 32 bytes of data:", "none");
        addRow("Ping statistics for 1.2.3.4:", "none");
        addRow("Approximate round trip times in milli-seconds:", "none");
        addRow("    Minimum = 12ms, Maximum = 12ms, Average = 12ms", "none");
        addRow("", "none");
        addRow("Reply from 1.2.3.4: bytes=32 time=abcms TTL=55", "none");
        addRow("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.072 ms", "none");
    }
    void windowsLines() { check(OsForm::Windows); }

    void linuxLines_data() {
        columns();
        addRow("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.072 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        addRow("64 bytes from 127.0.0.1: icmp_seq=2 ttl=64 time=0.045 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=1.99 ms",
               "reply 10.1.2.3 ttl=57 time=1", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=12.3 ms",
               "reply 10.1.2.3 ttl=57 time=12", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=199.9 ms",
               "reply 10.1.2.3 ttl=57 time=199", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=200 ms",
               "reply 10.1.2.3 ttl=57 time=200", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=250 ms",
               "reply 10.1.2.3 ttl=57 time=250", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=499.999 ms",
               "reply 10.1.2.3 ttl=57 time=499", "average");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=500 ms",
               "reply 10.1.2.3 ttl=57 time=500", "poor");
        addRow("64 bytes from localhost (127.0.0.1): icmp_seq=1 ttl=64 time=0.030 ms",
               "reply 127.0.0.1 ttl=64 time=1", "vgood");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=12.3 ms (DUP!)",
               "reply 10.1.2.3 ttl=57 time=12", "vgood");
        addRow("no answer yet for icmp_seq=1", "reply - ttl=-1 time=- | TimedOut");
        addRow("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable", "Other");
        addRow("From 10.0.0.1 icmp_seq=1 Packet filtered", "Other");
        addRow("From 10.0.0.1 icmp_seq=2 Destination Net Unreachable", "Other");
        addRow("ping: nosuch.example: Name or service not known", "UnknownHost");
        addRow("ping: nosuch.example: Temporary failure in name resolution", "UnknownHost");
        addRow("2 packets transmitted, 1 received, 50% packet loss, time 1001ms", "summary 2/1");
        addRow("2 packets transmitted, 0 received, +2 errors, 100% packet loss, time 1001ms",
               "summary 2/0");
        addRow("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.", "none");
        addRow("--- 127.0.0.1 ping statistics ---", "none");
        addRow("rtt min/avg/max/mdev = 0.050/0.062/0.075/0.012 ms", "none");
        addRow("", "none");
        addRow("64 bytes from", "none");
        addRow("64 bytes from 10.1.2.3: icmp_seq=1 ttl=57 time=1.2.3 ms", "none");
        addRow("Reply from 1.2.3.4: bytes=32 time=12ms TTL=55", "none");
    }
    void linuxLines() { check(OsForm::Linux); }

    void pingableAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("pingable");
        QTest::newRow("ipv4") << "1.2.3.4" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("host name") << "host.example" << true;
        QTest::newRow("single label") << "localhost" << true;
        QTest::newRow("digit-led label") << "1and1.example" << true;
        QTest::newRow("hyphen inside") << "my-host.example" << true;
        QTest::newRow("option") << "-c" << false;
        QTest::newRow("long option") << "--help" << false;
        QTest::newRow("label starting with hyphen") << "-x.example" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("shell characters") << "127.0.0.1;rm" << false;
        QTest::newRow("octet too large") << "1.2.3.999" << false;
        QTest::newRow("leading zero") << "010.0.0.1" << false;
        QTest::newRow("empty label") << "host..example" << false;
        QTest::newRow("label too long") << QString(64, u'a') + ".example" << false;
        QTest::newRow("ipv6") << "::1" << false;
    }
    void pingableAddress() {
        QFETCH(QString, address);
        QFETCH(bool, pingable);
        QCOMPARE(isPingableAddress(address), pingable);
    }

    void command_data() {
        QTest::addColumn<OsForm>("form");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("windows") << OsForm::Windows << "ping -w 2000 -i 255 -4 -n 2 1.2.3.4"
                                 << QStringList{"LANG=en_US"};
        QTest::newRow("linux") << OsForm::Linux << "ping -W 2 -t 255 -4 -c 2 -O 1.2.3.4"
                               << QStringList{"LANG=en_US", "LC_ALL=C"};
    }
    void command() {
        QFETCH(OsForm, form);
        QFETCH(QString, commandLine);
        QFETCH(QStringList, environment);
        const CommandLine c = pingCommand(form, QStringLiteral("1.2.3.4"));
        QCOMPARE(QStringList(c.program) + c.arguments, commandLine.split(u' '));
        QCOMPARE(pingEnvironment(form), environment);
    }
};

QTEST_GUILESS_MAIN(TestPingParser)
#include "test_pingparser.moc"
