// A downloaded configuration goes to OpenVPN only when it is a plain VPN client
// configuration: every directive on the allow-list, key material inline, and read as
// OpenVPN's own reader reads it (comments, quotes, escapes, CRLF, a leading --, inline
// blocks whose content is no directive, case as OpenVPN compares it).
#include "core/tunnel/openvpnconfigpolicy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using openvpnconfig::Verdict;
using Outcome = Verdict::Outcome;

// QTest keeps table cells as QVariant values, so addColumn<Outcome> and QFETCH(Outcome, ...) need
// the type known to Qt's meta-type system. The macro has to stand outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(Outcome)

namespace {

// A CA block as a server's configuration carries it (the content is never parsed here).
const QByteArray pem = "-----BEGIN CERTIFICATE-----\n"
                       "MIIBszCCAVmgAwIBAgIUQ2xpZW50IHRlc3QgY2VydGlmaWNhdGUwCgYIKoZIzj0E\n"
                       "-----END CERTIFICATE-----\n";

// The shape of the configurations the account service hands out: a client with its CA,
// credentials over the management interface.
const QByteArray plainClient = "client\n"
                               "dev tun\n"
                               "proto udp\n"
                               "remote vpn1.example.net 1194\n"
                               "resolv-retry infinite\n"
                               "nobind\n"
                               "persist-key\n"
                               "persist-tun\n"
                               "auth-user-pass\n"
                               "remote-cert-tls server\n"
                               "data-ciphers AES-256-GCM:AES-128-GCM:CHACHA20-POLY1305\n"
                               "verb 3\n"
                               "<ca>\n" +
                               pem + "</ca>\n";

} // namespace

// Table-driven: QTest runs a slot whose name ends in _data first, then the slot of the same name
// without the suffix once for each row it added. The two halves share nothing but the column names
// and types, so a renamed column has to change in both. Most rows feed bytes straight to check();
// theFileAsOpenVpnOpensIt goes through the disk.
class TestOpenVpnConfigPolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAsOpenVpnReadsIt_data();
    void readAsOpenVpnReadsIt();
    void everyDirectiveThatActsOnTheMachineIsRefused_data();
    void everyDirectiveThatActsOnTheMachineIsRefused();
    void keyMaterialOnlyInline_data();
    void keyMaterialOnlyInline();
    void theFileAsOpenVpnOpensIt();
    void theLogNamesTheLine();
};

