// The tray as the user meets it, with the real window and the real ConnectionStatus but
// no tray host (the offscreen platform has none): what the picture, the tooltip and the
// menu say in each state of the tunnel, where each item leads, and which outcome becomes
// a notification. The icon in a real tray, clicks on it and the notifications on screen
// are in test_tray_xvfb.

#include "fixtures/testcontext.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/trayicon.h"
#include "ui/widgets/pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using State = ConnectionStatus::State;
using Outcome = ConnectionStatus::Outcome;

namespace {

enum class Request { None, Connect, Disconnect };

const QString disconnected = QStringLiteral(":/assets/tray-disconnected.png");
const QString connecting = QStringLiteral(":/assets/tray-connecting.png");
const QString connected = QStringLiteral(":/assets/tray-connected.png");

QStringList itemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

QAction* item(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The window and the tray of one client, and a stand-in for the connection screen that
// publishes what it shows.
struct Client {
    TestContext t;
    QObject screen;
    std::unique_ptr<TrayIcon> tray;

    Client() {
        MainWindow& window = t.window();
        tray = std::make_unique<TrayIcon>(t.ctx, &window);
    }
    ConnectionStatus& status() { return *t.ctx.status; }
    void publish(State state, const QString& server = QStringLiteral("Alpha"), qint64 time = 0) {
        status().publish(&screen, state, server, time);
    }
    QMenu* menu() { return tray->menu(); }
    QAction* toggle() { return menu()->actions().at(1); }
};

} // namespace

Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

class TestTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- what the tray shows, and where its Connect or Disconnect leads ---------------

