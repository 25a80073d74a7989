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
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Startup::describeApplication();

    // One client per user and settings: the name it holds while it runs.
    const QString instanceName = SingleInstance::nameFor(
        SingleInstance::currentUserName(),
        PreferenceStore::locationFor(qEnvironmentVariable("TOLVARA_SETTINGS_FILE")));
    // The installer asks the running client to end before it replaces files, without a
    // window and without the deployment settings: 0 when none runs any more, 1 when one
    // runs and did not answer or end.
    if (QApplication::arguments().contains(QStringLiteral("--quit"))) {
        Timings timings;
        timings.applyOverrides(qEnvironmentVariable("TOLVARA_TIMINGS"));
        // A client that answered is given time to end: the installer waits on this.
        constexpr int endMs = 30000;
        return SingleInstance::askToQuit(instanceName, timings.instanceAnswerMs, endMs) ? 0 : 1;
    }

    AppContext ctx;
    if (!Startup::loadConfiguration(QApplication::arguments(), ctx.config))
        return 2;
    Startup::applyEnvironment(ctx);

    // A second start of the same user and settings brings the first one's window forward
    // and ends, before it reads the preferences or the credential store or touches a
    // tunnel.
    SingleInstance instance(instanceName);
    const SingleInstance::Role role = instance.claim(ctx.timings.instanceAnswerMs);
    if (role == SingleInstance::Role::Second)
        return 0;
    if (role == SingleInstance::Role::Unresponsive) {
        const QString text =
            currentOsForm() == OsForm::Windows
                ? QCoreApplication::translate(
                      "main", "Tolvara is already running but does not respond. Close it in the "
                              "Task Manager (or end the process), then start Tolvara again.")
                : QCoreApplication::translate(
                      "main", "Tolvara is already running but does not respond. End its "
                              "process, then start Tolvara again.");
        std::fprintf(stderr, "Tolvara: %s\n", qPrintable(text));
        // Without a real display there is nobody to close a message box.
        const QString platform = QGuiApplication::platformName();
        if (platform != u"offscreen" && platform != u"minimal")
            QMessageBox::critical(nullptr, QStringLiteral("Tolvara"), text);
        return 1;
    }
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
