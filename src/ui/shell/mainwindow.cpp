#include "mainwindow.h"

#include "core/notices.h"
#include "core/store/preferencestore.h"
#include "core/tunnel/connectionlog.h"
#include "core/tunnel/connectionstatus.h"
#include "core/tunnel/tunnel.h"
#include "ui/shell/appcontext.h"
#include "ui/shell/language.h"
#include "ui/shell/navigator.h"
#include "ui/shell/screen.h"
#include "ui/widgets/noticebar.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/themeprovider.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(AppContext& context, ScreenFactory screens, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_navigator(new Navigator(this)),
      m_notices(new NoticeBar(this, context.timings.noticeMs)) {
    setWindowTitle(QStringLiteral("Tolvara"));
    setAccessibleName(QStringLiteral("Tolvara"));
    // How the client describes itself where the system asks for a description.
    setAccessibleDescription(QStringLiteral("Vantorix app"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->setScreenFactory(std::move(screens));
    if (!m_ctx.windowEvents)
        m_ctx.windowEvents = new WindowEvents(this);
    m_ctx.navigator = m_navigator;
    if (!m_ctx.notices)
        m_ctx.notices = new Notices(this);
    if (!m_ctx.status)
        m_ctx.status = new ConnectionStatus(this);
    if (!m_ctx.connectionLog)
        m_ctx.connectionLog = new ConnectionLog(this);
    // After the parts it reports to; it takes over a tunnel left running once the store
    // is open.
    if (!m_ctx.tunnel)
        m_ctx.tunnel = new Tunnel(m_ctx, this);
    // Closing the window keeps the tunnel up; the next start goes on counting its time.
    connect(m_ctx.windowEvents, &WindowEvents::closing, m_ctx.tunnel, &Tunnel::saveForNextStart);
    connect(m_ctx.notices, &Notices::requested, m_notices,
            [this](const QString& text, int ms) { m_notices->show(text, ms); });
    connect(m_ctx.notices, &Notices::dismissRequested, m_notices, &NoticeBar::dismissCurrent);
    m_ctx.window = this;
    if (m_ctx.prefs)
        connect(m_ctx.prefs, &PreferenceStore::troubleFound, m_notices,
                [this](const QString& text) { m_notices->show(text); });
    QApplication::setPalette(themeFor(m_ctx.theme->isDark()).palette());
    // Connected before any screen exists, so it runs before screens redraw and can
    // still capture the old look for the cross-fade.
    connect(m_ctx.theme, &ThemeProvider::changed, this, [this](bool dark) {
        if (m_themeApplied)
            crossFade();
        QApplication::setPalette(themeFor(dark).palette());
    });
}

void MainWindow::start() {
    Screen* splash = m_navigator->open(Route::splash());
    // The splash's first paint is the first frame: the navigator beneath, covered by an
    // opaque screen, is not painted at all.
    splash->installEventFilter(this);
    // The stored theme takes over once the first frame is on screen (it is dark until
    // then); without a visible window there is no frame to wait for.
    connect(this, &MainWindow::firstFrameShown, this, &MainWindow::applyStoredTheme);
    m_ctx.prefs->whenOpen(this, [this](PreferenceStore& store) {
        // The stored language, where the user chose one; the system's was applied at start.
        const QString language = store.value(Keys::language);
        if (!language.isEmpty())
            Language::apply(language);
        m_dark = store.value(Keys::darkmode);
        m_themePending = true;
        if (m_framed || !isVisible())
            QTimer::singleShot(0, this, &MainWindow::applyStoredTheme);
        else // a window that is never painted still gets its theme
            QTimer::singleShot(m_ctx.timings.unpaintedThemeMs, this, &MainWindow::applyStoredTheme);
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_framed) {
        // The frame is flushed in this same pass; the next turn of the loop comes after it.
        m_framed = true;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &MainWindow::firstFrameShown);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::applyStoredTheme() {
    if (!m_themePending)
        return;
    m_themePending = false;
    m_ctx.theme->toggleTheme(m_dark);
    m_themeApplied = true;
}

void MainWindow::crossFade() {
    if (!isVisible() || m_ctx.timings.themeFadeMs <= 0)
        return;
    if (m_fade)
        m_fade->deleteLater();
    m_fade = new QLabel(this);
    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setPixmap(m_navigator->grab());
    m_fade->setGeometry(m_navigator->geometry());
    auto* effect = new QGraphicsOpacityEffect(m_fade);
    m_fade->setGraphicsEffect(effect);
    m_fade->show();
    m_fade->raise();
    m_notices->raise();
    auto* anim = new QPropertyAnimation(effect, "opacity", m_fade);
    anim->setDuration(m_ctx.timings.themeFadeMs);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    QLabel* fade = m_fade;
    connect(anim, &QPropertyAnimation::finished, fade, [this, fade] {
        if (m_fade == fade)
            m_fade = nullptr;
        fade->deleteLater();
    });
    anim->start();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fade)
        m_fade->setGeometry(m_navigator->geometry());
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The screens' texts are made when they are built: each is built again.
    m_navigator->rebuild();
    Q_EMIT languageChanged();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing ends the client but stops nothing: a running tunnel stays up and the
    // session stays stored, so the next start resumes it.
    Q_EMIT m_ctx.windowEvents->closing();
    event->accept();
}
