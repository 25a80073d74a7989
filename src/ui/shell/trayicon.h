#pragma once

#include "core/tunnel/connectionstatus.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

struct AppContext;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The client in the system tray while it runs: a picture and a tooltip that follow the
// tunnel, a menu to show the window, connect or disconnect and quit, and a desktop
// notification of what happened to the tunnel while the window is not the active one.
// It only watches ConnectionStatus and asks it; the connection screen does the work.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Picture { Disconnected, Connecting, Connected };
    // What the tray shows for a state.
    struct Look {
        Picture picture;
        QString toolTip;
        QString toggleText; // "Connect" or "Disconnect"
        bool toggleEnabled;
        bool toggleDisconnects;
    };
    static Look lookOf(ConnectionStatus::State state, const QString& serverName,
                       qint64 connectedTime);
    // The notification for an outcome, or none: the active window shows it already.
    static std::optional<QString> notificationFor(ConnectionStatus::Outcome outcome,
                                                  const QString& text, const QString& serverName,
                                                  bool windowActive);

    // context.status must be set (the window makes it).
    TrayIcon(AppContext& context, QWidget* window, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    // The menu's texts in the language in effect.
    void retranslate();
    void toggle();
    void onHappened(ConnectionStatus::Outcome outcome, const QString& text);
    bool windowActive() const;

    AppContext& m_ctx;
    QWidget* m_window;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon;
    QAction* m_show;
    QAction* m_toggle;
    QAction* m_quit;
    std::optional<Picture> m_picture;
};
