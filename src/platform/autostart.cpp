#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include "winapi.h"

#include <QSettings>
#endif

namespace {

// --- Desktop entries -----------------------------------------------------------------

// The characters a quoted argument of an Exec value escapes with a backslash.
bool escapedInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// The escapes of every string value of a desktop entry. They come on top of the quoting
// of Exec, so a backslash in a quoted path is four in the file.
QString escapeValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default: // not an escape: kept as written
            out += c;
            out += next;
        }
    }
    return out;
}

QString desktopCommand(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (escapedInQuotes(c))
            quoted += u'\\';
        quoted += c;
        // A lone percent sign would start a field code.
        if (c == u'%')
            quoted += u'%';
    }
    quoted += QStringLiteral("\" ") + Autostart::argument();
    return escapeValue(quoted);
}

// The first argument of an Exec value as the file holds it. The string escapes are undone
// first, then the quoting, then the field codes, as a desktop does before it starts the
// program.
QString desktopProgram(const QString& command) {
    const QString exec = unescapeValue(command);
    qsizetype i = 0;
    while (i < exec.size() && exec[i] == u' ')
        ++i;
    if (i == exec.size())
        return {};
    QString argument;
    if (exec[i] == u'"') {
        bool closed = false;
        for (++i; i < exec.size(); ++i) {
            const QChar c = exec[i];
            if (c == u'\\' && i + 1 < exec.size() && escapedInQuotes(exec[i + 1])) {
                argument += exec[++i];
            } else if (c == u'"') {
                closed = true;
                ++i;
                break;
            } else {
                argument += c;
            }
        }
        if (!closed || (i < exec.size() && exec[i] != u' '))
            return {};
    } else {
        for (; i < exec.size() && exec[i] != u' '; ++i)
            argument += exec[i];
    }
    QString program;
    for (qsizetype k = 0; k < argument.size(); ++k) {
        if (argument[k] != u'%') {
            program += argument[k];
        } else if (k + 1 < argument.size() && argument[k + 1] == u'%') {
            program += u'%';
            ++k;
        } else {
            return {}; // a field code cannot stand for the program
        }
    }
    return program;
}

// --- Windows command lines -----------------------------------------------------------

QString windowsCommand(const QString& program) {
    // Spelled out rather than QDir::toNativeSeparators, which changes nothing off Windows.
    return u'"' + QString(program).replace(u'/', u'\\') + QStringLiteral("\" ") +
           Autostart::argument();
}

QString windowsProgram(const QString& command) {
    const QString line = command.trimmed();
    if (!line.startsWith(u'"'))
        return line.section(u' ', 0, 0);
    const qsizetype end = line.indexOf(u'"', 1);
    return end < 0 ? QString() : line.mid(1, end - 1);
}

#ifdef Q_OS_WIN
QString registryPath(const QString& key) {
    return QStringLiteral("HKEY_CURRENT_USER\\") + key;
}

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Task Manager and the Settings app turn a startup entry off without removing it: they
// mark it under StartupApproved\Run, a binary value whose first byte is odd (3) while
// the entry is off and even (2) while it is on.
bool turnedOffByShell(const QString& approvals, const QString& name) {
    if (approvals.isEmpty())
        return false;
    BYTE data[256];
    DWORD size = sizeof(data);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, wide(approvals), wide(name),
                                        RRF_RT_REG_BINARY, nullptr, data, &size);
    return status == ERROR_SUCCESS && size > 0 && (data[0] & 1) != 0;
}

bool removeShellMark(const QString& approvals, const QString& name) {
    if (approvals.isEmpty())
        return true;
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, wide(approvals), wide(name));
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
#endif

} // namespace

Autostart::Location Autostart::userLocation() {
#ifdef Q_OS_WIN
    return {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
            QStringLiteral("Tolvara"),
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                           "StartupApproved\\Run")};
#else
    // The XDG rule: a relative XDG_CONFIG_HOME is invalid and ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return {
        QDir(config).filePath(QStringLiteral("autostart")), QStringLiteral("tolvara.desktop"), {}};
#endif
}

QString Autostart::argument() {
    return QStringLiteral("--autostart");
}

QString Autostart::commandFor(OsForm form, const QString& program) {
    return form == OsForm::Windows ? windowsCommand(program) : desktopCommand(program);
}

QString Autostart::programOf(OsForm form, const QString& command) {
    return form == OsForm::Windows ? windowsProgram(command) : desktopProgram(command);
}

Autostart::Autostart() : Autostart(userLocation(), QCoreApplication::applicationFilePath()) {}

Autostart::Autostart(Location location, QString program)
    : m_location(std::move(location)), m_program(std::move(program)) {}

bool Autostart::isEnabled() const {
    const std::optional<Entry> entry = read();
    return entry && !entry->turnedOff && isThisProgram(entry->program);
}