// A row holds a configuration and the whole verdict expected for it: the outcome, the directive it
// names and the line it points to, counted from 1.
void TestOpenVpnConfigPolicy::readAsOpenVpnReadsIt_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("directive");
    QTest::addColumn<int>("line");
    const auto accepted = [](const char* name, const QByteArray& config) {
        QTest::newRow(name) << config << Outcome::Accepted << QString() << 0;
    };
    // The directive is the name as the verdict reports it, after quotes, a leading -- or setenv
    // opt are taken off, so it can differ from the text in the configuration.
    const auto refused = [](const char* name, const QByteArray& config, const char* directive,
                            int line) {
        QTest::newRow(name) << config << Outcome::Refused << QString::fromLatin1(directive) << line;
    };
    // A line that cannot be split into words has no directive to name, so that field is expected
    // empty and the line number alone locates the fault.
    const auto unreadable = [](const char* name, const QByteArray& config, int line) {
        QTest::newRow(name) << config << Outcome::Unreadable << QString() << line;
    };

    accepted("a plain client configuration", plainClient);
    accepted("nothing at all", "");
    // As tests/fixtures/vpnserver.cpp and tools/demo/demo_service.py write them.
    accepted("the test server's configuration",
             "client\ndev null\nifconfig-noexec\nroute-noexec\nproto udp4\n"
             "remote 127.0.0.1 41194\nnobind\nauth-user-pass\nremote-cert-tls server\n"
             "connect-retry 1 1\ntls-timeout 1\nserver-poll-timeout 5\nhand-window 10\n"
             "verb 3\n<ca>\n" +
                 pem + "\n</ca>\n");
    // This one has tls-client and pull where the others have client, and carries its certificate
    // and key inline as well as the CA.
    accepted("the demo's point-to-point configuration",
             "dev null\nproto udp4\nremote 127.0.0.1 1195\nnobind\nifconfig-noexec\n"
             "route-noexec\nremote-cert-tls server\nconnect-retry 1 1\n"
             "server-poll-timeout 5\nverb 3\ntls-client\npull\nping 1\n<cert>\n" +
                 pem + "</cert>\n<key>\nkey\n</key>\n<ca>\n" + pem + "</ca>\n");
    accepted("blank and white-space lines", "\n   \n\t\nclient\n \r\n");
    accepted("a last line without its line end", "client\nremote a.example 1194");
    // The content of a connection block is read as directives, unlike that of the other blocks,
    // and may itself hold an inline block: the key inside tls-crypt is data again.
    accepted("connection blocks",
             "client\n<connection>\nremote a.example 1194 udp\nnobind\n</connection>\n"
             "<connection>\nremote b.example 443 tcp-client\n<tls-crypt>\nkey\n</tls-crypt>\n"
             "</connection>\n");
    accepted("setenv opt with a directive on the list", "setenv opt block-outside-dns\n");
    // pull-filter, ignore and a to n make sixteen words. Reading stops there, so o, p and the
    // unclosed quote after them are not looked at; within the first sixteen words that quote would
    // make the line unreadable.
    accepted("more words than OpenVPN reads (16)",
             "pull-filter ignore a b c d e f g h i j k l m n o p \"unclosed\n");
    // The longest line that fits: 7 bytes of "remote ", 247 of name and the line feed make 255.
    // The row "a line OpenVPN cannot hold" is one byte longer and is unreadable.
    accepted("a line of 255 bytes with its line end", "remote " + QByteArray(254 - 7, 'a') + "\n");

    // Comments: a word that begins with # or ; ends the line, wherever it stands.
    accepted("# comment", "client\n# up /bin/sh -c 'touch /tmp/x'\n");
    accepted("; comment", "client\n; plugin /tmp/evil.so\n");
    accepted("indented comment", "   \t# daemon\n");
    accepted("comment after the words", "remote a.example 1194 # up /bin/sh\n");
    // The ; is the first character of its word, which is enough: log is glued to it and still
    // belongs to the comment.
    accepted("comment without a space before it", "verb 3 ;log /tmp/x\n");
    // Here the # stands in the middle of a word, so the host is a#up and 1194 is still read as the
    // port.
    accepted("# inside a word is part of it", "remote a#up 1194\n");

    // Quotes and escapes: the directive is the word, unquoted.
    refused("double-quoted directive", "client\n\"up\" /bin/sh\n", "up", 2);
    refused("single-quoted directive", "'plugin' /tmp/evil.so\n", "plugin", 1);
    accepted("quoted arguments", "remote \"vpn one.example\" '1194'\nverb \"3\"\n");
    accepted("a quoted # is no comment", "pull-filter ignore \"# x\"\n");
    // The line holds the single word "up x", which is not the directive up with an argument. It is
    // refused because no such name is on the list, and the space is shown as a question mark.
    refused("an escaped space joins words", "up\\ x\n", "up?x", 1);
    // A backslash may stand before a space, as in the row above, but not before a letter such as
    // u. The line is unreadable as a whole, so up is not reported.
    unreadable("an escape OpenVPN refuses", "client\n\\up /bin/sh\n", 2);
    unreadable("an unclosed double quote", "remote \"a.example 1194\n", 1);
    unreadable("an unclosed single quote", "remote 'a.example 1194\n", 1);
    // A backslash at the end does not continue the line: the next line is a directive.
    refused("no line continuation", "remote a.example 1194 \\\nup /bin/sh\n", "up", 2);

    // Line ends, byte order mark, NUL bytes.
    refused("CRLF", "client\r\nremote a.example 1194\r\nup /bin/sh\r\n", "up", 3);
    accepted("CRLF with inline blocks", "client\r\n<ca>\r\nx\r\n</ca>\r\nverb 3\r\n");
    // The literal is in two pieces because a hex escape takes as many hex digits as follow: \xBF
    // directly before client would swallow the c. In the next row u is no hex digit, so one piece
    // will do.
    accepted("a byte order mark at the start", "\xEF\xBB\xBF"
                                               "client\n");
    refused("a byte order mark does not hide a directive", "\xEF\xBB\xBFup /bin/sh\n", "up", 1);
    // An array and not a pointer, so that sizeof knows the length past the embedded NUL; the 1
    // taken off is the terminator. Built from a plain pointer, the QByteArray would end at "verb
    // 3" and the row would test nothing.
    const char withNul[] = "client\nverb 3\0up /bin/sh\n";
    unreadable("a NUL byte", QByteArray(withNul, sizeof withNul - 1), 2);
    unreadable("a line OpenVPN cannot hold", "remote " + QByteArray(255 - 7, 'a') + "\n", 1);

    // Case as OpenVPN compares it: an upper-case directive is not one it knows.
    refused("UP", "client\nUP /bin/sh\n", "UP", 2);
    refused("Client", "Client\n", "Client", 1);
    // Tags are compared by case too, and the refusal names the tag as written, brackets included.
    refused("<CA>", "<CA>\nx\n</CA>\n", "<CA>", 1);

    // A leading -- is dropped, as on the command line.
    refused("--up", "--up /bin/sh\n", "up", 1);
    accepted("--remote", "--client\n--remote a.example 1194\n");
    // The -- is dropped before the word is looked at as a tag, so this opens a block named up, and
    // the verdict names it without the dashes.
    refused("--<up>", "--<up>\n/bin/sh\n</up>\n", "<up>", 1);
    // With nothing after them the dashes are not dropped: the name reported is -- and not an empty
    // string.
    refused("a bare --", "--\n", "--", 1);

    // setenv: "setenv opt X" is X; setenv itself hands variables to programs OpenVPN runs.
    refused("setenv opt up", "setenv opt up /bin/sh\n", "up", 1);
    // No word follows opt, so there is nothing to put in its place and the line is judged as
    // setenv itself.
    refused("setenv opt alone", "setenv opt\n", "setenv", 1);
    refused("setenv", "setenv LD_PRELOAD /tmp/evil.so\n", "setenv", 1);

    // Inline blocks: their content is data, up to the first line that begins with the
    // closing tag; after it, directives are read again.
    accepted("directives inside a block are data", "<ca>\nup /bin/sh\nplugin x.so\n</ca>\n");
    refused("after the block", "<ca>\nx\n  </ca>\nup /bin/sh\n", "up", 4);
    accepted("the rest of the closing line is not read", "<ca>\nx\n</ca> up /bin/sh\nverb 3\n");
    refused("a closing tag of another block does not end it",
            "<ca>\nx\n</cert>\n</ca>\nlog /tmp/x\n", "log", 5);
    // The line reported is that of the opening tag, 2, and not the end of the input where the
    // search gave up.
    unreadable("no closing tag", "client\n<ca>\nx\n", 2);
    refused("a block that is not on the list", "<up>\n/bin/sh\n</up>\n", "<up>", 1);
    // The bare directive is accepted, as in plainClient, but the block is refused: a tag is judged
    // apart from the directive of the same name.
    refused("credentials inline", "<auth-user-pass>\nann\nsecret\n</auth-user-pass>\n",
            "<auth-user-pass>", 1);
    refused("a directive inside a connection block",
            "<connection>\nremote a.example\nup /bin/sh\n</connection>\n", "up", 3);
    // verb is fine at the top level, as plainClient shows; inside a connection block a narrower
    // list applies.
    refused("an option that a connection block does not take",
            "<connection>\nremote a.example\nverb 3\n</connection>\n", "verb", 3);
    // The outer block ends at the first closing tag, so the inner one has none.
    unreadable("a connection inside a connection",
               "<connection>\n<connection>\nremote a\n</connection>\n</connection>\n", 2);
}

