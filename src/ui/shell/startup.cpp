#include "startup.h"

#include "core/appversion.h"

#include "core/config.h"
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

QString configurationPath(const QStringList& arguments) {
    QCommandLineParser parser;
    QCommandLineOption envFile(QStringLiteral("env-file"),
                               QStringLiteral("Read the deployment settings from FILE."),
                               QStringLiteral("FILE"));
    parser.addOption(envFile);
    parser.parse(arguments);
    if (parser.isSet(envFile))
        return parser.value(envFile);
    const QString fromEnv = qEnvironmentVariable("TOLVARA_ENV_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/.env"));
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
