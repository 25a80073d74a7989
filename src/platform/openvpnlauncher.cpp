#include "openvpnlauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

ProgramLookup ProgramLookup::system() {
    return {
        [](const QString& path) {
            const QFileInfo info(path);
            return info.isFile() && info.isExecutable();
        },
        [](const QString& path) { return QFileInfo(path).isDir(); },
        [](const QString& name) { return QStandardPaths::findExecutable(name); },
    };
}

OpenVpnLaunch openVpnLaunch(OsForm form, const QString& installDir, const QString& configPath,
                            const ManagementEndpoint& management, const ProgramLookup& lookup) {
    const bool windows = form == OsForm::Windows;
    const QChar sep = windows ? QLatin1Char('\\') : QLatin1Char('/');
    QString install = installDir;
    while (install.size() > 1 && (install.endsWith(QLatin1Char('/')) || install.endsWith(sep)))
        install.chop(1);
    const QString bin = install + sep + QStringLiteral("data") + sep + QStringLiteral("bin");
    const QString name = windows ? QStringLiteral("openvpn.exe") : QStringLiteral("openvpn");

    OpenVpnLaunch launch;
    const QString beside = bin + sep + name;
    if (lookup.isExecutable(beside)) {
        launch.program = beside;
    } else {
        const QString found = lookup.onSearchPath(name);
        // Not found anywhere: the bare name, so the start fails with the system's reason.
        launch.program = found.isEmpty() ? name : found;
    }
    launch.workingDirectory = lookup.isFolder(bin) ? bin : install;
    launch.arguments = {QStringLiteral("--config"), configPath, QStringLiteral("--auth-user-pass"),
                        QStringLiteral("--auth-nocache"), QStringLiteral("--management")};
    if (!management.socketPath.isEmpty()) {
        // OpenVPN removes whatever has the socket's name before it binds it, and removes the
        // socket when it ends; the folder's mode keeps every other account out.
        launch.arguments << management.socketPath << QStringLiteral("unix");
    } else {
        launch.arguments << QStringLiteral("127.0.0.1") << QString::number(management.port);
        if (!management.passwordSource.isEmpty())
            launch.arguments << management.passwordSource;
    }
    launch.arguments << QStringLiteral("--management-hold")
                     << QStringLiteral("--management-query-passwords")
                     << QStringLiteral("--script-security") << QStringLiteral("1");
    launch.environment = {{QStringLiteral("UV_DCO_DISABLED"), QStringLiteral("1")}};
    return launch;
}

QStringList serviceLaunchOptions(const OpenVpnLaunch& launch, const QString& exitEvent) {
    // The adapter the installer makes for us (installer.nsi's ADAPTER): without it OpenVPN
    // takes the first free adapter of its kind, which may be another program's.
    QStringList options =
        launch.arguments + QStringList{QStringLiteral("--dev-node"), QStringLiteral("Tolvara")};
#ifdef TOLVARA_TEST_SWITCHES
    // Only the tests' build of the client (CMake option TOLVARA_TEST_SWITCHES) has this
    // switch: Wine has no filtering platform, so the guard fails there before a tunnel can
    // come up. The shipped client always asks for the guard, whatever its environment says.
    if (!qEnvironmentVariableIsSet("TOLVARA_TEST_NO_DNS_GUARD"))
#endif
        options << QStringLiteral("--block-outside-dns");
    return options + QStringList{QStringLiteral("--service"), exitEvent, QStringLiteral("0")};
}

QProcess* prepareOpenVpnChild(const OpenVpnLaunch& launch, QObject* owner, bool writesInput) {
    auto* process = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : launch.environment)
        env.insert(name, value);
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(launch.workingDirectory);
    if (!writesInput)
        process->setStandardInputFile(QProcess::nullDevice());
#ifndef Q_OS_WIN
    process->setChildProcessModifier([] {
        // Its own session: closing the terminal or the client's process group does not end
        // the tunnel. An ignored SIGPIPE survives exec, so once we are gone its writes to
        // the dead pipe fail quietly instead of killing it.
        ::setsid();
        ::signal(SIGPIPE, SIG_IGN);
    });
#endif
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    return process;
}

void releaseOpenVpnChild(QProcess* process) {
    if (!process)
        return;
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // No parent: neither a screen nor the application takes it down with them. Destroying
    // a QProcess ends its child, so the object is kept, listed, until the child ends by
    // itself; a tunnel still up when the client exits keeps its object to the end.
    process->setParent(nullptr);
    static auto* released = new QSet<QProcess*>;
    released->insert(process);
    process->readAllStandardOutput();
    process->readAllStandardError();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [process] { process->readAllStandardOutput(); });
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [process] { process->readAllStandardError(); });
    QObject::connect(process, &QProcess::finished, process, [process] {
        released->remove(process);
        process->deleteLater();
    });
}
