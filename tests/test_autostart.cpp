// The entry that starts the client when the user signs in, in the places a desktop reads
// it: a desktop file in a temporary XDG_CONFIG_HOME on Linux (started by a real launcher
// where GLib's gio is installed), a value of the suite's own in the user's Run key on
// Windows, so that a real entry named Tolvara is never touched.

#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include "platform/winapi.h"

#include <QSettings>
#endif

// The OsForm columns and QFETCH(OsForm, form) below pass their values through Qt's metatype
// system, which this makes the type known to.
Q_DECLARE_METATYPE(OsForm)

namespace {

// An entry as written by the test's table, with this program in place of %1.
QString filledIn(const QString& entry, const QString& program) {
    // QString::arg prints a warning when it finds no placeholder, and some rows have none, such as
    // one with no Exec line, so those are returned as they are.
    return entry.contains(QLatin1String("%1")) ? entry.arg(program) : entry;
}

#ifndef Q_OS_WIN
bool writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    // Opening with WriteOnly empties an existing file. A failed write gives -1, which never equals
    // the size, so a single comparison catches both errors and short writes.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A missing or unreadable file gives the same empty result as an empty one, so a caller that must
// tell them apart checks for the file first.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
#endif

// Where the suite's entry lives, emptied before and after each test.
struct Place {
    // Members are destroyed after the destructor's body has run, so the folder still exists when
    // ~Place() calls clear(); it is then deleted with all that is in it.
    QTemporaryDir dir;
    Autostart::Location location;

    // On Linux the variable has to be set before userLocation() is called, since the folder is
    // derived from it. On Windows only the value's name is changed: the keys are the user's real
    // ones, so every helper below must go through location.name.
    Place() {
#ifdef Q_OS_WIN
        location = Autostart::userLocation();
        location.name = QStringLiteral("Tolvara autostart test");
#else
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        location = Autostart::userLocation();
#endif
        // The registry outlives the process, so a run that was cut short may have left a value or
        // a mark behind.
        clear();
    }
    ~Place() {
        clear();
        // The variable is dropped, not put back to what it was before, so it does not go on naming
        // a deleted folder.
        qunsetenv("XDG_CONFIG_HOME");
    }
    Autostart entryFor(const QString& program) const {
        return Autostart(location, program);
    }

#ifdef Q_OS_WIN
    QString runKey() const {
        // QSettings wants the root key spelled out in the path, while the Reg functions below take
        // it as a separate argument and the rest of the path alone.
        return QStringLiteral("HKEY_CURRENT_USER\\") + location.folder;
    }
    // The pointer leads into the string's own buffer, so it holds only while that string lives
    // unchanged. The cast works because wchar_t has 16 bits on Windows.
    const wchar_t* wide(const QString& s) const {
        return reinterpret_cast<const wchar_t*>(s.utf16());
    }
    // Both the Run value and the shell's mark have to go, or a mark of one row would decide the
    // state in the next. Results are ignored because there is often nothing to remove.
    void clear() const {
        QSettings(runKey(), QSettings::NativeFormat).remove(location.name);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, wide(location.approvals), wide(location.name));
    }
    // The Run value's data; null when there is none.
    QString entry() const {
        const QSettings run(runKey(), QSettings::NativeFormat);
        return run.contains(location.name) ? run.value(location.name).toString() : QString();
    }
    void plant(const QString& data) const {
        QSettings run(runKey(), QSettings::NativeFormat);
        run.setValue(location.name, data);
    }
    // The mark Task Manager leaves: 2 on, 3 off, then the time it was changed.
    bool markFromShell(int state) const {
        // Only the first byte is given; the other eleven become zero, so state 3 is stored as 03
        // followed by eleven 00 bytes and the time stays blank.
        const BYTE data[12] = {BYTE(state)};
        return RegSetKeyValueW(HKEY_CURRENT_USER, wide(location.approvals), wide(location.name),
                               REG_BINARY, data, sizeof(data)) == ERROR_SUCCESS;
    }
#else
    // With XDG_CONFIG_HOME set to /x/config this is /x/config/autostart/tolvara.desktop.
    QString file() const {
        return QDir(location.folder).filePath(location.name);
    }
    void clear() const {
        QFile::remove(file());
    }
    // The desktop file; null when there is none.
    QString entry() const {
        // The check for the file keeps "no entry" (null) apart from an entry that is there but
        // empty.
        return QFile::exists(file()) ? QString::fromUtf8(readFile(file())) : QString();
    }
    void plant(const QString& content) const {
        // A fresh temporary folder has no autostart folder in it yet, and opening a file for
        // writing does not create its parents.
        QDir().mkpath(location.folder);
        writeFile(file(), content.toUtf8());
    }
#endif
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, or just once if
// there is none. Rows share no state except the environment and, on Windows, the registry, which
// Place resets.
class TestAutostart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandRoundTrip_data();
    void commandRoundTrip();
    void programOfWhatOthersWrote_data();
    void programOfWhatOthersWrote();
    void enableWritesAnEntryThatStartsUs_data();
    void enableWritesAnEntryThatStartsUs();
    void stateIsReadFromTheEntry_data();
    void stateIsReadFromTheEntry();
    void disableRemovesOnlyOurEntry_data();
    void disableRemovesOnlyOurEntry();
#ifndef Q_OS_WIN
    void userLocationFollowsXdg_data();
    void userLocationFollowsXdg();
    void failureIsReported();
#endif
};

