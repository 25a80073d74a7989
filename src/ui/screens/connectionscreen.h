#pragma once

#include "ui/shell/screen.h"

#include <QJsonObject>
#include <QPointer>
#include <optional>

class ConnectButton;
class HeaderBar;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class QWidget;
class ServerTile;
class ServiceRefresh;
class SmartLocationSweep;
class Spinner;
class Tunnel;

// The screen of one VPN service: the connected time, the round connect button, the server
// in use, and the Recent Location and Smart Location shortcuts. It owns the service
// refresh and the smart location sweep, renders their state and the tunnel's, and sends
// the tunnel its requests; the tunnel itself is the client's, not the screen's.
class ConnectionScreen : public Screen {
    Q_OBJECT
public:
    ConnectionScreen(AppContext& context, const QJsonObject& service, QWidget* parent = nullptr);
    ConnectionScreen(AppContext& context, qint64 serviceId, QWidget* parent = nullptr);
    ~ConnectionScreen() override;

    bool openedWithBareId() const { return m_bareId; }
    qint64 argumentServiceId() const { return m_argId; }

    Tunnel& tunnel() const { return *m_tunnel; }
    ServiceRefresh& refresh() const { return *m_refresh; }
    SmartLocationSweep& sweep() const { return *m_sweep; }
    QString statusText() const;
    QString timeText() const;

    void render() override;
    void setCovered(bool covered) override;
    void takeDown() override;

    // A newer connection screen opened above: the tray and notifications follow that one.
    void stopPublishing();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void build();
    void onConnectTapped();
    // Tells the rest of the client (tray, notifications) what this screen shows.
    void publishStatus();
    void onRecentTapped();
    void onSmartTapped();
    void onCurrentServerTapped();
    void updateRing();

    QJsonObject m_record;
    qint64 m_argId = 0;
    bool m_bareId = false;
    std::optional<bool> m_styledDark; // the theme the labels were last styled for
    bool m_sweepInterrupted = false;  // covered while its sweep ran; it runs again on return

    Tunnel* m_tunnel = nullptr;
    bool m_publishing = true;
    SmartLocationSweep* m_sweep = nullptr;
    ServiceRefresh* m_refresh = nullptr;
    QVariantAnimation* m_ringAnimation = nullptr;

    HeaderBar* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    Spinner* m_spinner = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_bottomSpace = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_timeTitle = nullptr;
    QLabel* m_time = nullptr;
    ConnectButton* m_connect = nullptr;
    ServerTile* m_current = nullptr;
    QLabel* m_recentTitle = nullptr;
    QLabel* m_smartTitle = nullptr;
    ServerTile* m_recent = nullptr;
    ServerTile* m_smart = nullptr;
};
