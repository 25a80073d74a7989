#pragma once

#include "core/account/catalogue.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/endpoints.h"
#include "core/timings.h"

#include <QString>
#include <functional>

class PreferenceStore;
class QNetworkAccessManager;
class Notices;
class ConnectionStatus;
class ConnectionLog;
class BrowserLauncher;
class Tunnel;
class PingFacility;

// What the widget-free parts of the client (the account API, the tunnel controller, the
// service refresh, the sweeps) need from the rest of it: no window, no widget.
struct CoreContext {
    Config config;
    Timings timings;
    Endpoints endpoints;
    PreferenceStore* prefs = nullptr;
    QNetworkAccessManager* network = nullptr;
    Notices* notices = nullptr;
    // The tunnel as the tray and notifications see it; none in tests that need neither.
    ConnectionStatus* status = nullptr;
    // OpenVPN's output of this run, in memory; none where nobody reads it.
    ConnectionLog* connectionLog = nullptr;
    BrowserLauncher* browser = nullptr;
    // The one tunnel and its OpenVPN; made with the window.
    Tunnel* tunnel = nullptr;
    PingFacility* ping = nullptr;
    Clock* clock = nullptr;
    // Parsed service details, shared by the screens that show the same one.
    Catalogues catalogues;
    // A uniform random integer in [0, bound): injectable so tests can force a collision.
    std::function<quint32(quint32 bound)> randomBounded;
    // Folder whose data/bin holds the OpenVPN program (the executable's folder).
    QString installDir;
    // The private folder for tunnel files; empty: the platform default.
    QString tempDir;
    // The company web site shown in "Could not launch" notices.
    QString companySite;
};