// The form is an argument of the calls and not taken from the platform, so both the desktop and
// the Windows rows run everywhere.
void TestAutostart::commandRoundTrip_data() {
    QTest::addColumn<OsForm>("form");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("readBack");
    // In the desktop form the path read back is exactly the one put in, so one argument fills both
    // columns.
    const auto desktop = [](const char* name, const QString& program, const QString& command) {
        QTest::newRow(name) << OsForm::Linux << program << command << program;
    };
    desktop("desktop: plain", "/usr/bin/tolvara", R"("/usr/bin/tolvara" --autostart)");
    desktop("desktop: spaces", "/opt/My Apps/tolvara", R"("/opt/My Apps/tolvara" --autostart)");
    // Quoting escapes " ` $ \ with a backslash; the file's own escapes double each backslash.
    desktop("desktop: quotes and shell characters", R"(/opt/a "b" $x `y`/tolvara)",
            R"("/opt/a \\"b\\" \\$x \\`y\\`/tolvara" --autostart)");
    // The one backslash in c\d becomes two by quoting and four by the file's escapes; reading has
    // to undo the two layers in reverse order.
    desktop("desktop: backslash", R"(/opt/c\d/tolvara)", R"("/opt/c\\\\d/tolvara" --autostart)");
    // A single % starts a field code in an Exec line, so a literal one is written twice.
    desktop("desktop: percent", "/opt/100% sure/tolvara",
            R"("/opt/100%% sure/tolvara" --autostart)");
    // The path holds a real line break, but the command is a raw string with a backslash and an n:
    // a real break would end the Exec line in the file.
    desktop("desktop: line break", "/opt/a\nb/tolvara", R"("/opt/a\nb/tolvara" --autostart)");
    // Slashes are turned into backslashes on writing and not turned back on reading, which is why
    // readBack has a column of its own.
    QTest::newRow("windows: spaces") << OsForm::Windows << "C:/Program Files/Tolvara/tolvara.exe"
                                     << R"("C:\Program Files\Tolvara\tolvara.exe" --autostart)"
                                     << R"(C:\Program Files\Tolvara\tolvara.exe)";
}

void TestAutostart::commandRoundTrip() {
    QFETCH(OsForm, form);
    QFETCH(QString, program);
    QFETCH(QString, command);
    QFETCH(QString, readBack);
    QCOMPARE(Autostart::commandFor(form, program), command);
    // Reading starts from the table's text and not from what commandFor returned, so two errors
    // that cancel each other out cannot pass.
    QCOMPARE(Autostart::programOf(form, command), readBack);
}

void TestAutostart::programOfWhatOthersWrote_data() {
    QTest::addColumn<OsForm>("form");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program"); // empty: names no program
    const OsForm desktop = OsForm::Linux;
    QTest::newRow("desktop: unquoted") << desktop << "/usr/bin/tolvara --autostart"
                                       << "/usr/bin/tolvara";
    // The file's \s escapes are undone before the line is split: the first becomes a space within
    // the quotes, the second the space that ends the program's argument.
    QTest::newRow("desktop: escaped spaces") << desktop << R"("/opt/My\sApps/tolvara"\s--x)"
                                             << "/opt/My Apps/tolvara";
    QTest::newRow("desktop: leading spaces") << desktop << R"(  "/a b/tolvara")"
                                             << "/a b/tolvara";
    // Without a closing quote there is no telling where the path ends, so no program is named,
    // rather than a guess that takes in the argument.
    QTest::newRow("desktop: unterminated quote") << desktop << R"("/a b/tolvara --autostart)"
                                                 << "";
    // A closing quote must be followed by a space or the end of the line; here a b follows it.
    QTest::newRow("desktop: quote not ending the argument") << desktop << R"("/a"b --x)"
                                                            << "";
    // %U stands for URLs handed over by the launcher, so it is not a program's path.
    QTest::newRow("desktop: field code") << desktop << "%U --autostart"
                                         << "";
    QTest::newRow("desktop: empty") << desktop << ""
                                    << "";
    const OsForm windows = OsForm::Windows;
    // Backslashes are plain characters in the Windows form and come back untouched; the unquoted
    // path ends at the first space.
    QTest::newRow("windows: unquoted") << windows << R"(C:\Tolvara\tolvara.exe --autostart)"
                                       << R"(C:\Tolvara\tolvara.exe)";
    QTest::newRow("windows: unterminated quote")
        << windows << R"("C:\Tolvara\tolvara.exe --autostart)"
        << "";
}

