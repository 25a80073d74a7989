#include "tunnelprocess.h"

#include "winapi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QtEndian>

#include <iterator>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace TunnelProcess {

quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

qint64 windowsListenerOf(const QList<WindowsTcpRow>& rows, quint16 port) {
    constexpr quint32 listening = 2;
    for (const WindowsTcpRow& row : rows) {
        if (row.state == listening && qFromBigEndian(quint16(row.localPort)) == port &&
            qFromBigEndian(row.localAddr) == 0x7f000001)
            return row.owningPid;
    }
    return -1;
}

qint64 windowsConnectionOwner(const QList<WindowsTcpRow>& rows, quint32 ourAddr, quint16 ourPort,
                              quint32 peerAddr, quint16 peerPort) {
    if (qFromBigEndian(peerAddr) != 0x7f000001)
        return -1;
    constexpr quint32 listening = 2;
    for (const WindowsTcpRow& row : rows) {
        // The other end's row: its local side is our peer, its remote side is us.
        if (row.state != listening && row.localAddr == peerAddr &&
            quint16(row.localPort) == peerPort && row.remoteAddr == ourAddr &&
            quint16(row.remotePort) == ourPort)
            return row.owningPid;
    }
    return -1;
}

bool isOursOnWindows(const Identity& stored, const WindowsObservation& seen) {
    if (stored.pid <= 0 || stored.port == 0 || stored.startTime == 0 || stored.program.isEmpty())
        return false;
    // Either slash, on every system: the rule is checked on Linux too.
    const auto normal = [](QString path) { return QDir::cleanPath(path.replace(u'\\', u'/')); };
    return seen.running && !seen.image.isEmpty() &&
           normal(seen.image).compare(normal(stored.program), Qt::CaseInsensitive) == 0 &&
           seen.startTime == stored.startTime &&
           (seen.portOwner == stored.pid || (!seen.ownersNamed && seen.portOwner == 0));
}

#ifdef Q_OS_WIN

static_assert(WindowsRights::ReadControl == READ_CONTROL);
static_assert(WindowsRights::Synchronize == SYNCHRONIZE);
static_assert(WindowsRights::ProcessTerminate == PROCESS_TERMINATE);
static_assert(WindowsRights::ProcessVmRead == PROCESS_VM_READ);
static_assert(WindowsRights::ProcessQueryInformation == PROCESS_QUERY_INFORMATION);
static_assert(WindowsRights::ProcessQueryLimitedInformation == PROCESS_QUERY_LIMITED_INFORMATION);
static_assert(MIB_TCP_STATE_LISTEN == 2 && MIB_TCP_STATE_ESTAB == 5);

namespace {
HANDLE openProcess(qint64 pid, DWORD access) {
    if (pid <= 0)
        return nullptr;
    return ::OpenProcess(access, FALSE, DWORD(pid));
}

bool stillActive(HANDLE h) {
    DWORD code = 0;
    return ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE &&
           ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
}

qint64 creationTime(HANDLE h) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(h, &created, &exited, &kernel, &user))
        return 0;
    return qint64((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
}

// The system's table of IPv4 TCP endpoints with their owning processes; any account may
// read it (no right is checked). Empty when it cannot be read.
QList<WindowsTcpRow> tcpTable(bool listenersOnly) {
    const auto kind = listenersOnly ? TCP_TABLE_OWNER_PID_LISTENER : TCP_TABLE_OWNER_PID_ALL;
    QByteArray buffer;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    // The table may grow between the call that sizes it and the one that fills it.
    for (int i = 0; i < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++i) {
        buffer.resize(qsizetype(size) + 4096);
        size = DWORD(buffer.size());
        result = ::GetExtendedTcpTable(buffer.data(), &size, FALSE, AF_INET, kind, 0);
    }
    QList<WindowsTcpRow> rows;
    if (result != NO_ERROR)
        return rows;
    const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.constData());
    rows.reserve(qsizetype(table->dwNumEntries));
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW_OWNER_PID& r = table->table[i];
        rows.append({r.dwState, r.dwLocalAddr, r.dwLocalPort, r.dwRemoteAddr, r.dwRemotePort,
                     r.dwOwningPid});
    }
    return rows;
}
} // namespace

bool isRunning(qint64 pid) {
    // GetExitCodeProcess needs PROCESS_QUERY_INFORMATION, the wait SYNCHRONIZE: both in
    // the service's grant on the OpenVPN it starts.
    HANDLE h = openProcess(pid, WindowsRights::toWatch);
    if (!h)
        return false;
    const bool running = stillActive(h);
    ::CloseHandle(h);
    return running;
}

qint64 startTime(qint64 pid) {
    // GetProcessTimes: PROCESS_QUERY_INFORMATION, granted by the service.
    HANDLE h = openProcess(pid, WindowsRights::toIdentify);
    if (!h)
        return 0;
    const qint64 time = creationTime(h);
    ::CloseHandle(h);
    return time;
}

namespace {
// Every question asked of one handle, so the answers are about one and the same process;
// while the handle is open its id cannot pass to another, so the TCP table's owner, given
// by id, is that process too. QueryFullProcessImageNameW, GetProcessTimes and
// GetExitCodeProcess need PROCESS_QUERY_INFORMATION, the wait SYNCHRONIZE.
bool handleIsOurs(HANDLE h, const Identity& identity) {
    WindowsObservation seen;
    seen.running = stillActive(h);
    wchar_t path[MAX_PATH * 2];
    DWORD size = DWORD(std::size(path));
    if (::QueryFullProcessImageNameW(h, 0, path, &size))
        seen.image = QString::fromWCharArray(path, int(size));
    seen.startTime = creationTime(h);
    if (identity.port != 0)
        seen.portOwner = windowsListenerOf(tcpTable(true), identity.port);
    seen.ownersNamed = socketOwnersNamed();
    return isOursOnWindows(identity, seen);
}
} // namespace

