#include "tunnelstop.h"

#include <QProcess>

CommandLine tunnelStopCommand(OsForm form) {
    if (form == OsForm::Windows)
        return {QStringLiteral("taskkill"),
                {QStringLiteral("/F"), QStringLiteral("/IM"), QStringLiteral("openvpn.exe")}};
    return {QStringLiteral("pkill"),
            {QStringLiteral("-KILL"), QStringLiteral("-x"), QStringLiteral("openvpn")}};
}

TunnelStop::TunnelStop(QObject* parent)
    : QObject(parent), command(tunnelStopCommand(currentOsForm())) {}

bool TunnelStop::killOpenVpnProcesses(QString* error) {
    auto* process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(command.program, command.arguments);
    // Starting is a fork and exec: the answer comes at once.
    if (!process->waitForStarted(5000)) {
        if (error)
            *error = process->errorString();
        process->deleteLater();
        return false;
    }
    ++started;
    Q_EMIT stopIssued();
    return true;
}
