#pragma once

#include "core/account/accountapi.h"
#include "platform/autostart.h"
#include "ui/shell/screen.h"

#include <QAbstractButton>
#include <QDateTime>
#include <optional>

class HeaderBar;
class QLabel;
class QVBoxLayout;

// An on/off switch: a track with a sliding knob. Checkable, so Space and clicks toggle it
// and assistive tools read its state.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 30}; }
    void setColors(const QColor& on, const QColor& off, const QColor& knob);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_on, m_off, m_knob;
};

// Whole days from now to the start (local midnight) of a "dd/MM/yyyy" date, the fraction
// dropped toward zero; nothing when the text is not such a date.
std::optional<qint64> daysRemaining(const QString& dueDate, const QDateTime& now);

// The account at a glance, the VPN protocol, the links, the theme switch, the switch that
// starts the client when the user signs in, and the version.
class SettingsScreen : public Screen {
    Q_OBJECT
public:
    // autostart: the entry behind "Start Tolvara when I sign in".
    explicit SettingsScreen(AppContext& context, QWidget* parent = nullptr,
                            Autostart autostart = Autostart());

    void render() override;
    // Fetches the chosen service's detail once per opening and fills the account values.
    void getServiceDetail(PreferenceStore& store);

    QString productTitle() const { return m_productTitle; }
    QString dueDate() const { return m_dueDate; }
    QString daysRemainingText() const { return m_daysRemaining; }
    QString activeDevices() const { return m_activeDevices; }
    HeaderBar* header() const { return m_header; }

private:
    struct Band {
        QWidget* band;
        QLabel* icon;
        QLabel* label;
        QLabel* value;
        int height;
    };
    Band addBand(QVBoxLayout* section, bool clickable, const QString& icon, const QString& label,
                 int height);
    QLabel* addSectionTitle(QVBoxLayout* column, const QString& title);
    void chooseLanguage();
    QString languageShown() const;
    void applyDetail(const QJsonObject& service);
    void openPage(const QString& path);

    // State
    QString m_webBase;
    QString m_email;
    std::optional<QString> m_serviceId;
    std::optional<QString> m_userId;
    qint64 m_numberOfServices = 0;
    QString m_productTitle;
    QString m_dueDate;
    QString m_daysRemaining = QStringLiteral("0");
    int m_daysCount = 0;
    QString m_activeDevices;
    AccountApi m_api;
    Autostart m_autostart;

    // Widgets
    HeaderBar* m_header;
    QList<QLabel*> m_sectionTitles;
    QList<Band> m_bands;
    Band m_emailBand{};
    Band m_servicesBand{};
    Band m_devicesBand{};
    Band m_expiryBand{};
    QLabel* m_servicesArrow = nullptr;
    QLabel* m_days = nullptr;
    QLabel* m_remains = nullptr;
    ToggleSwitch* m_themeSwitch = nullptr;
    ToggleSwitch* m_autostartSwitch = nullptr;
    Band m_languageBand{};
    QString m_languageChoice; // the stored choice; empty: the system's
};