    void lookPerState_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("server");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Request>("request");
        QTest::newRow("no connection screen")
            << State::Unavailable << QString() << qint64(0) << disconnected << "Tolvara"
            << "Connect" << false << Request::None;
        QTest::newRow("disconnected") << State::Disconnected << "Alpha" << qint64(0) << disconnected
                                      << "Tolvara: Disconnected"
                                      << "Connect" << true << Request::Connect;
        QTest::newRow("was: Connect offered before the service had loaded")
            << State::NoService << "Alpha" << qint64(0) << disconnected << "Tolvara: Disconnected"
            << "Connect" << false << Request::None;
        QTest::newRow("connecting")
            << State::Connecting << "Alpha" << qint64(0) << connecting << "Tolvara: Connecting..."
            << "Disconnect" << true << Request::Disconnect;
        QTest::newRow("connected") << State::Connected << "Alpha" << qint64(3723) << connected
                                   << "Tolvara: Connected to Alpha (01:02:03)"
                                   << "Disconnect" << true << Request::Disconnect;
        QTest::newRow("connected, server without a name")
            << State::Connected << QString() << qint64(5) << connected
            << "Tolvara: Connected (00:00:05)"
            << "Disconnect" << true << Request::Disconnect;
        QTest::newRow("reconnecting") << State::Reconnecting << "Alpha" << qint64(80) << connecting
                                      << "Tolvara: Reconnecting..."
                                      << "Disconnect" << true << Request::Disconnect;
    }
    void lookPerState() {
        QFETCH(State, state);
        QFETCH(QString, server);
        QFETCH(qint64, time);
        QFETCH(QString, picture);
        QFETCH(QString, toolTip);
        QFETCH(QString, toggle);
        QFETCH(bool, enabled);
        QFETCH(Request, request);
        Client c;
        // From another state first, so the tray has to follow a change.
        c.publish(state == State::Connected ? State::Disconnected : State::Connected);
        c.publish(state, server, time);
        QCOMPARE(c.tray->icon()->toolTip(), toolTip);
        QCOMPARE(c.tray->icon()->icon().cacheKey(), pictures::icon(picture).cacheKey());
        QCOMPARE(itemTexts(c.menu()), QStringList({"Show Tolvara", toggle, "Quit"}));
        QCOMPARE(c.toggle()->isEnabled(), enabled);

        QSignalSpy connects(&c.status(), &ConnectionStatus::connectRequested);
        QSignalSpy disconnects(&c.status(), &ConnectionStatus::disconnectRequested);
        c.toggle()->trigger();
        QCOMPARE(connects.count(), request == Request::Connect ? 1 : 0);
        QCOMPARE(disconnects.count(), request == Request::Disconnect ? 1 : 0);
    }

    void toolTipFollowsTheCounter() {
        Client c;
        c.publish(State::Connected, QStringLiteral("Alpha"), 59);
        const qint64 picture = c.tray->icon()->icon().cacheKey();
        c.publish(State::Connected, QStringLiteral("Alpha"), 60);
        QCOMPARE(c.tray->icon()->toolTip(),
                 QStringLiteral("Tolvara: Connected to Alpha (00:01:00)"));
        QCOMPARE(c.tray->icon()->icon().cacheKey(), picture);
        // The screen going away leaves nothing to connect or disconnect from here.
        c.status().withdraw(&c.screen);
        QCOMPARE(c.tray->icon()->toolTip(), QStringLiteral("Tolvara"));
        QVERIFY(!c.toggle()->isEnabled());
    }

    void picturesAreReadableSmall() {
        QSet<qint64> seen;
        for (const QString& asset : {disconnected, connecting, connected}) {
            const QImage image(asset);
            QVERIFY2(!image.isNull(), qPrintable(asset));
            QCOMPARE(image.width(), image.height());
            QVERIFY(image.width() >= 32);
            // A see-through corner: the panel's own colour shows around the shield.
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            seen.insert(image.cacheKey());
            for (int size : {16, 32})
                QCOMPARE(pictures::icon(asset).pixmap(size).width(), size);
        }
        QCOMPARE(seen.size(), 3);
    }

    void itemsNamedAsShown() {
        Client c;
        c.publish(State::Connected);
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(c.menu());
        QVERIFY(menu);
        QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Tolvara"));
        QStringList names;
        for (int i = 0; i < menu->childCount(); ++i) {
            const QString name = menu->child(i)->text(QAccessible::Name);
            if (!name.isEmpty())
                names << name;
        }
        QCOMPARE(names, itemTexts(c.menu()));
    }

    void disabledItemLooksDisabled() {
        Client c; // its window sets the theme's palette, which colours every state alike
        c.publish(State::Disconnected);
        c.status().withdraw(&c.screen);
        QVERIFY(!c.toggle()->isEnabled());
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            QVERIFY(c.menu()->palette().color(QPalette::Disabled, role) !=
                    c.menu()->palette().color(QPalette::Active, role));
    }

    // --- the window --------------------------------------------------------------------

    void windowComesBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("shown");
        const auto none = QSystemTrayIcon::Unknown;
        QTest::newRow("Show Tolvara") << "Show Tolvara" << none << true;
        QTest::newRow("a click") << QString() << QSystemTrayIcon::Trigger << true;
        QTest::newRow("a double click") << QString() << QSystemTrayIcon::DoubleClick << true;
        QTest::newRow("the menu button") << QString() << QSystemTrayIcon::Context << false;
        QTest::newRow("a middle click") << QString() << QSystemTrayIcon::MiddleClick << false;
    }
    void windowComesBack() {
        QFETCH(QString, how);
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, shown);
        Client c;
        MainWindow& window = c.t.window();
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        if (!how.isEmpty())
            item(c.menu(), how)->trigger();
        else
            Q_EMIT c.tray->icon()->activated(reason);
        QCOMPARE(!window.isMinimized(), shown);
        QVERIFY(window.isVisible());
    }

    void quitClosesLikeTheWindow() {
        Client c;
        c.publish(State::Connected);
        QSignalSpy closing(c.t.ctx.windowEvents, &WindowEvents::closing);
        QSignalSpy disconnects(&c.status(), &ConnectionStatus::disconnectRequested);
        item(c.menu(), QStringLiteral("Quit"))->trigger();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!c.t.window().isVisible());
        // The tunnel stays up, as when the window is closed.
        QCOMPARE(disconnects.count(), 0);
    }

    // --- notifications -------------------------------------------------------------

    void notificationPerOutcome_data() {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<QString>("expected"); // empty: no notification
        const QString failed = QStringLiteral("Failed to connect to VPN. Retry again.");
        QTest::newRow("connected")
            << Outcome::Connected << QString() << "Alpha" << false << "Connected to Alpha";
        QTest::newRow("connected, server without a name")
            << Outcome::Connected << QString() << QString() << false << "Connected";
        QTest::newRow("disconnected")
            << Outcome::Disconnected << QString() << "Alpha" << false << "Disconnected";
        QTest::newRow("failed") << Outcome::Failed << failed << "Alpha" << false << failed;
        QTest::newRow("failed without a notice")
            << Outcome::Failed << QString() << "Alpha" << false << "Could not connect";
        QTest::newRow("reconnecting")
            << Outcome::Reconnecting << QString() << "Alpha" << false << "Reconnecting...";
        QTest::newRow("back") << Outcome::Back << QString() << "Alpha" << false
                              << "Connected again to Alpha";
        for (Outcome o : {Outcome::Connected, Outcome::Disconnected, Outcome::Failed,
                          Outcome::Reconnecting, Outcome::Back})
            QTest::addRow("window active, outcome %d", int(o))
                << o << failed << "Alpha" << true << QString();
    }
    void notificationPerOutcome() {
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(bool, windowActive);
        QFETCH(QString, expected);
        const std::optional<QString> message =
            TrayIcon::notificationFor(outcome, text, server, windowActive);
        QCOMPARE(message.has_value(), !expected.isEmpty());
        if (message)
            QCOMPARE(*message, expected);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "test_trayicon.moc"
