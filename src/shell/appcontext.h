#pragma once

#include "account_api/catalogue.h"
#include "clock.h"
#include "config.h"
#include "endpoints.h"
#include "timings.h"

#include <QObject>
#include <QString>
#include <functional>

class PreferenceStore;
class ThemeProvider;
class QNetworkAccessManager;
class Navigator;
class NoticeBar;
class QWidget;
class BrowserLauncher;
class TunnelStop;
class PingFacility;
class FlagLoader;

// The window's close request, for screens that keep something on close.
class WindowEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void closing();
};

// Everything a screen needs from the rest of the client, built once in main() and
// handed to every screen. Tests build their own with stand-ins where the real thing
// cannot run here.
struct AppContext {
    Config config;
    Timings timings;
    Endpoints endpoints;
    PreferenceStore* prefs = nullptr;
    ThemeProvider* theme = nullptr;
    QNetworkAccessManager* network = nullptr;
    Navigator* navigator = nullptr;
    NoticeBar* notices = nullptr;
    QWidget* window = nullptr; // hosts dialogs and the notice bar
    WindowEvents* windowEvents = nullptr;
    BrowserLauncher* browser = nullptr;
    TunnelStop* tunnelStop = nullptr;
    PingFacility* ping = nullptr;
    Clock* clock = nullptr;
    FlagLoader* flags = nullptr;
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
