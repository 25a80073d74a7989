#include "tunnelprocess.h"

#include "winapi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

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
#include <unistd.h>
#endif

namespace TunnelProcess {

quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

#ifdef Q_OS_WIN

namespace {
HANDLE openProcess(qint64 pid, DWORD access) {
    if (pid <= 0)
        return nullptr;
    return ::OpenProcess(access, FALSE, DWORD(pid));
}
} // namespace

bool isRunning(qint64 pid) {
    HANDLE h = openProcess(pid, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION);
    if (!h)
        return false;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE &&
                         ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
}

bool isOurOpenVpn(qint64 pid, quint16) {
    // Only a process this user may query is looked at; the management interface's
    // password, which only we know, proves the rest.
    HANDLE h = openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    if (!h)
        return false;
    wchar_t path[MAX_PATH * 2];
    DWORD size = DWORD(std::size(path));
    const bool named = ::QueryFullProcessImageNameW(h, 0, path, &size);
    ::CloseHandle(h);
    if (!named || !isRunning(pid))
        return false;
    return QFileInfo(QString::fromWCharArray(path, int(size)))
               .fileName()
               .compare(QStringLiteral("openvpn.exe"), Qt::CaseInsensitive) == 0;
}

bool end(qint64 pid, bool) {
    HANDLE h = openProcess(pid, PROCESS_TERMINATE);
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

bool isOurOpenVpn(qint64 pid, quint16 port) {
    if (!isRunning(pid))
        return false;
    const QString dir = QStringLiteral("/proc/%1").arg(pid);
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    QFile cmdline(dir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (args.isEmpty() ||
        QFileInfo(QFile::decodeName(args.first())).fileName() != QLatin1String("openvpn"))
        return false;
    const QByteArray portText = QByteArray::number(port);
    for (qsizetype i = 0; i + 2 < args.size(); ++i) {
        if (args[i] == "--management" && args[i + 1] == "127.0.0.1" && args[i + 2] == portText)
            return true;
    }
    return false;
}

bool end(qint64 pid, bool force) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), force ? SIGKILL : SIGTERM) == 0;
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

ManagementPasswordHandOver::~ManagementPasswordHandOver() {
    finish();
}

bool ManagementPasswordHandOver::needsInput() const {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString ManagementPasswordHandOver::prepare(const QString& privateDir, const QByteArray& password,
                                            QString* error) {
    finish();
    m_password = password;
#ifdef Q_OS_WIN
    Q_UNUSED(privateDir);
    Q_UNUSED(error);
    return QStringLiteral("stdin");
#else
    const QString path =
        privateDir + QStringLiteral("/management-%1.fifo")
                         .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QByteArray native = QFile::encodeName(path);
    if (::mkfifo(native.constData(), 0600) != 0) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    m_fifo = path;
    // Read and write, so the open neither waits for OpenVPN nor fails before it comes;
    // the line sits in the pipe until OpenVPN reads it.
    m_fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const QByteArray line = password + '\n';
    if (m_fd < 0 || ::write(m_fd, line.constData(), size_t(line.size())) != line.size()) {
        if (error)
            *error = QStringLiteral("cannot use %1: %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno)));
        finish();
        return {};
    }
    return path;
#endif
}

void ManagementPasswordHandOver::started(QProcess* process) {
#ifdef Q_OS_WIN
    if (process) {
        process->write(m_password + '\n');
        process->closeWriteChannel();
    }
#else
    Q_UNUSED(process);
#endif
    m_password.fill('\0');
    m_password.clear();
}

void ManagementPasswordHandOver::finish() {
#ifndef Q_OS_WIN
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_fifo.isEmpty()) {
        ::unlink(QFile::encodeName(m_fifo).constData());
        m_fifo.clear();
    }
#endif
    m_password.fill('\0');
    m_password.clear();
}
