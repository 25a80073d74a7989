#pragma once

#include "ui/shell/route.h"

#include <QHash>
#include <QList>
#include <QStackedWidget>

class Screen;

// The window's stack of screens. Screens beneath the top stay alive (a connection
// screen beneath others keeps counting) but are told they are covered, so they can
// stop work nobody sees.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;

    // The one place that knows which screen stands at which route.
    void setScreenFactory(ScreenFactory factory) { m_factory = std::move(factory); }
    // Makes the screen at route and puts it on top; the new screen.
    Screen* open(const Route& route);
    // Makes the screen at route and puts it where current stands.
    Screen* replace(Screen* current, const Route& route);

    void push(Screen* screen);
    // Puts next where current stands; current is taken down.
    void replace(Screen* current, Screen* next);
    // Takes screen down if it is on top; the one beneath shows again.
    void pop(Screen* screen);
    Screen* top() const;
    QList<Screen*> screens() const;
    // Makes every screen that came from a route anew, in its place: after a change of
    // language, each builds its texts again. What a screen shows comes from the store and
    // the tunnel, which stay; the splash, which shows no text, is left running.
    void rebuild();

Q_SIGNALS:
    void topChanged(Screen* top);

private:
    void takeDown(Screen* screen);
    void updateCovered();

    ScreenFactory m_factory;
    QHash<const Screen*, Route> m_routes;
};