bool isOurOpenVpn(const Identity& identity) {
    HANDLE h = openProcess(identity.pid, WindowsRights::toWatch | WindowsRights::toIdentify);
    if (!h)
        return false;
    const bool ours = handleIsOurs(h, identity);
    ::CloseHandle(h);
    return ours;
}

bool endIfOurs(const Identity& identity, bool) {
    // Asked and ended through one handle: nothing else can take the id in between.
    HANDLE h = openProcess(identity.pid, WindowsRights::toWatch | WindowsRights::toIdentify |
                                             WindowsRights::toEnd);
    if (!h)
        return false;
    // TerminateProcess: PROCESS_TERMINATE.
    const bool ended = handleIsOurs(h, identity) && ::TerminateProcess(h, 1);
    ::CloseHandle(h);
    return ended;
}

bool socketOwnersNamed() {
    // Wine's ntdll exports its version; Windows' does not.
    static const bool named =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
    return named;
}

bool connectionPeerIs(qintptr socketDescriptor, qint64 pid) {
    if (socketDescriptor < 0 || pid <= 0)
        return false;
    const auto s = SOCKET(socketDescriptor);
    sockaddr_in local{}, peer{};
    int localSize = sizeof local, peerSize = sizeof peer;
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
        local.sin_family != AF_INET || peer.sin_family != AF_INET)
        return false;
    // The table keeps addresses and ports as the socket calls give them (network order).
    const qint64 owner =
        windowsConnectionOwner(tcpTable(false), local.sin_addr.s_addr, local.sin_port,
                               peer.sin_addr.s_addr, peer.sin_port);
    return owner == pid || (!socketOwnersNamed() && owner == 0);
}

bool end(qint64 pid, bool) {
    // TerminateProcess: PROCESS_TERMINATE, granted by the service.
    HANDLE h = openProcess(pid, WindowsRights::toEnd);
    if (!h)
        return false;
    const bool ok = ::TerminateProcess(h, 1);
    ::CloseHandle(h);
    return ok;
}

#else

bool isRunning(qint64 pid) {
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A zombie (ended, not yet reaped by its parent) has ended for us.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

qint64 startTime(qint64 pid) {
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The program's name in parentheses may hold blanks: fields are counted after it.
    // What follows ") " is field 3 (the state); the start time is field 22.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

bool isOurOpenVpn(const Identity& identity) {
    const qint64 pid = identity.pid;
    if (!isRunning(pid) || (identity.port == 0 && identity.socketPath.isEmpty()))
        return false;
    const QString dir = QStringLiteral("/proc/%1").arg(pid);
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    if (identity.startTime != 0 && startTime(pid) != identity.startTime)
        return false;
    QFile cmdline(dir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (args.isEmpty())
        return false;
    const QString program = QFile::decodeName(args.first());
    if (QFileInfo(program).fileName() != QLatin1String("openvpn") ||
        (!identity.program.isEmpty() && program != identity.program))
        return false;
    const QByteArray first = identity.port != 0 ? QByteArrayLiteral("127.0.0.1")
                                                : QFile::encodeName(identity.socketPath);
    const QByteArray second =
        identity.port != 0 ? QByteArray::number(identity.port) : QByteArrayLiteral("unix");
    for (qsizetype i = 0; i + 2 < args.size(); ++i) {
        if (args[i] == "--management" && args[i + 1] == first && args[i + 2] == second)
            return true;
    }
    return false;
}

bool socketOwnersNamed() {
    return true;
}

bool connectionPeerIs(qintptr socketDescriptor, qint64 pid) {
    if (socketDescriptor < 0 || pid <= 0)
        return false;
    const int fd = int(socketDescriptor);
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        address.ss_family != AF_UNIX)
        return false;
    // The kernel records the peer when the connection is made: for a socket we connected,
    // the process that listened; nobody can set it for another process.
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peerSize != sizeof peer)
        return false;
    return qint64(peer.pid) == pid && peer.uid == ::getuid();
}

bool end(qint64 pid, bool force) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), force ? SIGKILL : SIGTERM) == 0;
}

bool endIfOurs(const Identity& identity, bool force) {
    if (identity.pid <= 0)
        return false;
#ifdef SYS_pidfd_open
    // A handle on the process taken before it is looked at: should it end and its id pass
    // to another process meanwhile, the signal goes nowhere (ESRCH) rather than to that one.
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(identity.pid), 0));
    if (fd >= 0) {
        const bool ended =
            isOurOpenVpn(identity) &&
            ::syscall(SYS_pidfd_send_signal, fd, force ? SIGKILL : SIGTERM, nullptr, 0) == 0;
        ::close(fd);
        return ended;
    }
#endif
    // Kernels before 5.3: the id is looked at just before it is signalled.
    return isOurOpenVpn(identity) && end(identity.pid, force);
}

#endif

} // namespace TunnelProcess

void acknowledgeAtOnce(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    // Not a lasting setting: the kernel falls back to delaying after a while, so it is
    // set again after every read.
    const int on = 1;
    if (socketDescriptor >= 0)
        ::setsockopt(int(socketDescriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(socketDescriptor);
#endif
}
