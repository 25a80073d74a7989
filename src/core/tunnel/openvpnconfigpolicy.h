#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether a configuration from the account API is a plain VPN client configuration, read
// as OpenVPN 2.6 reads a --config file. Such a file is OpenVPN's command line as much as
// ours: a directive in it can load a library, run a program, write a file or open a
// control channel with the rights of whoever starts OpenVPN. So only what a client needs
// to reach its server and carry traffic is allowed (an allow-list: a directive OpenVPN
// added later, or one it does not know, is refused as well), and key material only as an
// inline block, never as a path to a file of the user's. A line OpenVPN itself could not
// read is refused too, so that what it reads is what was checked.
namespace openvpnconfig {

struct Verdict {
    enum class Outcome {
        Accepted,
        Refused,    // a directive or inline block that is not on the list
        Unreadable, // a line OpenVPN could not read (or would read otherwise than we do)
    };
    Outcome outcome = Outcome::Accepted;
    // Refused: the directive as OpenVPN names it ("up"), an inline block with its angle
    // brackets ("<up>"), its name in printable ASCII without < > & (each shown as ?) and
    // at most 40 characters.
    QString directive;
    // Refused or unreadable: the line where it stands (the first is 1), and that line as
    // written, for the connection log.
    int line = 0;
    QString text;

    bool accepted() const { return outcome == Outcome::Accepted; }
};

Verdict check(const QByteArray& config);
// The configuration file as OpenVPN would open it. One that cannot be read holds nothing
// to refuse: OpenVPN, run as the same user, cannot read it either and says so.
Verdict checkFile(const QString& path);

// The connection log's line for a verdict that is not Accepted.
QString logLine(const Verdict& verdict);

// What the list holds, for the documentation and the tests.
QStringList allowedDirectives();
QStringList allowedInlineBlocks();

} // namespace openvpnconfig