void TestAutostart::programOfWhatOthersWrote() {
    QFETCH(OsForm, form);
    QFETCH(QString, command);
    QFETCH(QString, program);
    QCOMPARE(Autostart::programOf(form, command), program);
}

// execFolder is the folder as the Exec line must spell it, with quoting and file escapes applied;
// the Windows branch does not use it.
void TestAutostart::enableWritesAnEntryThatStartsUs_data() {
    QTest::addColumn<QString>("folder"); // the program's folder in the temporary one
    QTest::addColumn<QString>("execFolder");
    QTest::newRow("plain") << "bin"
                           << "bin";
    QTest::newRow("spaces") << "My Apps"
                            << "My Apps";
#ifndef Q_OS_WIN
    QTest::newRow("quotes and shell characters") << R"(a "b" $x `y` c\d)"
                                                 << R"(a \\"b\\" \\$x \\`y\\` c\\\\d)";
    QTest::newRow("percent") << "100% sure"
                             << "100%% sure";
#endif
}

void TestAutostart::enableWritesAnEntryThatStartsUs() {
    QFETCH(QString, folder);
    QFETCH(QString, execFolder);
    Place place;
    // Only the folder is made here. The program itself is written much later, so turning the entry
    // on must work without the file being there.
    QVERIFY(QDir(place.dir.path()).mkpath(folder));
    const QString program = place.dir.filePath(folder + QStringLiteral("/tolvara"));
    const Autostart autostart = place.entryFor(program);
    QVERIFY(!autostart.isEnabled());

    QString error;
    QVERIFY2(autostart.setEnabled(true, &error), qPrintable(error));
    QVERIFY(autostart.isEnabled());
#ifdef Q_OS_WIN
    QCOMPARE(place.entry(),
             QStringLiteral("\"%1\" --autostart").arg(QDir::toNativeSeparators(program)));
    Q_UNUSED(execFolder);
#else
    // The temporary folder's own name needs no quoting.
    const QString exec =
        QStringLiteral("Exec=\"%1/%2/tolvara\" --autostart").arg(place.dir.path(), execFolder);
    // The group header has to come first, while the other keys may stand in any order. value(0)
    // gives an empty string for an empty list, so a missing entry fails the comparison instead of
    // reading out of range.
    const QStringList lines = place.entry().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const QString& line : {QStringLiteral("Type=Application"), QStringLiteral("Name=Tolvara"),
                                exec, QStringLiteral("X-GNOME-Autostart-enabled=true")})
        QVERIFY2(lines.contains(line), qPrintable(line + u'\n' + lines.join(u'\n')));
    // Hidden=true would switch the entry off, so a fresh entry must not mention the key at all.
    QVERIFY(!place.entry().contains(QLatin1String("Hidden")));

    // A desktop's own launcher reads the entry back and starts the program with the
    // argument. GLib looks for the program before it undoes %%, so it cannot start one
    // whose path has a percent sign; that row stops at the text above.
    if (program.contains(u'%'))
        return;
    // The search comes after the checks of the text, so those have run even where the rest is
    // skipped.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("no gio here to start the entry as a desktop does (Debian: libglib2.0-bin)");
    const QString record = place.dir.filePath(QStringLiteral("started"));
    // The script writes its own path and its arguments, one per line, to a .part file and then
    // renames it. The record thus appears under its final name only when complete, and the wait
    // below can rely on its mere existence.
    QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >\"$RECORD.part\" && "
                               "mv \"$RECORD.part\" \"$RECORD\"\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script inherits its environment through gio, which is how it learns where to write.
    env.insert(QStringLiteral("RECORD"), record);
    // Together with the removal of DISPLAY below, this keeps the launch away from the session bus
    // and the X display of whoever runs the tests.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("DISPLAY"));
    launcher.setProcessEnvironment(env);
    // The launcher's error output is merged in so that a failed exit code is reported with the
    // reason it printed.
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(gio, {QStringLiteral("launch"), place.file()});
    QVERIFY(launcher.waitForFinished());
    QVERIFY2(launcher.exitCode() == 0, launcher.readAll().constData());
    // The launcher may end before the program it started has written anything, so the record is
    // polled for.
    QTRY_VERIFY(QFile::exists(record));
    // The first line shows that all quoting was undone to the exact path, the second that
    // --autostart arrived as the one argument.
    QCOMPARE(QString::fromUtf8(readFile(record)), program + QStringLiteral("\n--autostart\n"));
