#pragma once

#include "osform.h"

#include <QObject>

// The system-wide tunnel stop: ends every OpenVPN process of the machine, whoever
// started it (an earlier run of the client, another connection screen).
CommandLine tunnelStopCommand(OsForm form);

class TunnelStop : public QObject {
    Q_OBJECT
public:
    explicit TunnelStop(QObject* parent = nullptr);
    // Returns once the command has started; its end and result are not waited for.
    // False, with the reason, when it could not be started.
    virtual bool killOpenVpnProcesses(QString* error = nullptr);

    CommandLine command;
    int started = 0; // how many stops have been issued this run

Q_SIGNALS:
    // Every tunnel of the machine is ending: whoever shows one as up must stop counting.
    void stopIssued();
};
