#pragma once

#include "core/clock.h"
#include "platform/browserlauncher.h"
#include "ui/widgets/themeprovider.h"

#include <QNetworkAccessManager>
#include <QStringList>

class Config;
struct AppContext;
class PreferenceStore;
class QObject;

// The steps of start-up that main() shares with the tests.
namespace Startup {

// The settings file: --env-file PATH, else $TOLVARA_ENV_FILE, else assets/.env beside
// the executable.
QString configurationPath(const QStringList& arguments);

// A start by the entry that starts the client when the user signs in
// (Autostart::argument()): the client opens in the tray alone, and its window waits until
// the user asks for it there.
bool startsInTray(const QStringList& arguments);

// Loads the settings and checks that every key the screens read is there. On failure
// tells the user (a message box where a screen exists, and stderr) and returns false.
bool loadConfiguration(const QStringList& arguments, Config& config);

// Environment overrides: TOLVARA_TIMINGS, TOLVARA_INSTALL_DIR, TOLVARA_TEMP_DIR and the
// sign-in service endpoints.
void applyEnvironment(AppContext& context);

// Services that main() owns through the given parent (ping facility).
void createPlatformServices(AppContext& context, QObject* parent);

// The application's names, version and icon: the settings file and the window go by them.
void describeApplication();

// What the client owns beside its context. main() and the memory benchmark build the
// client from the same parts, so the benchmark measures the client as it runs.
struct Parts {
    Clock clock;
    ThemeProvider theme;
    QNetworkAccessManager network;
    BrowserLauncher browser;

    // Hands the parts and the store to the context and creates the platform services.
    void attach(AppContext& context, PreferenceStore& prefs, QObject* parent);
};

} // namespace Startup
