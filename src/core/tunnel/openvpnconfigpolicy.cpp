#include "openvpnconfigpolicy.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>

#include <optional>

namespace openvpnconfig {
namespace {

// OpenVPN reads a line of a file into 256 bytes (OPTION_LINE_SIZE) and stops with an error
// on one that fills them; an inline block it reads in pieces of 255, so a longer line of
// one would be cut where a closing tag might then begin. A line of this length or more,
// its line end included, is not read here at all.
constexpr qsizetype lineLimit = 256;
// OpenVPN takes at most 16 words of a line (MAX_PARMS) and ignores the rest of it.
constexpr qsizetype maxWords = 16;

enum Where : unsigned {
    Line = 1,         // a directive on its line
    Inline = 2,       // an inline block, <name> ... </name>
    InConnection = 4, // also inside a <connection> block (OpenVPN allows only these there)
};

struct Rule {
    const char* name;
    unsigned where;
    // How many words may follow the directive; -1: as many as OpenVPN itself accepts.
    int maxArguments = -1;
};

// What a VPN client needs: its server and how to reach it, the server's identity and our
// keys (inline only: a path would name a file of the user's), the ciphers, the device,
// the routes and DNS the tunnel carries, and how much it logs. Nothing that runs a
// program or loads a library, writes or reads a file by its path, opens a control channel,
// changes the user or folder, or makes OpenVPN a server. The VPN credentials come over
// the management interface alone: auth-user-pass takes no file.
constexpr Rule rules[] = {
    // The server, and how to reach it.
    {"client", Line},
    {"pull", Line},
    {"tls-client", Line},
    {"remote", Line | InConnection},
    {"remote-random", Line},
    {"remote-random-hostname", Line},
    {"proto", Line | InConnection},
    {"port", Line | InConnection},
    {"nobind", Line | InConnection},
    {"float", Line | InConnection},
    {"resolv-retry", Line},
    {"persist-key", Line},
    {"persist-tun", Line},
    {"connect-retry", Line | InConnection},
    {"connect-retry-max", Line | InConnection},
    {"connect-timeout", Line | InConnection},
    {"server-poll-timeout", Line},
    {"explicit-exit-notify", Line | InConnection},
    {"http-proxy", Line | InConnection, 2}, // a third word would be a file of credentials
    {"http-proxy-option", Line | InConnection},
    {"http-proxy-user-pass", Inline},
    {"socks-proxy", Line | InConnection, 2},
    {"connection", Inline},
    // The user: over the management interface only.
    {"auth-user-pass", Line, 0},
    {"auth-nocache", Line},
    {"auth-retry", Line},
    // Keys and the server's identity.
    {"ca", Inline},
    {"cert", Inline},
    {"key", Inline},
    {"extra-certs", Inline},
    {"pkcs12", Inline},
    {"tls-auth", Inline | InConnection},
    {"tls-crypt", Inline | InConnection},
    {"tls-crypt-v2", Inline | InConnection},
    {"crl-verify", Inline},
    {"peer-fingerprint", Line | Inline},
    {"key-direction", Line | InConnection},
    {"remote-cert-tls", Line},
    {"remote-cert-ku", Line},
    {"remote-cert-eku", Line},
    {"verify-x509-name", Line},
    // Ciphers and the TLS session.
    {"cipher", Line},
    {"data-ciphers", Line},
    {"data-ciphers-fallback", Line},
    {"ncp-ciphers", Line},
    {"auth", Line},
    {"tls-cipher", Line},
    {"tls-ciphersuites", Line},
    {"tls-groups", Line},
    {"tls-version-min", Line},
    {"tls-version-max", Line},
    {"tls-cert-profile", Line},
    {"ecdh-curve", Line},
    {"reneg-sec", Line},
    {"reneg-bytes", Line},
    {"reneg-pkts", Line},
    {"hand-window", Line},
    {"tran-window", Line},
    {"tls-timeout", Line},
    {"replay-window", Line},
    {"mute-replay-warnings", Line},
    // Whether the server is still there.
    {"ping", Line},
    {"ping-restart", Line},
    {"ping-exit", Line},
    {"ping-timer-rem", Line},
    {"keepalive", Line},
    {"inactive", Line},
    // The device and its packets.
    {"dev", Line},
    {"dev-type", Line},
    {"topology", Line},
    {"tun-mtu", Line | InConnection},
    {"link-mtu", Line | InConnection},
    {"mssfix", Line | InConnection},
    {"fragment", Line | InConnection},
    {"mtu-disc", Line | InConnection},
    {"sndbuf", Line},
    {"rcvbuf", Line},
    {"comp-lzo", Line},
    {"compress", Line},
    {"allow-compression", Line},
    {"disable-dco", Line},
    {"windows-driver", Line},
    // Routes and DNS through the tunnel.
    {"redirect-gateway", Line},
    {"redirect-private", Line},
    {"route", Line},
    {"route-ipv6", Line},
    {"route-gateway", Line},
    {"route-metric", Line},
    {"route-delay", Line},
    {"route-nopull", Line},
    {"pull-filter", Line},
    {"allow-pull-fqdn", Line},
    {"block-ipv6", Line},
    {"dhcp-option", Line},
    {"dns", Line},
    {"ifconfig-noexec", Line},
    {"route-noexec", Line},
    {"block-outside-dns", Line},
    {"register-dns", Line},
    {"ip-win32", Line},
    {"route-method", Line},
    {"tap-sleep", Line},
    // How much OpenVPN says.
    {"verb", Line},
    {"mute", Line},
    {"ignore-unknown-option", Line},
};

const Rule* ruleFor(const QByteArray& name) {
    for (const Rule& rule : rules) {
        if (name == rule.name)
            return &rule;
    }
    return nullptr;
}

// White space as OpenVPN's parser sees it (C isspace, and the end of the string).
bool isSpace(char c) {
    return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r');
}

// OpenVPN's parse_line: words split at white space; "double" quotes, inside which a
// backslash escapes; 'single' quotes, inside which nothing does; outside single quotes a
// backslash escapes only a backslash, a double quote or white space (anything else is an
// error); a word that begins with ; or # ends the line. Nothing when OpenVPN stops with an
// error there.
std::optional<QList<QByteArray>> splitLine(QByteArrayView line) {
    enum class State { Initial, Quoted, Unquoted, SingleQuoted };
    State state = State::Initial;
    bool backslash = false;
    QList<QByteArray> words;
    QByteArray word;
    for (qsizetype i = 0; i <= line.size() && words.size() < maxWords; ++i) {
        const char in = i < line.size() ? line[i] : '\0';
        char out = 0;
        if (!backslash && in == '\\' && state != State::SingleQuoted) {
            backslash = true;
        } else {
            bool done = false;
            if (state == State::Initial) {
                if (!isSpace(in)) {
                    if (in == ';' || in == '#')
                        break;
                    if (!backslash && in == '"') {
                        state = State::Quoted;
                    } else if (!backslash && in == '\'') {
                        state = State::SingleQuoted;
                    } else {
                        out = in;
                        state = State::Unquoted;
                    }
                }
            } else if (state == State::Unquoted) {
                if (!backslash && isSpace(in))
                    done = true;
                else
                    out = in;
            } else if (state == State::Quoted) {
                if (!backslash && in == '"')
                    done = true;
                else
                    out = in;
            } else if (in == '\'') {
                done = true;
            } else {
                out = in;
            }
            if (done) {
                words.append(word);
                word.clear();
                state = State::Initial;
            }
            if (backslash && out && !(out == '\\' || out == '"' || isSpace(out)))
                return std::nullopt;
            backslash = false;
        }
        if (out)
            word.append(out);
    }
    if (state != State::Initial)
        return std::nullopt;
    return words;
}

// A name fit to show in a notice: printable ASCII without markup, at most 40 characters.
QString shownName(const QByteArray& name) {
    QString shown;
    for (const char c : name) {
        if (shown.size() == 40) {
            shown += QStringLiteral("...");
            break;
        }
        const bool plain = c > ' ' && c < 0x7f && c != '<' && c != '>' && c != '&';
        shown += plain ? QLatin1Char(c) : QLatin1Char('?');
    }
    return shown.isEmpty() ? QStringLiteral("\"\"") : shown;
}

struct SourceLine {
    QByteArrayView bytes; // with its line end, when it has one
    int number = 0;
};

// The lines of a text as OpenVPN's reader takes them: up to and with each line feed.
QList<SourceLine> linesOf(QByteArrayView text, int firstNumber) {
    QList<SourceLine> lines;
    qsizetype at = 0;
    int number = firstNumber;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        lines.append({text.sliced(at, end - at), number++});
        at = end;
    }
    return lines;
}

QString asWritten(QByteArrayView bytes) {
    QByteArrayView shown = bytes;
    while (!shown.isEmpty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.chop(1);
    return QString::fromUtf8(shown);
}

Verdict refused(const QString& directive, const SourceLine& line) {
    return {Verdict::Outcome::Refused, directive, line.number, asWritten(line.bytes)};
}

Verdict unreadable(const SourceLine& line) {
    return {Verdict::Outcome::Unreadable, QString(), line.number, asWritten(line.bytes)};
}

// The lines of a file, or of a <connection> block's content (where OpenVPN reads each
// line without its line feed and allows only the connection's own directives).
Verdict checkLines(const QList<SourceLine>& lines, bool inConnection) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        if (line.bytes.size() >= lineLimit)
            return unreadable(line);
        QByteArrayView bytes = line.bytes;
        if (inConnection && bytes.endsWith('\n'))
            bytes.chop(1);
        std::optional<QList<QByteArray>> words = splitLine(bytes);
        if (!words)
            return unreadable(line);
        if (words->isEmpty())
            continue;
        QByteArray& first = words->first();
        if (first.size() >= 3 && first.startsWith("--"))
            first.remove(0, 2);

        if (words->size() == 1 && first.size() >= 2 && first.startsWith('<') &&
            first.endsWith('>')) {
            // An inline block: its content is data up to the first line that begins, after
            // white space, with the closing tag, and no directive (but for a connection's).
            const QByteArray tag = first.mid(1, first.size() - 2);
            const QByteArray closing = "</" + tag + '>';
            qsizetype end = i + 1;
            for (; end < lines.size(); ++end) {
                if (lines[end].bytes.size() >= lineLimit)
                    return unreadable(lines[end]);
                QByteArrayView content = lines[end].bytes;
                while (!content.isEmpty() && isSpace(content.front()))
                    content = content.sliced(1);
                if (content.startsWith(closing))
                    break;
            }
            if (end == lines.size())
                return unreadable(line); // OpenVPN stops: no closing tag
            const Rule* rule = ruleFor(tag);
            if (!rule || !(rule->where & Inline) || (inConnection && !(rule->where & InConnection)))
                return refused(QLatin1Char('<') + shownName(tag) + QLatin1Char('>'), line);
            if (tag == "connection") {
                const Verdict inner = checkLines(lines.mid(i + 1, end - i - 1), true);
                if (!inner.accepted())
                    return inner;
            }
            i = end;
            continue;
        }

        qsizetype arguments = words->size() - 1;
        QByteArray name = first;
        // "setenv opt X" is X, with OpenVPN only warning when it does not know X.
        if (name == "setenv" && arguments >= 1 && words->at(1) == "opt") {
            if (arguments < 2)
                return refused(shownName(name), line);
            name = words->at(2);
            arguments -= 2;
        }
        const Rule* rule = ruleFor(name);
        if (!rule || !(rule->where & Line) || (inConnection && !(rule->where & InConnection)) ||
            (rule->maxArguments >= 0 && arguments > rule->maxArguments))
            return refused(shownName(name), line);
    }
    return {};
}

} // namespace