#endif
}

void TestAutostart::stateIsReadFromTheEntry_data() {
    QTest::addColumn<QString>("entry"); // null: none; %1 stands for this program
    QTest::addColumn<int>("shellMark"); // Windows: 0 none, 2 on, 3 off
    QTest::addColumn<bool>("enabled");
    // A null string, unlike an empty one, means that nothing is planted.
    const QString none;
#ifdef Q_OS_WIN
    QTest::newRow("none") << none << 0 << false;
    QTest::newRow("ours") << R"("%1" --autostart)" << 0 << true;
    QTest::newRow("ours, unquoted") << "%1 --autostart" << 0 << true;
    // This differs from the tested C:/Tolvara/tolvara.exe in case and in the direction of its
    // slashes, and still counts as the same program.
    QTest::newRow("ours, other case") << R"("C:\TOLVARA\Tolvara.EXE" --autostart)" << 0 << true;
    QTest::newRow("another program") << R"("C:\Other\tolvara.exe" --autostart)" << 0 << false;
    // The Run value alone would count as on; the mark 3 overrules it, while 2 in the next row
    // leaves it on.
    QTest::newRow("ours, turned off in Task Manager") << R"("%1" --autostart)" << 3 << false;
    QTest::newRow("ours, turned on in Task Manager") << R"("%1" --autostart)" << 2 << true;
#else
    // The text ends with a line break, so each row can append its Exec line directly.
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Tolvara\n");
    QTest::newRow("none") << none << 0 << false;
    QTest::newRow("ours") << head + R"(Exec="%1" --autostart)" << 0 << true;
    QTest::newRow("ours, unquoted, no argument") << head + "Exec=%1" << 0 << true;
    QTest::newRow("ours, spaces around =") << head + R"(Exec = "%1")" << 0 << true;
    // The link's path differs from the program's but leads to the same file, so the comparison has
    // to follow links.
    QTest::newRow("a link to us") << head + R"(Exec="%1-link")" << 0 << true;
    QTest::newRow("another program")
        << head + R"(Exec="/opt/other/tolvara" --autostart)" << 0 << false;
    QTest::newRow("ours, hidden") << head + "Exec=\"%1\"\nHidden=true" << 0 << false;
    QTest::newRow("ours, turned off in the desktop's settings")
        << head + "Exec=\"%1\"\nX-GNOME-Autostart-enabled=false" << 0 << false;
    // Only the [Desktop Entry] group counts. Its Exec names another program, and the one that
    // names ours belongs to an action.
    QTest::newRow("ours only in another group")
        << head + "Exec=/opt/other/tolvara\n[Desktop Action Again]\nExec=\"%1\"" << 0 << false;
    QTest::newRow("no Exec") << head << 0 << false;
#endif
}

void TestAutostart::stateIsReadFromTheEntry() {
    QFETCH(QString, entry);
    QFETCH(int, shellMark);
    QFETCH(bool, enabled);
    Place place;
#ifdef Q_OS_WIN
    // Compared as Windows compares paths; the file need not exist.
    const QString program = QStringLiteral("C:/Tolvara/tolvara.exe");
    if (shellMark)
        QVERIFY(place.markFromShell(shellMark));
    if (!entry.isNull())
        place.plant(filledIn(entry, QDir::toNativeSeparators(program)));
#else
    Q_UNUSED(shellMark);
    const QString program = place.dir.filePath(QStringLiteral("tolvara"));
    // The program must really exist here, since a link can be followed only to a file that is
    // there.
    QVERIFY(writeFile(program, "#!/bin/sh\n"));
    QVERIFY(QFile::link(program, program + QStringLiteral("-link")));
    if (!entry.isNull())
        place.plant(filledIn(entry, program));
#endif
    const Autostart autostart = place.entryFor(program);
    QCOMPARE(autostart.isEnabled(), enabled);

    // Turning it on starts us from any state: another program's entry of our name is
    // replaced, and a mark that turned ours off is gone.
    QString error;
    QVERIFY2(autostart.setEnabled(true, &error), qPrintable(error));
    QVERIFY(autostart.isEnabled());
}

