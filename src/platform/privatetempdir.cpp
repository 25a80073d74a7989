#include "privatetempdir.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PrivateTempDir {

QString ensure(const QString& override, QString* error) {
#ifdef Q_OS_WIN
    // A folder of our own under the user's local application data, which the profile's
    // access list keeps to the user; never the temp folder other programs share.
    const QString path =
        override.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/Tolvara/tunnel")
                           : QDir(override).absolutePath();
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(path));
        return {};
    }
    return path;
#else
    QString path = override;
    if (path.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            path = runtime + QStringLiteral("/tolvara");
        else
            path = QDir::tempPath() + QStringLiteral("/tolvara-") + QString::number(getuid());
    }
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (error)
            *error = QStringLiteral("cannot inspect %1: %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder (it is a link or not a folder)")
                         .arg(path);
        return {};
    }
    if (st.st_uid != getuid()) {
        if (error)
            *error = QStringLiteral("%1 belongs to another user").arg(path);
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("cannot make %1 private").arg(path);
        return {};
    }
    return path;
#endif
}

} // namespace PrivateTempDir

bool writePrivateFile(const QString& path, const QByteArray& data, QString* error) {
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
#else
    const QByteArray native = QFile::encodeName(path);
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    qsizetype done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += n;
    }
    if (!ok && error)
        *error = QString::fromLocal8Bit(strerror(errno));
    ::close(fd);
    return ok;
#endif
}
