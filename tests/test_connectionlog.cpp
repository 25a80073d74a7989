// OpenVPN's output as the connection log keeps it: whole lines, the newest thousand, and
// nothing that looks like a credential.
#include "core/tunnel/connectionlog.h"

#include <QSignalSpy>
#include <QTest>

class TestConnectionLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void credentialsRemoved_data();
    void credentialsRemoved();
    void wholeLinesOnly();
    void keepsTheNewestThousand();
};

void TestConnectionLog::credentialsRemoved_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kept");
    QTest::newRow("the attempt's password anywhere") << "WARNING: echo s3cr3t!x in the output"
                                                     << "WARNING: echo [removed] in the output";
    QTest::newRow("password=") << "plugin: password=hunter2 user=ann"
                               << "plugin: password=[removed] user=ann";
    QTest::newRow("Password: quoted") << "Password: 'hunter2'"
                                      << "Password: '[removed]'";
    QTest::newRow("auth-user-pass content") << "Options: --auth-user-pass /tmp/x/auth.txt --verb 3"
                                            << "Options: --auth-user-pass [removed] --verb 3";
    QTest::newRow("pushed auth-token")
        << "PUSH: Received control message: 'PUSH_REPLY,route-gateway 10.8.0.1,auth-token "
           "SESS_ID_AT_abc123,peer-id 0'"
        << "PUSH: Received control message: 'PUSH_REPLY,route-gateway 10.8.0.1,auth-token "
           "[removed],peer-id 0'";
    QTest::newRow("token and secret words") << "access_token: eyJabc secret = xyz"
                                            << "access_token: [removed] secret = [removed]";
    QTest::newRow("an ordinary line stays") << "Initialization Sequence Completed"
                                            << "Initialization Sequence Completed";
    // OpenVPN's option dump names files under the user's own folder.
    QTest::newRow("a Linux home folder") << "  config = '/home/ann.lee/.config/x/42.ovpn'"
                                         << "  config = '/home/[user]/.config/x/42.ovpn'";
    QTest::newRow("a Windows profile folder")
        << R"(  cd_dir = 'C:\Users\Ann Lee\AppData\Local\Tolvara\tunnel')"
        << R"(  cd_dir = 'C:\Users\[user]\AppData\Local\Tolvara\tunnel')";
    QTest::newRow("a Windows profile folder, forward slashes")
        << "Options error: In [CMD-LINE]:1: Error opening configuration file: "
           "C:/Users/ann/AppData/Local/Tolvara/tunnel/42.ovpn"
        << "Options error: In [CMD-LINE]:1: Error opening configuration file: "
           "C:/Users/[user]/AppData/Local/Tolvara/tunnel/42.ovpn";
    QTest::newRow("other folders stay") << "  dev_node = '/run/user/1000/tolvara/x'"
                                        << "  dev_node = '/run/user/1000/tolvara/x'";
    QTest::newRow("addresses and ports stay")
        << "TCP/UDP: Preserving recently used remote address: [AF_INET]127.0.0.1:1194"
        << "TCP/UDP: Preserving recently used remote address: [AF_INET]127.0.0.1:1194";
}

void TestConnectionLog::credentialsRemoved() {
    QFETCH(QString, line);
    QFETCH(QString, kept);
    ConnectionLog log;
    log.addSecret(QStringLiteral("s3cr3t!x"));
    QSignalSpy added(&log, &ConnectionLog::lineAdded);
    log.appendLine(line);
    QCOMPARE(log.lines(), QStringList{kept});
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().first().toString(), kept);
}

void TestConnectionLog::wholeLinesOnly() {
    ConnectionLog log;
    QByteArray tail;
    log.append(tail, "first li");
    QVERIFY(log.lines().isEmpty());
    log.append(tail, "ne\r\nsecond\nthi");
    QCOMPARE(log.lines(), (QStringList{"first line", "second"}));
    log.append(tail, "rd \xc3\xa4\n");
    QCOMPARE(log.lines().last(), QString::fromUtf8("third \xc3\xa4"));
    QVERIFY(tail.isEmpty());
    // The writer ended: its unfinished last line is kept, redacted like the others.
    log.finish(tail, "Exiting, password=hunter2");
    QCOMPARE(log.lines().last(), QStringLiteral("Exiting, password=[removed]"));
    QVERIFY(tail.isEmpty());
    log.finish(tail, QByteArray());
    QCOMPARE(log.lines().size(), 4);
}

void TestConnectionLog::keepsTheNewestThousand() {
    ConnectionLog log;
    for (int i = 0; i < ConnectionLog::capacity + 250; ++i)
        log.appendLine(QString::number(i));
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), ConnectionLog::capacity);
    QCOMPARE(lines.first(), QStringLiteral("250"));
    QCOMPARE(lines.last(), QString::number(ConnectionLog::capacity + 249));
}

QTEST_GUILESS_MAIN(TestConnectionLog)
#include "test_connectionlog.moc"
