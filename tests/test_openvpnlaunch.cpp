// How OpenVPN is started and how its output is read: pure functions, the same on every
// system, so this suite runs on Windows too.

#include "core/tunnel/tunneloutput.h"
#include "platform/openvpnlauncher.h"

#include <QTest>

// Two table-driven tests: one builds the start of OpenVPN from a made-up system, the other feeds
// pieces of output to a scanner. No process is started, and enum values travel through the tables
// as int, which needs no meta-type declaration.
class TestOpenVpnLaunch : public QObject {
    Q_OBJECT
private slots:
    // The three inputs say what the made-up system holds: the program in the client's bin folder,
    // that folder itself, and the result of a path search, empty for none. The last two columns
    // are the program and working directory expected.
    void launchForms_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("programInBin");
        QTest::addColumn<bool>("binExists");
        QTest::addColumn<QString>("onPath");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory");
        const int win = int(OsForm::Windows), lin = int(OsForm::Linux);
        QTest::newRow("windows, beside the client")
            << win << true << true << QString() << R"(C:\Tolvara\data\bin\openvpn.exe)"
            << R"(C:\Tolvara\data\bin)";
        // The working directory stays the client's own bin folder, although the program comes from
        // elsewhere.
        QTest::newRow("windows, on the search path")
            << win << false << true << R"(C:\OpenVPN\bin\openvpn.exe)"
            << R"(C:\OpenVPN\bin\openvpn.exe)"
            << R"(C:\Tolvara\data\bin)";
        QTest::newRow("linux, beside the client")
            << lin << true << true << QString() << "/opt/tolvara/data/bin/openvpn"
            << "/opt/tolvara/data/bin";
        // Without a bin folder the working directory falls back to the installation folder,
        // written without the trailing slash that the test passes in.
        QTest::newRow("linux, on the search path, no bin folder")
            << lin << false << false << "/usr/sbin/openvpn"
            << "/usr/sbin/openvpn"
            << "/opt/tolvara";
        QTest::newRow("linux, nowhere: the bare name fails to start with its reason")
            << lin << false << true << QString() << "openvpn"
            << "/opt/tolvara/data/bin";
    }
    void launchForms() {
        QFETCH(int, form);
        QFETCH(bool, programInBin);
        QFETCH(bool, binExists);
        QFETCH(QString, onPath);
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        const bool windows = OsForm(form) == OsForm::Windows;
        const QString install = windows ? R"(C:\Tolvara\)" : "/opt/tolvara/";
        // The answers come from the row and ignore the path asked for, so the disk is not touched
        // and the Windows form can be tested on Linux. The lambdas capture the row's variables by
        // reference, so lookup must not outlive this function.
        const ProgramLookup lookup{[&](const QString&) { return programInBin; },
                                   [&](const QString&) { return binExists; },
                                   [&](const QString&) { return onPath; }};
        // Paths with the characters a command shell would act on stay single arguments.
        const QString config = windows ? R"(C:\Temp\A & B %x%\42.ovpn)" : "/tmp/a & b/42.ovpn";
        // Windows: a loopback port, its password on standard input. Linux: a Unix socket in
        // the private folder, which no other account can open, and no password.
        const QString socket = "/tmp/a & b/management-1f.sock";
        // Port and password source on one system, socket path on the other; the fields of the form
        // not in use stay zero or empty.
        const ManagementEndpoint endpoint =
            windows ? ManagementEndpoint{7505, "stdin", {}} : ManagementEndpoint{0, {}, socket};
        const QStringList management =
            windows ? QStringList{"127.0.0.1", "7505", "stdin"} : QStringList{socket, "unix"};
        const OpenVpnLaunch launch = openVpnLaunch(OsForm(form), install, config, endpoint, lookup);
        QCOMPARE(launch.program, program);
        QCOMPARE(launch.workingDirectory, workingDirectory);
        // No credentials file: OpenVPN asks for them over the management interface, and
        // forgets them after use.
        const QStringList expected =
            QStringList{"--config", config, "--auth-user-pass", "--auth-nocache", "--management"} +
            management +
            QStringList{"--management-hold", "--management-query-passwords", "--script-security",
                        "1"};
        // Comparing whole lists also catches an added, missing or moved argument, such as a file
        // name slipped in after --auth-user-pass.
        QCOMPARE(launch.arguments, expected);
        // The size comes first: a failed QCOMPARE returns, so first() is not called on an empty
        // list.
        QCOMPARE(launch.environment.size(), 1);
        QCOMPARE(launch.environment.first().first, QStringLiteral("UV_DCO_DISABLED"));
        QCOMPARE(launch.environment.first().second, QStringLiteral("1"));
    }

    // afterEachRead holds one code for each read, in the form that code() in the test builds;
    // atEnd holds the code for finish(), or nothing where no signal is due.
    void outputScanner_data() {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QList<int>>("afterEachRead");
        QTest::addColumn<QList<int>>("atEnd");
        const QList<TunnelSignalRow>& table = tunnelSignalTable();
        // Pins the size of the table, so a signal added there has to be considered here too.
        QCOMPARE(table.size(), 6);
        for (const TunnelSignalRow& row : table) {
            const QByteArray line = "2024-05-01 10:00:00 " + row.text + "\n";
            const int s = int(row.signal);
            QTest::addRow("%s, whole", row.text.constData())
                << QByteArrayList{line} << QList<int>{s} << QList<int>{};
            // The time stamp with its space is 20 bytes, so the cut falls inside the text: one of
            // 26 bytes is cut at 33. The first read gives -1, and the signal comes once the second
            // completes the line.
            const qsizetype cut = 20 + row.text.size() / 2;
            QTest::addRow("%s, split", row.text.constData())
                << QByteArrayList{line.left(cut), line.mid(cut)} << QList<int>{-1, s}
                << QList<int>{};
        }
        // The refusal comes first in the output, yet the fatal error is expected first, and its
        // repeat adds nothing. With the values 2 and 5, say, the code would be 25.
        QTest::newRow("two failures in one read: both, in table order, each once")
            << QByteArrayList{"AUTH: Received control message: AUTH_FAILED\n"
                              "Exiting due to fatal error\nExiting due to fatal error\n"}
            << QList<int>{int(TunnelSignal::FatalError) * 10 + int(TunnelSignal::AuthFailed)}
            << QList<int>{};
        // Up and restarting are OpenVPN's state reports, not lines of its log; a line
        // that only starts like the success is no success either.
        QTest::newRow("success, restart and the success with errors are no signals here")
            << QByteArrayList{"Initialization Sequence Completed\n"
                              "SIGUSR1[soft,ping-restart] received, process restarting\n"
                              "Initialization Sequence Completed With Errors\n"}
            << QList<int>{-1} << QList<int>{};
        // feed() holds the line back, as more of it could follow; finish() then judges it as it
        // stands.
        QTest::newRow("a last line without its line feed counts when the stream ends")
            << QByteArrayList{"AUTH: Received control message: AUTH_FAILED"} << QList<int>{-1}
            << QList<int>{int(TunnelSignal::AuthFailed)};
        QTest::newRow("unrelated lines, and the success text in other case")
            << QByteArrayList{"OpenVPN 2.6.14 x86_64\n", "initialization sequence completed\n"}
            << QList<int>{-1, -1} << QList<int>{};
    }
    void outputScanner() {
        QFETCH(QByteArrayList, reads);
        QFETCH(QList<int>, afterEachRead);
        QFETCH(QList<int>, atEnd);
        // Each read's signals as one number: digits in order, -1 for none.
        auto code = [](const QList<TunnelSignal>& found) {
            if (found.isEmpty())
                return -1;
            int n = 0;
            // Appends a decimal digit per signal, which keeps the order visible but relies on
            // values below 10.
            for (TunnelSignal s : found)
                n = n * 10 + int(s);
            return n;
        };
        // One scanner takes the whole row, because it has to keep an unfinished line from one read
        // to the next.
        TunnelOutputScanner scanner;
        for (qsizetype i = 0; i < reads.size(); ++i)
            QCOMPARE(code(scanner.feed(reads[i])), afterEachRead[i]);
        // An empty atEnd stands for -1: after complete lines, finish() must not report a signal
        // again.
        QCOMPARE(code(scanner.finish()), atEnd.isEmpty() ? -1 : atEnd.first());
    }
};

QTEST_GUILESS_MAIN(TestOpenVpnLaunch)
#include "test_openvpnlaunch.moc"