// QCOMPARE leaves the function at the first mismatch, so a wrong outcome is reported before the
// directive and line that follow from it.
void TestOpenVpnConfigPolicy::readAsOpenVpnReadsIt() {
    QFETCH(QByteArray, config);
    QFETCH(Outcome, outcome);
    QFETCH(QString, directive);
    QFETCH(int, line);
    const Verdict v = openvpnconfig::check(config);
    QCOMPARE(v.outcome, outcome);
    QCOMPARE(v.directive, directive);
    QCOMPARE(v.line, line);
}

// The single column is the line to add. It serves as the row's name too, so a failure shows which
// directive got through.
void TestOpenVpnConfigPolicy::everyDirectiveThatActsOnTheMachineIsRefused_data() {
    QTest::addColumn<QByteArray>("line");
    // Libraries and programs, files written or read by path, control channels, another
    // user, folder or configuration, a server's role, and what only a server's
    // administrator may set on Windows.
    for (const char* line : {"plugin /tmp/evil.so",
                             "pkcs11-providers /tmp/evil.so",
                             "pkcs11-id x",
                             "engine dynamic",
                             "providers legacy",
                             "up /bin/sh",
                             "down /bin/sh",
                             "route-up /bin/sh",
                             "route-pre-down /bin/sh",
                             "ipchange /bin/sh",
                             "tls-verify /bin/sh",
                             "auth-user-pass-verify /bin/sh via-env",
                             "client-connect /bin/sh",
                             "client-disconnect /bin/sh",
                             "learn-address /bin/sh",
                             "tls-crypt-v2-verify /bin/sh",
                             "iproute /tmp/ip",
                             "script-security 3",
                             "management 0.0.0.0 7505",
                             "management-hold",
                             "management-query-passwords",
                             "management-external-key",
                             "log /tmp/x",
                             "log-append /tmp/x",
                             "status /tmp/x",
                             "writepid /tmp/x",
                             "tls-export-cert /tmp",
                             "cd /",
                             "config /tmp/other.ovpn",
                             "tmp-dir /tmp",
                             "chroot /tmp",
                             "user nobody",
                             "group nogroup",
                             "dev-node /dev/net/tun",
                             "service exit_event 0",
                             "msg-channel 1234",
                             "win-sys C:\\\\evil",
                             "daemon",
                             "syslog",
                             "askpass /home/ann/.ssh/id_rsa",
                             "cryptoapicert SUBJ:Ann",
                             "secret /tmp/k",
                             "mode server",
                             "server 10.8.0.0 255.255.255.0",
                             "tls-server",
                             "push route",
                             "echo hello",
                             "push-peer-info",
                             "static-challenge x 1",
                             "ifconfig 10.0.0.2 10.0.0.1",
                             "lladdr 00:11:22:33:44:55",
                             "mlock",
                             "nice -5"}) {
        QTest::newRow(line) << QByteArray(line);
    }
}

