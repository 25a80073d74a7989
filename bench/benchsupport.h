#pragma once

// Small helpers shared by the benchmarks: medians, a monotonic clock every process of a
// run reads alike, and what /proc says about a process (memory, descriptors, children).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <malloc.h>
#include <unistd.h>

namespace bench {

template <typename T> T median(QList<T> values) {
    if (values.isEmpty())
        return T();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Screens drawn off screen unless the caller chose a platform: the in-process
// benchmarks need no display.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Milliseconds on the system's monotonic clock, the same in every process of the machine,
// so a child can stamp an event and its parent can subtract its own start time.
inline double monotonicMs() {
    return double(QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs()) / 1e6;
}

// A "Name:   123 kB" line of /proc/<pid>/status, in kB; -1 when it cannot be read.
inline qint64 statusKb(qint64 pid, const char* name) {
    QFile f(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray want = QByteArray(name) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(want))
            return line.mid(want.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline qint64 rssKb(qint64 pid = 0) {
    return statusKb(pid, "VmRSS");
}
inline qint64 peakRssKb(qint64 pid = 0) {
    return statusKb(pid, "VmHWM");
}

// Bytes the allocator hands out now, in kB: what the process holds, without the slack
// and fragmentation that resident memory also counts.
inline qint64 heapInUseKb() {
    return qint64(mallinfo2().uordblks / 1024);
}

inline int openFds() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size());
}

// Live processes whose parent is this one (zombies count: a child never reaped is a leak),
// with their names and states when `names` is given ("ping:S").
inline int childProcesses(QStringList* names = nullptr) {
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    int n = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.isEmpty() || !pid[0].isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> rest = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1] == self) {
            ++n;
            if (names)
                names->append(QString::fromUtf8(s.mid(s.indexOf('(') + 1,
                                                      s.lastIndexOf(')') - s.indexOf('(') - 1)) +
                              u':' + QString::fromUtf8(rest[0]));
        }
    }
    return n;
}

} // namespace bench
