#pragma once

#include <QString>
#include <QStringList>

// Which operating system's command forms to build. Both forms are pure functions, so
// each is tested on any machine.
enum class OsForm { Windows, Linux };

constexpr OsForm currentOsForm() {
#ifdef Q_OS_WIN
    return OsForm::Windows;
#else
    return OsForm::Linux;
#endif
}

struct CommandLine {
    QString program;
    QStringList arguments;
};