bool Autostart::setEnabled(bool on, QString* error) const {
    QString reason;
    const bool done = on ? write(&reason) : remove(&reason);
    if (!done && error)
        *error = reason;
    return done;
}

bool Autostart::isThisProgram(const QString& program) const {
    if (program.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QString named = QDir::cleanPath(QDir::fromNativeSeparators(program));
    const QString ours = QDir::cleanPath(QDir::fromNativeSeparators(m_program));
    if (named.compare(ours, cs) == 0)
        return true;
    // The same file by another path: a link to it.
    const QString canonical = QFileInfo(named).canonicalFilePath();
    return !canonical.isEmpty() && canonical.compare(QFileInfo(ours).canonicalFilePath(), cs) == 0;
}

#ifdef Q_OS_WIN

std::optional<Autostart::Entry> Autostart::read() const {
    const QSettings run(registryPath(m_location.folder), QSettings::NativeFormat);
    if (m_location.name.isEmpty() || !run.contains(m_location.name))
        return std::nullopt;
    Entry entry;
    entry.program = windowsProgram(run.value(m_location.name).toString());
    entry.turnedOff = turnedOffByShell(m_location.approvals, m_location.name);
    return entry;
}

bool Autostart::write(QString* error) const {
    const QString where =
        QStringLiteral("HKEY_CURRENT_USER\\%1\\%2").arg(m_location.folder, m_location.name);
    if (m_program.isEmpty() || m_location.name.isEmpty()) {
        *error = QCoreApplication::translate("Autostart",
                                             "There is no program or entry name to write to %1.")
                     .arg(where);
        return false;
    }
    QSettings run(registryPath(m_location.folder), QSettings::NativeFormat);
    run.setValue(m_location.name, windowsCommand(m_program));
    run.sync();
    if (run.status() != QSettings::NoError) {
        *error = QCoreApplication::translate("Autostart", "The registry refused the value %1.")
                     .arg(where);
        return false;
    }
    // A mark left by the shell's list of startup apps would keep the new entry off.
    if (!removeShellMark(m_location.approvals, m_location.name)) {
        *error = QCoreApplication::translate("Autostart", "The registry refused to turn %1 on.")
                     .arg(where);
        return false;
    }
    return true;
}

bool Autostart::remove(QString* error) const {
    const std::optional<Entry> entry = read();
    if (!entry || !isThisProgram(entry->program))
        return true;
    QSettings run(registryPath(m_location.folder), QSettings::NativeFormat);
    run.remove(m_location.name);
    run.sync();
    if (run.contains(m_location.name)) {
        *error =
            QCoreApplication::translate(
                "Autostart", "The registry refused to remove the value HKEY_CURRENT_USER\\%1\\%2.")
                .arg(m_location.folder, m_location.name);
        return false;
    }
    removeShellMark(m_location.approvals, m_location.name);
    return true;
}

#else

std::optional<Autostart::Entry> Autostart::read() const {
    QFile file(QDir(m_location.folder).filePath(m_location.name));
    if (!file.exists())
        return std::nullopt;
    Entry entry; // unreadable: an entry, but none that starts us
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Hidden makes the entry count as deleted; the desktops' own startup settings turn
        // an entry off by the GNOME key.
        if (key == u"Exec")
            entry.program = desktopProgram(value);
        else if ((key == u"Hidden" && value == u"true") ||
                 (key == u"X-GNOME-Autostart-enabled" && value == u"false"))
            entry.turnedOff = true;
    }
    return entry;
}

bool Autostart::write(QString* error) const {
    const QString path = QDir(m_location.folder).filePath(m_location.name);
    if (m_program.isEmpty() || m_location.name.isEmpty()) {
        *error = QCoreApplication::translate("Autostart",
                                             "There is no program or file name to write to %1.")
                     .arg(path);
        return false;
    }
    if (!QDir().mkpath(m_location.folder)) {
        *error = QCoreApplication::translate("Autostart", "The folder %1 cannot be made.")
                     .arg(m_location.folder);
        return false;
    }
    const QByteArray text = "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Tolvara\n"
                            "Exec=" +
                            desktopCommand(m_program).toUtf8() +
                            "\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n";
    // Written whole or not at all: a desktop that reads a half-written entry at the next
    // sign-in would start nothing, or something else.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QCoreApplication::translate("Autostart", "%1 cannot be written: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Autostart::remove(QString* error) const {
    const std::optional<Entry> entry = read();
    if (!entry || !isThisProgram(entry->program))
        return true;
    QFile file(QDir(m_location.folder).filePath(m_location.name));
    if (!file.remove()) {
        *error = QCoreApplication::translate("Autostart", "%1 cannot be removed: %2")
                     .arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

#endif
