#pragma once

#include <QByteArray>
#include <QString>

class QProcess;

// The OpenVPN process of our tunnel, as the operating system knows it: found again by its
// id after a restart of the client, checked to be ours, and ended by its id. Nothing here
// acts on a process by its name.
namespace TunnelProcess {

// A port on 127.0.0.1 that nothing listens on at this moment.
quint16 freeLoopbackPort();

// The process runs, belongs to this user and is an OpenVPN program; on Linux its command
// line also names the management interface on 127.0.0.1:port, so a process id taken by
// another program since is not mistaken for ours.
bool isOurOpenVpn(qint64 pid, quint16 port);

bool isRunning(qint64 pid);

// force false: asks it to end (SIGTERM; on Windows, where a process cannot be asked, it
// is ended at once). force true: ends it at once. False when it could not be signalled.
bool end(qint64 pid, bool force);

} // namespace TunnelProcess

// OpenVPN writes its management reports in small pieces without TCP_NODELAY, so each
// waits for the acknowledgement of the one before; a receiver that delays its
// acknowledgements (Linux does, by 40 ms, on a connection it takes for interactive) holds
// every report back. Asks the system to acknowledge what was read at once; does nothing
// where the system has no such switch.
void acknowledgeAtOnce(qintptr socketDescriptor);

// Gives OpenVPN the management interface's password without a file on disk and without
// its command line. Windows: its standard input. Linux: OpenVPN 2.6 reads "stdin" only
// from a terminal, so a FIFO in our private folder carries it; the password lives in the
// kernel's pipe until OpenVPN has read it, and the FIFO goes once the interface answers.
class ManagementPasswordHandOver {
public:
    ManagementPasswordHandOver() = default;
    ManagementPasswordHandOver(const ManagementPasswordHandOver&) = delete;
    ManagementPasswordHandOver& operator=(const ManagementPasswordHandOver&) = delete;
    ~ManagementPasswordHandOver();

    // What OpenVPN is told to read the password from; empty, with the reason, on failure.
    QString prepare(const QString& privateDir, const QByteArray& password, QString* error);
    // Whether OpenVPN's standard input must be a pipe from us.
    bool needsInput() const;
    // The child has started: on Windows, its standard input gets the password.
    void started(QProcess* process);
    // The password has been read (the interface answered) or is no longer wanted.
    void finish();

private:
    QString m_fifo;
    int m_fd = -1;
    QByteArray m_password;
};
