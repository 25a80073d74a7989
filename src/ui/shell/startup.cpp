#include "startup.h"

#include "core/appversion.h"

#include "core/config.h"
#include "platform/autostart.h"
#include "platform/pingfacility.h"
#include "ui/shell/appcontext.h"
#include "ui/widgets/flagloader.h"

#include <QRandomGenerator>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>

namespace Startup {

namespace {

// The client's own options, so that a value is told from an option.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption envFile{QStringLiteral("env-file"),
                               QStringLiteral("Read the deployment settings from FILE."),
                               QStringLiteral("FILE")};
    QCommandLineOption inTray{Autostart::argument().mid(2),
                              QStringLiteral("Open in the system tray, without the window.")};

    explicit Options(const QStringList& arguments) {
        parser.addOption(envFile);
        parser.addOption(inTray);
        // Options Qt or a later version understands are no reason to refuse a start.
        parser.parse(arguments);
    }
};

} // namespace

QString configurationPath(const QStringList& arguments) {
    Options options(arguments);
    if (options.parser.isSet(options.envFile))
        return options.parser.value(options.envFile);
    const QString fromEnv = qEnvironmentVariable("TOLVARA_ENV_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/.env"));
}

bool startsInTray(const QStringList& arguments) {
    Options options(arguments);
    return options.parser.isSet(options.inTray);
}

namespace {

void reportFailure(const QString& message) {
    std::fprintf(stderr, "Tolvara: %s\n", qPrintable(message));
    // Without a real display there is nobody to close a message box.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        QMessageBox::critical(
            nullptr, QStringLiteral("Tolvara"),
            QCoreApplication::translate("Startup", "Tolvara cannot start.\n\n%1").arg(message));
}

} // namespace

bool loadConfiguration(const QStringList& arguments, Config& config) {
    const QString path = configurationPath(arguments);
    QString error;
    std::optional<Config> loaded = Config::load(path, &error);
    if (!loaded) {
        reportFailure(QCoreApplication::translate(
                          "Startup", "The configuration file %1 is missing or empty (%2).")
                          .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    for (const char* key : {Config::BaseUrl, Config::BaseUrlApi}) {
        if (!loaded->get(QLatin1String(key))) {
            reportFailure(QCoreApplication::translate(
                              "Startup", "The configuration file %1 does not define %2.")
                              .arg(QDir::toNativeSeparators(path), QLatin1String(key)));
            return false;
        }
    }
    config = *loaded;
    return true;
}

void applyEnvironment(AppContext& context) {
    context.timings.applyOverrides(qEnvironmentVariable("TOLVARA_TIMINGS"));
    context.endpoints = Endpoints::fromEnvironment();
    context.installDir = qEnvironmentVariable("TOLVARA_INSTALL_DIR");
    if (context.installDir.isEmpty())
        context.installDir = QCoreApplication::applicationDirPath();
    context.tempDir = qEnvironmentVariable("TOLVARA_TEMP_DIR");
    context.companySite = QStringLiteral(TOLVARA_COMPANY_SITE);
}

void createPlatformServices(AppContext& context, QObject* parent) {
    context.ping = new PingFacility(parent);
    context.flags = new FlagLoader(context.network, parent);
    const QString scheme = qEnvironmentVariable("TOLVARA_FLAG_SCHEME");
    if (!scheme.isEmpty())
        context.flags->scheme = scheme;
    context.randomBounded = [](quint32 bound) {
        return QRandomGenerator::global()->bounded(bound);
    };
}

void describeApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvara"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvara"));
    QCoreApplication::setApplicationVersion(appVersion());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/appicon.png")));
}

void Parts::attach(AppContext& context, PreferenceStore& prefs, QObject* parent) {
    context.clock = &clock;
    context.theme = &theme;
    context.network = &network;
    context.prefs = &prefs;
    context.browser = &browser;
    createPlatformServices(context, parent);
}

} // namespace Startup
