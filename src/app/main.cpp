#include "app/screenfactory.h"
#include "core/store/preferencestore.h"
#include "core/store/secretstore.h"
#include "core/timings.h"
#include "platform/osform.h"
#include "platform/singleinstance.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/language.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"
#include "ui/shell/trayicon.h"
#include "ui/shell/windowsetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#ifdef TOLVARA_TEST_SWITCHES
#include "app/testswitches.h"
#endif

namespace {

QString settingsLocation() {
    return PreferenceStore::locationFor(qEnvironmentVariable("TOLVARA_SETTINGS_FILE"));
}

// --quit, read from the raw arguments: no application object may exist before we know.
bool asksToQuit(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit") == 0)
            return true;
    return false;
}

// The installer asks the running client to end before it replaces files, without a window
// and without the deployment settings: 0 when none runs any more, 1 when one runs and did
// not answer or end, or when something else holds its name (one may run behind it).
//
// The installer runs this elevated, so it builds a core application and nothing that
// loads a plugin (no platform, style, image format or icon engine): a QApplication would
// load its platform plugin from QT_QPA_PLATFORM_PLUGIN_PATH or QT_PLUGIN_PATH, which any
// unelevated process of the user can set for the next elevated start in HKCU\Environment,
// and the code of that plugin would run with the installer's rights.
int quitRunningClient(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    Timings timings;
    timings.applyOverrides(qEnvironmentVariable("TOLVARA_TIMINGS"));
    const SingleInstance::Name name =
        SingleInstance::currentName(settingsLocation(), false, timings.instanceAnswerMs);
    switch (name.state) {
    case SingleInstance::Name::State::Known:
        break;
    case SingleInstance::Name::State::NeverMade:
        // No client of this user has ever listened.
        return 0;
    case SingleInstance::Name::State::Unknown:
        std::fputs("Tolvara: cannot work out this user's client name\n", stderr);
        return 1;
    }
    // A client that answered is given time to end: the installer waits on this.
    constexpr int endMs = 30000;
    if (SingleInstance::askToQuit(name.name, timings.instanceAnswerMs, endMs))
        return 0;
    std::fputs("Tolvara: a client may still be running (it did not end, or something else "
               "holds its name)\n",
               stderr);
    return 1;
}

// A start that must not go on: says why on stderr and, where there is a display to close
// it on, in a message box.
int refuseStart(const QString& text) {
    std::fprintf(stderr, "Tolvara: %s\n", qPrintable(text));
    // Without a real display there is nobody to close a message box.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        QMessageBox::critical(nullptr, QStringLiteral("Tolvara"), text);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksToQuit(argc, argv))
        return quitRunningClient(argc, argv);

    QApplication app(argc, argv);
    Startup::describeApplication();

    AppContext ctx;
    if (!Startup::loadConfiguration(QApplication::arguments(), ctx.config))
        return 2;
    Startup::applyEnvironment(ctx);

    // A second start of the same user and settings brings the first one's window forward
    // and ends, before it reads the preferences or the credential store or touches a
    // tunnel. One client per user and settings: the name it holds while it runs.
    const SingleInstance::Name name =
        SingleInstance::currentName(settingsLocation(), true, ctx.timings.instanceAnswerMs);
    SingleInstance instance(name.name);
    const SingleInstance::Role role = name.state == SingleInstance::Name::State::Known
                                          ? instance.claim(ctx.timings.instanceAnswerMs)
                                          : SingleInstance::Role::Unguarded;
    if (role == SingleInstance::Role::Second)
        return 0;
    const bool windows = currentOsForm() == OsForm::Windows;
    if (role == SingleInstance::Role::Unresponsive)
        return refuseStart(
            windows
                ? QCoreApplication::translate(
                      "main", "Tolvara is already running but does not respond. Close it in "
                              "the Task Manager (or end the process), then start Tolvara again.")
                : QCoreApplication::translate(
                      "main", "Tolvara is already running but does not respond. End its "
                              "process, then start Tolvara again."));
    if (role == SingleInstance::Role::Refused)
        return refuseStart(
            windows ? QCoreApplication::translate(
                          "main", "Tolvara cannot start: the name by which it finds its running "
                                  "copy is held by another program (of another account, or a "
                                  "Tolvara started as administrator). Close that program, or "
                                  "restart Windows, then start Tolvara again.")
                    : QCoreApplication::translate(
                          "main", "Tolvara cannot start: the name by which it finds its running "
                                  "copy is held by a program that is not your Tolvara. End that "
                                  "program, then start Tolvara again."));
    if (role == SingleInstance::Role::Unguarded)
        std::fprintf(stderr, "Tolvara: cannot take this client's instance name; "
                             "starting without the one-client check\n");

    Startup::Parts parts;
    KeychainSecretStore keychain(ctx.timings.keychainReadMs);
    // Asked once the first frame is on screen: its answer may take a D-Bus round trip.
    HeldSecretStore heldKeychain(keychain);
    MemorySecretStore memoryOnly;
    // The demo and the end-to-end tests keep the token for the run only, away from the
    // user's real credential store.
    SecretStore* secrets = qEnvironmentVariable("TOLVARA_SECRET_STORE") == u"memory"
                               ? static_cast<SecretStore*>(&memoryOnly)
                               : &heldKeychain;
    PreferenceStore prefs(qEnvironmentVariable("TOLVARA_SETTINGS_FILE"), secrets);
    parts.attach(ctx, prefs, &app);

    // The system's language until the store names the user's choice.
    Language::apply(QString());
    prefs.open();
    MainWindow root(ctx, screenFactory(ctx));
#ifdef TOLVARA_TEST_SWITCHES
    TestSwitches::attach(ctx);
#endif
    QObject::connect(&root, &MainWindow::firstFrameShown, &heldKeychain, &HeldSecretStore::release);
    // A window that is never painted (a screen that is off) must not keep the store shut.
    QTimer::singleShot(ctx.timings.unpaintedMs, &heldKeychain, &HeldSecretStore::release);
    // Lets the start-up benchmark see when the first frame is on screen: a stamp on the
    // system's monotonic clock, no user data.
    if (qEnvironmentVariableIsSet("TOLVARA_LOG_FIRST_FRAME"))
        QObject::connect(&root, &MainWindow::firstFrameShown, [] {
            std::fprintf(stderr, "first-frame: %.3f\n",
                         double(QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs()) / 1e6);
            std::fflush(stderr);
        });
    WindowSetup::prepare(&root);
    root.start();
    // A start at sign-in opens in the tray alone; the window waits until the user asks for
    // it there. The tunnel is taken over all the same: that follows the store, not the
    // window.
    const bool inTray = Startup::startsInTray(QApplication::arguments());
    if (!inTray)
        WindowSetup::show(&root);
    // A window never shown closes without the last window closing, so the tray's Quit
    // would leave the client running in the tray.
    QObject::connect(ctx.windowEvents, &WindowEvents::closing, &app, [&root] {
        if (root.isHidden())
            QCoreApplication::quit();
    });
    QObject::connect(&instance, &SingleInstance::showRequested, &root,
                     [&root] { WindowSetup::bringToFront(&root); });
    // --quit of a later run: the window closes the way the tray's Quit closes it, which
    // keeps what the next start resumes (the tunnel stays up), and the client ends.
    QObject::connect(&instance, &SingleInstance::quitRequested, &root, &QWidget::close);
    // The tray goes with the program: closing the window ends both. It comes after the
    // first frame, which is what the user waits for; a window never painted still gets it.
    std::optional<TrayIcon> tray;
    const auto makeTray = [&] {
        if (!tray)
            tray.emplace(ctx, &root);
    };
    QObject::connect(&root, &MainWindow::firstFrameShown, &root, makeTray);
    QTimer::singleShot(ctx.timings.unpaintedMs, &root, makeTray);
    // Without a window there is no first frame to wait for.
    if (inTray) {
        heldKeychain.release();
        makeTray();
    }
    return QApplication::exec();
}
