#pragma once

#include "osform.h"

#include <QString>
#include <optional>

// The client among the programs the desktop starts when the user signs in: a value under
// the user's Run key on Windows, an XDG autostart desktop file on Linux. The entry starts
// this program with argument(), which opens it in the tray alone.
// Nothing is remembered between calls: the user may add, turn off or remove the entry
// elsewhere at any time, so every question reads the entry itself.
class Autostart {
public:
    // Where the entry lives.
    struct Location {
        // Linux: the autostart folder. Windows: the Run key, under HKEY_CURRENT_USER.
        QString folder;
        // Linux: the desktop file's name. Windows: the value's name in both keys.
        QString name;
        // Windows: the key, under HKEY_CURRENT_USER, in which the shell's list of startup
        // apps marks an entry the user turned off there. Unused on Linux.
        QString approvals;
    };

    // The signed-in user's: $XDG_CONFIG_HOME/autostart/tolvara.desktop (~/.config when the
    // variable is unset or not an absolute path), or the value "Tolvara" under
    // Software\Microsoft\Windows\CurrentVersion\Run.
    static Location userLocation();
    // The argument the entry starts the client with.
    static QString argument();
    // The command the entry holds for program: a desktop entry's Exec value as written in
    // the file (the path quoted and escaped by the Desktop Entry rules), or a Windows
    // command line (the path quoted, with native separators).
    static QString commandFor(OsForm form, const QString& program);
    // The program such a command starts; empty when the command is not well formed.
    static QString programOf(OsForm form, const QString& command);

    // The user's entry, for the running program.
    Autostart();
    Autostart(Location location, QString program);

    // The entry is there, not turned off, and starts this program.
    bool isEnabled() const;
    // On: writes the entry for this program, over one of the same name that starts
    // another. Off: removes the entry if it starts this program; one that starts another
    // program is not ours to remove and stays. False, with the reason in *error, when the
    // entry could not be written or removed.
    bool setEnabled(bool on, QString* error = nullptr) const;

    const Location& location() const { return m_location; }
    const QString& program() const { return m_program; }

private:
    struct Entry {
        QString program; // empty when the entry is not well formed
        bool turnedOff = false;
    };
    // The entry as it is now; nothing when there is none.
    std::optional<Entry> read() const;
    bool write(QString* error) const;
    bool remove(QString* error) const;
    bool isThisProgram(const QString& program) const;

    Location m_location;
    QString m_program;
};