// Adds the line to a configuration that is accepted without it, so the refusal can come from that
// line alone. It stands after the ca block, which also shows that directives are read again there.
void TestOpenVpnConfigPolicy::everyDirectiveThatActsOnTheMachineIsRefused() {
    QFETCH(QByteArray, line);
    // The name is the text before the first space, or the whole line where there is none: "plugin
    // /tmp/evil.so" gives plugin, and daemon stays daemon.
    const QByteArray name = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' '));
    const Verdict v = openvpnconfig::check(plainClient + line + "\n");
    QCOMPARE(v.outcome, Outcome::Refused);
    QCOMPARE(v.directive, QString::fromLatin1(name));
    // plainClient ends with a line feed, so the added line comes right after its last one: 12
    // directives, <ca>, three lines of pem and </ca> make 17, and the line expected is 18.
    QCOMPARE(v.line, int(plainClient.count('\n')) + 1);
    // The text is the line as written, not its words put together again: the win-sys row keeps
    // both of its backslashes.
    QCOMPARE(v.text, QString::fromLatin1(line));
    // Refusal alone could come from the arguments, as with http-proxy and a file. This shows that
    // the name itself is off the list.
    QVERIFY(!openvpnconfig::allowedDirectives().contains(QString::fromLatin1(name)));
}

// The same names in two forms, inline and as a path, with opposite outcomes. There is no line
// column, since these rows are about which form is taken.
void TestOpenVpnConfigPolicy::keyMaterialOnlyInline_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("directive");
    // Wraps the same PEM text in whichever tag is given, so "ca" gives <ca>, the three lines and
    // </ca>. That serves a pkcs12 or tls-auth block as well, because the content is not looked at.
    const auto block = [](const char* tag) {
        return "<" + QByteArray(tag) + ">\n" + pem + "</" + QByteArray(tag) + ">\n";
    };
    for (const char* tag :
         {"ca", "cert", "key", "extra-certs", "pkcs12", "tls-auth", "tls-crypt", "tls-crypt-v2",
          "crl-verify", "peer-fingerprint", "http-proxy-user-pass"}) {
        // The pointer from qPrintable lasts until the end of this statement, which is long enough,
        // as newRow copies the name.
        QTest::newRow(qPrintable(QStringLiteral("<%1>").arg(QLatin1String(tag))))
            << block(tag) << Outcome::Accepted << QString();
        // On its line, peer-fingerprint is the fingerprints themselves.
        if (QByteArray(tag) == "peer-fingerprint")
            continue;
        // As a path, it would name a file of the user's: read, and sent on (a certificate
        // to the server, credentials to a proxy).
        QTest::newRow(qPrintable(QStringLiteral("%1 PATH").arg(QLatin1String(tag))))
            << QByteArray(tag) + " /home/ann/.ssh/id_rsa\n"
            << Outcome::Refused << QString::fromLatin1(tag);
    }
    QTest::newRow("tls-auth inline with key-direction")
        << "key-direction 1\n" + block("tls-auth") << Outcome::Accepted << QString();
    QTest::newRow("peer-fingerprint on its line")
        << QByteArray("peer-fingerprint AD:B0:95:D8\n") << Outcome::Accepted << QString();
    // Without an argument no file is named, and OpenVPN has to ask for the credentials.
    QTest::newRow("auth-user-pass, bare")
        << QByteArray("auth-user-pass\n") << Outcome::Accepted << QString();
    QTest::newRow("auth-user-pass FILE") << QByteArray("auth-user-pass /home/ann/.netrc\n")
                                         << Outcome::Refused << QStringLiteral("auth-user-pass");
    QTest::newRow("http-proxy HOST PORT")
        << QByteArray("http-proxy 127.0.0.1 3128\n") << Outcome::Accepted << QString();
    // Two arguments pass in the row above; the third is the file with the credentials and brings
    // the refusal, whatever follows it.
    QTest::newRow("http-proxy HOST PORT FILE")
        << QByteArray("http-proxy 127.0.0.1 3128 /home/ann/.netrc basic\n") << Outcome::Refused
        << QStringLiteral("http-proxy");
    QTest::newRow("socks-proxy HOST PORT FILE")
        << QByteArray("socks-proxy 127.0.0.1 1080 /home/ann/.netrc\n") << Outcome::Refused
        << QStringLiteral("socks-proxy");
}