Verdict check(const QByteArray& config) {
    const QList<SourceLine> lines = linesOf(config, 1);
    // OpenVPN's reader ends a line's text at a NUL byte and reads on behind it.
    for (const SourceLine& line : lines) {
        if (line.bytes.contains('\0'))
            return unreadable(line);
    }
    if (!lines.isEmpty() && lines.first().bytes.startsWith("\xEF\xBB\xBF")) {
        // OpenVPN skips the byte order mark at the start of a file.
        QList<SourceLine> rest = lines;
        rest.first().bytes = rest.first().bytes.sliced(3);
        return checkLines(rest, false);
    }
    return checkLines(lines, false);
}

Verdict checkFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return check(file.readAll());
}

QString logLine(const Verdict& verdict) {
    switch (verdict.outcome) {
    case Verdict::Outcome::Accepted:
        break;
    case Verdict::Outcome::Refused:
        return QStringLiteral("Configuration refused before OpenVPN started: line %1 asks for "
                              "%2, which a VPN client configuration does not need: %3")
            .arg(verdict.line)
            .arg(verdict.directive, verdict.text);
    case Verdict::Outcome::Unreadable:
        return QStringLiteral("Configuration refused before OpenVPN started: line %1 cannot be "
                              "read as OpenVPN reads it: %2")
            .arg(verdict.line)
            .arg(verdict.text);
    }
    return {};
}

QStringList allowedDirectives() {
    QStringList names;
    for (const Rule& rule : rules) {
        if (rule.where & Line)
            names.append(QString::fromLatin1(rule.name));
    }
    return names;
}

QStringList allowedInlineBlocks() {
    QStringList names;
    for (const Rule& rule : rules) {
        if (rule.where & Inline)
            names.append(QString::fromLatin1(rule.name));
    }
    return names;
}

} // namespace openvpnconfig
