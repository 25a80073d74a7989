#pragma once

#include "core/store/prefkeys.h"

#include <type_traits>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class SecretStore;

// The client's typed key-value store. Values live in memory, so a write is visible to
// the next read at once, and are written through to QSettings ("Tolvara"/"Tolvara",
// native format) so they survive restarts. The sign-in token never reaches QSettings:
// it goes to the credential store, or stays in memory where none answers.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    // settingsFile empty: the user's native settings location.
    PreferenceStore(const QString& settingsFile, SecretStore* secrets, QObject* parent = nullptr);
    ~PreferenceStore() override;

    // Starts loading; the store is open once the credential store has answered.
    void open();
    bool isOpen() const { return m_open; }
    // Runs fn once the store is open, always from the event loop (never synchronously),
    // and not at all if context is destroyed first.
    void whenOpen(QObject* context, std::function<void(PreferenceStore&)> fn);
    bool secretsAvailable() const { return m_secretsAvailable; }
    // Asks the credential store once more for a secret it did not give when the store
    // opened (it did not answer in time: locked, or slow at logon). A value it gives now is
    // kept, unless one was set meanwhile; done, not run once context is gone, learns
    // whether the store answered this time.
    void readSecretAgain(const PrefKey<QString>& key, QObject* context,
                         std::function<void(bool answered)> done);
    // What went wrong with the settings file so far (damaged on reading, or not
    // writable); empty while all is well.
    QString trouble() const { return m_trouble; }

    // The stored value as the key's type; nothing while absent.
    template <typename T> std::optional<T> get(const PrefKey<T>& key) const {
        if constexpr (PrefKey<T>::type == PrefType::Text)
            return getText(key.name);
        else if constexpr (PrefKey<T>::type == PrefType::Integer)
            return getInt(key.name);
        else
            return getBool(key.name);
    }
    // The stored value, or the key's fallback while absent.
    template <typename T> T value(const PrefKey<T>& key) const {
        return get(key).value_or(key.fallback);
    }
    template <typename T> void set(const PrefKey<T>& key, const std::type_identity_t<T>& value) {
        if constexpr (PrefKey<T>::type == PrefType::Text)
            setText(key.name, value);
        else if constexpr (PrefKey<T>::type == PrefType::Integer)
            setInt(key.name, value);
        else
            setBool(key.name, value);
    }
    bool contains(const QString& key) const { return m_values.contains(key); }
    void remove(const QString& key);
    // Session end: accesstoken, serverid, serviceid, isconnected, in that order.
    void removeSessionKeys();

    QString settingsFileName() const;
    // Where a store made with settingsFile keeps its values, named without opening them:
    // a start that is not the first one must not read or lock the user's settings.
    static QString locationFor(const QString& settingsFile);
    // Writes pending changes to disk now (they are written on the next turn of the
    // event loop anyway).
    void flush();

Q_SIGNALS:
    void opened();
    // The settings file was damaged or could not be written: the user is told once,
    // since what they change would otherwise be lost without a word.
    void troubleFound(const QString& text);

private:
    std::optional<QString> getText(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    void setText(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setBool(const QString& key, bool value);

    void store(const QString& key, const QVariant& value);
    void scheduleSync();
    void reportTrouble(const QString& text);

    std::unique_ptr<QSettings> m_settings;
    SecretStore* m_secrets;
    QHash<QString, QVariant> m_values;
    bool m_open = false;
    bool m_opening = false;
    bool m_secretsAvailable = false;
    bool m_syncPending = false;
    bool m_writeTroubleReported = false;
    QString m_trouble;
    QList<std::pair<QPointer<QObject>, std::function<void(PreferenceStore&)>>> m_waiting;
};
