#include "splashscreen.h"

#include "core/store/preferencestore.h"
#include "ui/shell/appcontext.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

SplashScreen::SplashScreen(AppContext& context, QWidget* parent)
    : Screen(context, parent), m_logo(new QLabel(this)), m_spinner(new Spinner(40, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_logo->setAccessibleName(QStringLiteral("Tolvara"));
    render();
    prefs().whenOpen(this, [this](PreferenceStore&) { readStore(); });
}

void SplashScreen::render() {
    const QString logo =
        isDark() ? QStringLiteral(":/assets/logo.png") : QStringLiteral(":/assets/logoblack.png");
    m_logo->setPixmap(pictures::scaledToWidth(logo, 200));
    m_logo->setProperty("asset", logo);
    m_spinner->setColor(themeFor(isDark()).secondary);
}

void SplashScreen::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    if (m_timerStarted)
        return;
    // The delay runs on its own: the store read neither restarts nor extends it.
    m_timerStarted = true;
    QTimer::singleShot(context().timings.splashMs, this, [this] {
        m_timerDone = true;
        routeIfReady();
    });
}

void SplashScreen::readStore() {
    PreferenceStore& store = prefs();
    const std::optional<QString> token = store.get(Keys::accesstoken);
    const std::optional<QString> serviceText = store.get(Keys::serviceid);
    qint64 serviceId = 0;
    bool parsed = true;
    if (serviceText)
        serviceId = serviceText->toLongLong(&parsed, 10);
    if (parsed && token) {
        // A stored token counts as a sign-in, even an empty one, until the account
        // service says otherwise.
        m_signedIn = true;
        m_serviceId = serviceId;
    }
    m_readDone = true;
    // Nobody sees the splash of a window that is not shown (a start in the tray): the
    // screens behind it, which the tray reads, follow at once.
    if (!m_timerStarted && !window()->isVisible())
        m_timerDone = true;
    routeIfReady();
}

void SplashScreen::routeIfReady() {
    if (m_routed || !m_timerDone || !m_readDone)
        return;
    m_routed = true;
    if (!m_signedIn)
        replaceWith(Route::signIn());
    else if (m_serviceId != 0)
        replaceWith(Route::connection(m_serviceId));
    else
        replaceWith(Route::services());
}
