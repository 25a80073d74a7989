#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QProcess;

// The OpenVPN process of our tunnel, as the operating system knows it: found again by its
// id after a restart of the client, checked to be ours, and ended by its id. Nothing here
// acts on a process by its name.
namespace TunnelProcess {

// A port on 127.0.0.1 that nothing listens on at this moment.
quint16 freeLoopbackPort();

// What the client knows of the OpenVPN it started, kept across its own restarts.
struct Identity {
    qint64 pid = 0;
    // The management interface: a TCP port on 127.0.0.1, or a Unix socket (Linux).
    quint16 port = 0;
    QString socketPath;
    // The process's start as startTime() gave it when the tunnel began; 0: not known (a
    // tunnel of an older client), then not compared on Linux and never ours on Windows.
    qint64 startTime = 0;
    // The program we start: Windows, <install>\data\bin\openvpn.exe, compared with the
    // process's image; Linux, compared with the first argument when set (else any program
    // named openvpn).
    QString program;
};

// The process runs, belongs to this user and is the OpenVPN we started: on Windows its
// image is our program, it began at the stored time and it is the one listening on the
// management port; on Linux it is this user's, named openvpn, and its command line names
// our management endpoint ("--management 127.0.0.1 PORT" when port is set, "--management
// PATH unix" when socketPath is set). A process id taken by another program since (after a
// reboot, another product's openvpn.exe) is not mistaken for ours.
bool isOurOpenVpn(const Identity& identity);
inline bool isOurOpenVpn(qint64 pid, quint16 port) {
    Identity identity;
    identity.pid = pid;
    identity.port = port;
    return isOurOpenVpn(identity);
}

// When the process began, in the system's own unit (Windows: its creation time in 100 ns
// since 1601; Linux: clock ticks since boot); 0 when it cannot be read.
qint64 startTime(qint64 pid);

// The other end of a connected management socket belongs to process pid: Windows, the
// connection's remote endpoint on 127.0.0.1 is owned by pid in the system's TCP table (where
// the system names no socket's owner, see socketOwnersNamed(), an unnamed one passes);
// Linux, the Unix socket's peer credentials name pid. False for anything else, and for a
// TCP socket on Linux, whose owner is not looked up.
bool connectionPeerIs(qintptr socketDescriptor, qint64 pid);

bool isRunning(qint64 pid);

// Windows' process rights, by the numbers of its headers (the Windows build checks they
// agree), so that every system can check what we ask for against what is granted.
namespace WindowsRights {
inline constexpr quint32 ReadControl = 0x00020000;
inline constexpr quint32 Synchronize = 0x00100000;
inline constexpr quint32 ProcessTerminate = 0x0001;
inline constexpr quint32 ProcessVmRead = 0x0010;
inline constexpr quint32 ProcessQueryInformation = 0x0400;
inline constexpr quint32 ProcessQueryLimitedInformation = 0x1000;

// What OpenVPN's interactive service grants the user on the openvpn.exe it starts: the
// user's entry of the process's DACL (the service's account owns it and has all rights).
// Nothing outside it can be opened, and the limited query right is not named in it.
inline constexpr quint32 serviceGrant =
    ReadControl | Synchronize | ProcessVmRead | ProcessTerminate | ProcessQueryInformation;

// Whether it still runs: GetExitCodeProcess (PROCESS_QUERY_INFORMATION) and a wait on the
// handle (SYNCHRONIZE).
inline constexpr quint32 toWatch = Synchronize | ProcessQueryInformation;
// Which program and since when: QueryFullProcessImageNameW and GetProcessTimes, each
// PROCESS_QUERY_INFORMATION.
inline constexpr quint32 toIdentify = ProcessQueryInformation;
// TerminateProcess: PROCESS_TERMINATE.
inline constexpr quint32 toEnd = ProcessTerminate;
} // namespace WindowsRights

// One row of Windows' TCP table with owning processes (MIB_TCPROW_OWNER_PID), its values as
// the system gives them: addresses and ports in network byte order, a port in the low two
// bytes of its field.
struct WindowsTcpRow {
    quint32 state = 0; // 2: listening, 5: established
    quint32 localAddr = 0;
    quint32 localPort = 0;
    quint32 remoteAddr = 0;
    quint32 remotePort = 0;
    quint32 owningPid = 0;
};
// The process that listens on 127.0.0.1:port (host order); -1 when nothing does, 0 when
// the table names no owner for it (Windows always names one; Wine does so only for the
// asking process's own sockets).
qint64 windowsListenerOf(const QList<WindowsTcpRow>& rows, quint16 port);
// The process that owns the other end of our connection from ourAddr:ourPort to
// peerAddr:peerPort (network order, as getsockname and getpeername give them), where
// the other end is on 127.0.0.1; -1 when there is none, 0 when no owner is named.
qint64 windowsConnectionOwner(const QList<WindowsTcpRow>& rows, quint32 ourAddr, quint16 ourPort,
                              quint32 peerAddr, quint16 peerPort);

// Whether the system names the owner of every socket in its TCP table: Windows does;
// Wine names only the asking process's own, so there an unnamed owner is no evidence
// either way. True on Linux, whose peer check reads the kernel's credentials.
bool socketOwnersNamed();

// What Windows shows of the process with a stored id.
struct WindowsObservation {
    bool running = false;
    QString image;           // QueryFullProcessImageNameW
    qint64 startTime = 0;    // GetProcessTimes' creation time
    qint64 portOwner = -1;   // the listener on 127.0.0.1:port, as windowsListenerOf() says
    bool ownersNamed = true; // socketOwnersNamed()
};
// Ours only when everything stored is known and agrees: the image is our program (paths
// compared as Windows does, without regard to case or the kind of slash), it began at the
// stored time, and it listens on the stored management port: the listener is that process
// (where the system names no socket's owner, a listener without one: then id, image and
// creation time, which together name one process, decide). Another process's listener, or
// none, is never ours.
bool isOursOnWindows(const Identity& stored, const WindowsObservation& seen);

// force false: asks it to end (SIGTERM; on Windows, where a process cannot be asked, it
// is ended at once). force true: ends it at once. False when it could not be signalled.
// Callers first ask isOurOpenVpn() at that moment, or use endIfOurs().
bool end(qint64 pid, bool force);
// Ends the process only when it is the identity's OpenVPN at this moment, asked and ended
// through one handle on it (Windows; Linux from 5.3), so that an id that passed to another
// process in between is not ended. False when it was not ours or could not be ended.
bool endIfOurs(const Identity& identity, bool force);

} // namespace TunnelProcess

// OpenVPN writes its management reports in small pieces without TCP_NODELAY, so each
// waits for the acknowledgement of the one before; a receiver that delays its
// acknowledgements (Linux does, by 40 ms, on a connection it takes for interactive) holds
// every report back. Asks the system to acknowledge what was read at once; does nothing
// where the system has no such switch.
void acknowledgeAtOnce(qintptr socketDescriptor);
