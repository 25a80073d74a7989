#include "screen.h"

#include "appcontext.h"
#include "navigator.h"
#include "theme.h"
#include "themeprovider.h"

#include <QLinearGradient>
#include <QPainter>

Screen::Screen(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_ctx.theme, &ThemeProvider::changed, this, [this] {
        render();
        update();
    });
}

PreferenceStore& Screen::prefs() const {
    return *m_ctx.prefs;
}

bool Screen::isDark() const {
    return m_ctx.theme->isDark();
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Theme& t = themeFor(isDark());
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, t.primary);
    g.setColorAt(1, t.onPrimary);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), g);
}

void Screen::pushScreen(Screen* next) {
    m_ctx.navigator->push(next);
}

void Screen::replaceWith(Screen* next) {
    m_ctx.navigator->replace(this, next);
}
