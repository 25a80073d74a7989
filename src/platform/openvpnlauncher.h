#pragma once

#include "osform.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

// How the OpenVPN program is started for one attempt. Always a program with an argument
// list, never a command shell: characters in a folder name (&, %, ^, spaces) then stay
// inside their argument, and the process we hold is OpenVPN itself.
struct OpenVpnLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    // Added to the inherited environment.
    QList<std::pair<QString, QString>> environment;
};

// What the launch needs to know about the machine, so both forms are built and tested
// anywhere. The defaults look at the real file system and search path.
struct ProgramLookup {
    std::function<bool(const QString& path)> isExecutable;
    std::function<bool(const QString& path)> isFolder;
    // The program's full path along the search path; empty when it is not there.
    std::function<QString(const QString& name)> onSearchPath;

    static ProgramLookup system();
};

// Where OpenVPN's management interface listens: a Unix socket (Linux), else a port on
// 127.0.0.1 with the source of that interface's password ("stdin": the first line of
// OpenVPN's standard input; Windows).
struct ManagementEndpoint {
    quint16 port = 0;
    QString passwordSource;
    QString socketPath = {};
};

// Windows: openvpn.exe from <install>\data\bin, then the search path; Linux: openvpn from
// <install>/data/bin, then the search path. The working directory is that bin folder (the
// install folder when it is missing). Arguments: --config CONFIG, then --auth-user-pass
// without a file (it overrides one the configuration may name: the credentials are asked
// for over the management interface and --auth-nocache forgets them after use), the
// management interface ("--management PATH unix" on a socket path, else on 127.0.0.1 with
// its password), held until we release it, and
// --script-security 1, so that an up/down directive in a configuration that came over the
// network cannot make OpenVPN run a program.
OpenVpnLaunch openVpnLaunch(OsForm form, const QString& installDir, const QString& configPath,
                            const ManagementEndpoint& management,
                            const ProgramLookup& lookup = ProgramLookup::system());

// What OpenVPN's interactive service is asked to run (Windows): the launch's arguments, with
// --dev-node Tolvara, the adapter the installer makes, --block-outside-dns, so that Windows
// sends no DNS query beside the tunnel while it is up, and --service EXIT_EVENT 0, the event
// that ends it. The service picks the program itself.
QStringList serviceLaunchOptions(const OpenVpnLaunch& launch, const QString& exitEvent);

// A process set up to run the launch as a child that outlives the client: it gets its own
// session and ignores a closed output pipe. With writesInput its standard input is a pipe
// from us (the management password on Windows), else it reads nothing. The caller
// connects its signals, then calls start(). The process is parented to owner;
// hand it to releaseOpenVpnChild() instead of deleting it while it runs, since a destroyed
// QProcess kills its child.
QProcess* prepareOpenVpnChild(const OpenVpnLaunch& launch, QObject* owner,
                              bool writesInput = false);

// Lets a running child go: nobody reacts to it any more, its output keeps being drained
// (a full pipe would stall OpenVPN), and the handle frees itself once the child ends. A
// child still running when the client exits is left running.
void releaseOpenVpnChild(QProcess* process);
