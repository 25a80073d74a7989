#include "navigator.h"

#include "ui/shell/screen.h"

#include <cstdio>

Screen* Navigator::open(const Route& route) {
    Screen* next = m_factory(route);
    m_routes.insert(next, route);
    push(next);
    return next;
}

Screen* Navigator::replace(Screen* current, const Route& route) {
    Screen* next = m_factory(route);
    m_routes.insert(next, route);
    replace(current, next);
    return next;
}

void Navigator::rebuild() {
    for (Screen* screen : screens()) {
        const auto found = m_routes.constFind(screen);
        if (found == m_routes.cend() || found->place == Route::Place::Splash)
            continue;
        const Route route = *found;
        replace(screen, route);
    }
}

void Navigator::push(Screen* screen) {
    addWidget(screen);
    setCurrentWidget(screen);
    updateCovered();
}

void Navigator::replace(Screen* current, Screen* next) {
    const int index = current ? indexOf(current) : -1;
    if (index < 0) {
        push(next);
        return;
    }
    insertWidget(index, next);
    const bool wasTop = currentWidget() == current;
    takeDown(current);
    if (wasTop)
        setCurrentWidget(next);
    updateCovered();
}

void Navigator::pop(Screen* screen) {
    if (!screen || top() != screen || count() < 2)
        return;
    takeDown(screen);
    setCurrentIndex(count() - 1);
    updateCovered();
}

Screen* Navigator::top() const {
    return count() ? qobject_cast<Screen*>(widget(count() - 1)) : nullptr;
}

QList<Screen*> Navigator::screens() const {
    QList<Screen*> list;
    for (int i = 0; i < count(); ++i) {
        if (auto* s = qobject_cast<Screen*>(widget(i)))
            list.append(s);
    }
    return list;
}

void Navigator::takeDown(Screen* screen) {
    m_routes.remove(screen);
    removeWidget(screen);
    screen->takeDown();
    screen->hide();
    screen->deleteLater();
}

void Navigator::updateCovered() {
    const int last = count() - 1;
    if (last >= 0 && currentIndex() != last)
        setCurrentIndex(last);
    for (int i = 0; i <= last; ++i) {
        if (auto* s = qobject_cast<Screen*>(widget(i)))
            s->setCovered(i != last);
    }
    // Lets scripts that drive the real executable see where it is (no user data).
    static const bool log = qEnvironmentVariableIsSet("TOLVARA_LOG_NAVIGATION");
    if (log && top())
        std::fprintf(stderr, "navigation: %s\n", top()->metaObject()->className());
    Q_EMIT topChanged(top());
}