void TestAutostart::disableRemovesOnlyOurEntry_data() {
    QTest::addColumn<QString>("entry"); // null: none; %1 stands for this program
    QTest::addColumn<bool>("removed");
#ifdef Q_OS_WIN
    QTest::newRow("ours") << R"("%1" --autostart)" << true;
    QTest::newRow("another program's") << R"("C:\Other\tolvara.exe" --autostart)" << false;
#else
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Tolvara\n");
    QTest::newRow("ours") << head + R"(Exec="%1" --autostart)" << true;
    // A hidden entry already counts as off, yet turning off still removes it because its Exec
    // names this program.
    QTest::newRow("ours, hidden") << head + "Exec=\"%1\"\nHidden=true" << true;
    QTest::newRow("another program's") << head + "Exec=/opt/other/tolvara --autostart" << false;
    QTest::newRow("no Exec") << head << false;
#endif
    QTest::newRow("none") << QString() << false;
}

void TestAutostart::disableRemovesOnlyOurEntry() {
    QFETCH(QString, entry);
    QFETCH(bool, removed);
    Place place;
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("C:\\Tolvara\\tolvara.exe");
#else
    // Nothing creates this file, so recognising the entry as ours must also work by the path
    // alone.
    const QString program = QStringLiteral("/opt/tolvara/tolvara");
#endif
    if (!entry.isNull())
        place.plant(filledIn(entry, program));
    // Taken after planting, so for another program's entry the last check demands the very same
    // text, not just that some entry is left.
    const QString before = place.entry();
    const Autostart autostart = place.entryFor(program);

    // Off is reached either way: this program is not started at sign-in.
    QString error;
    QVERIFY2(autostart.setEnabled(false, &error), qPrintable(error));
    QVERIFY(!autostart.isEnabled());
    QCOMPARE(place.entry(), removed ? QString() : before);
}

#ifndef Q_OS_WIN

void TestAutostart::userLocationFollowsXdg_data() {
    // A QVariant can tell an unset variable (invalid) from one set to an empty string, although
    // both must lead to the folder in the home directory.
    QTest::addColumn<QVariant>("xdgConfigHome"); // invalid: unset
    QTest::addColumn<QString>("folder");
    const QString home = QDir::homePath() + QStringLiteral("/.config/autostart");
    QTest::newRow("set") << QVariant("/x/config") << "/x/config/autostart";
    QTest::newRow("unset") << QVariant() << home;
    QTest::newRow("empty") << QVariant("") << home;
    QTest::newRow("relative, which the XDG rules ignore") << QVariant("config") << home;
}

// No Place is used, since its constructor would set the variable under test itself.
void TestAutostart::userLocationFollowsXdg() {
    QFETCH(QVariant, xdgConfigHome);
    QFETCH(QString, folder);
    if (xdgConfigHome.isValid())
        qputenv("XDG_CONFIG_HOME", xdgConfigHome.toString().toUtf8());
    else
        qunsetenv("XDG_CONFIG_HOME");
    const Autostart::Location location = Autostart::userLocation();
    // Unset before the comparisons, because a failing QCOMPARE returns at once and would leave the
    // row's value to later tests.
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(location.folder, folder);
    QCOMPARE(location.name, QStringLiteral("tolvara.desktop"));
}

void TestAutostart::failureIsReported() {
    Place place;
    // The autostart folder cannot be made: a file has its name.
    QVERIFY(writeFile(place.location.folder, "not a folder"));
    const Autostart autostart = place.entryFor(QStringLiteral("/opt/tolvara/tolvara"));
    QString error;
    QVERIFY(!autostart.setEnabled(true, &error));
    QVERIFY2(error.contains(place.location.folder), qPrintable(error));
    QVERIFY(!autostart.isEnabled());
    // The file in the way must survive with its content: a failed attempt may not clear a path for
    // itself.
    QCOMPARE(readFile(place.location.folder), QByteArray("not a folder"));
}

#endif

// Runs on a QCoreApplication, so no display is needed. The .moc include after it supplies the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