void TestOpenVpnConfigPolicy::keyMaterialOnlyInline() {
    QFETCH(QByteArray, config);
    QFETCH(Outcome, outcome);
    QFETCH(QString, directive);
    const Verdict v = openvpnconfig::check(config);
    QCOMPARE(v.outcome, outcome);
    QCOMPARE(v.directive, directive);
}

// checkFile() has to reach the verdict that check() gives for the same bytes. The temporary folder
// goes away with dir, also when a check fails and leaves early.
void TestOpenVpnConfigPolicy::theFileAsOpenVpnOpensIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Nothing there: nothing to refuse (OpenVPN says it cannot open it).
    QVERIFY(openvpnconfig::checkFile(dir.filePath(QStringLiteral("none.ovpn"))).accepted());
    QFile file(dir.filePath(QStringLiteral("42.ovpn")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is opened without QIODevice::Text, so Windows does not turn the line feeds into CR
    // LF, and the one CR LF here is deliberate: the text expected below has no carriage return.
    file.write(plainClient + "writepid /tmp/x\r\n");
    // Closing writes out what QFile still buffers; before that, checkFile() could find the file
    // empty or short.
    file.close();
    const Verdict v = openvpnconfig::checkFile(file.fileName());
    QCOMPARE(v.outcome, Outcome::Refused);
    QCOMPARE(v.directive, QStringLiteral("writepid"));
    QCOMPARE(v.text, QStringLiteral("writepid /tmp/x"));
}

// The message quotes the line with its quotes in place, while the name in it is the bare
// directive.
void TestOpenVpnConfigPolicy::theLogNamesTheLine() {
    const Verdict refused = openvpnconfig::check("client\nup \"/bin/sh -c 'touch x'\"\n");
    QCOMPARE(openvpnconfig::logLine(refused),
             QStringLiteral("Configuration refused before OpenVPN started: line 2 asks for up, "
                            "which a VPN client configuration does not need: "
                            "up \"/bin/sh -c 'touch x'\""));
    // A name from the server is shown as printable ASCII without markup, and short.
    const Verdict odd = openvpnconfig::check("\"<b>x\xC3\xA9\" " + QByteArray(60, 'y') + "\n");
    QCOMPARE(odd.directive, QStringLiteral("?b?x??"));
    // In a real tag the outer brackets stay, and only the & between them is replaced.
    QCOMPARE(openvpnconfig::check("<a&b>\n</a&b>\n").directive, QStringLiteral("<a?b>"));
    // Names are cut at 40 characters, with three dots to show it: of 60 z, 40 remain.
    QCOMPARE(openvpnconfig::check(QByteArray(60, 'z') + "\n").directive,
             QString(40, QLatin1Char('z')) + QStringLiteral("..."));
    // An accepted verdict gives an empty message, so there is nothing to log for it.
    QVERIFY(openvpnconfig::logLine(openvpnconfig::check("client\n")).isEmpty());
}

// A QCoreApplication is enough here, so the suite needs no display. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestOpenVpnConfigPolicy)
#include "test_openvpnconfigpolicy.moc"
