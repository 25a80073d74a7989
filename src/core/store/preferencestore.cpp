#include "preferencestore.h"

#include "core/store/secretstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

PrefType prefTypeOf(const QString& key) {
    static const QHash<QString, PrefType> types = {
#define TOLVARA_KEY_TYPE(T, key, fallback) {Keys::key.name, Keys::key.type},
        TOLVARA_PREFERENCE_KEYS(TOLVARA_KEY_TYPE)
#undef TOLVARA_KEY_TYPE
    };
    return types.value(key, PrefType::Text);
}

namespace {

// QSettings' INI backend gives every value back as text; bring it back to the
// catalogue's type, and drop what cannot be read as that type.
std::optional<QVariant> normalise(const QString& key, const QVariant& raw) {
    switch (prefTypeOf(key)) {
    case PrefType::Text:
        return QVariant(raw.toString());
    case PrefType::Integer: {
        bool ok = false;
        const qint64 v = raw.toString().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(v);
    }
    case PrefType::Boolean: {
        const QString text = raw.toString().trimmed().toLower();
        if (text == u"true" || text == u"1")
            return QVariant(true);
        if (text == u"false" || text == u"0")
            return QVariant(false);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

PreferenceStore::PreferenceStore(const QString& settingsFile, SecretStore* secrets, QObject* parent)
    : QObject(parent), m_secrets(secrets) {
    if (settingsFile.isEmpty())
        m_settings =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Tolvara"), QStringLiteral("Tolvara"));
    else
        m_settings = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    // QSettings keeps what it could read of a damaged file and drops the rest on its next
    // write; a copy taken now keeps the rest for the user (or support) to recover.
    if (m_settings->status() == QSettings::FormatError) {
        const QString file = m_settings->fileName();
        const QString copy = file + QStringLiteral(".damaged");
        QFile::remove(copy);
        if (QFile::copy(file, copy)) {
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
            m_trouble = QStringLiteral("Your settings file was damaged. What could be read "
                                       "was kept; the original is saved as %1.")
                            .arg(QDir::toNativeSeparators(copy));
        } else {
            m_trouble = QStringLiteral("Your settings file %1 was damaged; some settings "
                                       "were reset.")
                            .arg(QDir::toNativeSeparators(file));
        }
    }
}

PreferenceStore::~PreferenceStore() {
    if (m_syncPending)
        flush();
}

QString PreferenceStore::settingsFileName() const {
    return m_settings->fileName();
}

QString PreferenceStore::locationFor(const QString& settingsFile) {
    if (!settingsFile.isEmpty())
        return QFileInfo(settingsFile).absoluteFilePath();
#ifdef Q_OS_WIN
    return QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Tolvara\\Tolvara");
#else
    // Where QSettings keeps the native user settings of "Tolvara"/"Tolvara" on XDG systems.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tolvara/Tolvara.conf");
#endif
}

void PreferenceStore::open() {
    if (m_open || m_opening)
        return;
    m_opening = true;
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys) {
        if (isSecretKey(key))
            continue; // never trusted from the plain settings file
        if (auto value = normalise(key, m_settings->value(key)))
            m_values.insert(key, *value);
    }
    auto finish = [this](std::optional<QString> token, bool available,
                         std::optional<QString> tunnelSecret) {
        m_secretsAvailable = available;
        // A secret written while the read was in flight is newer than the stored one.
        if (token && !m_values.contains(Keys::accesstoken))
            m_values.insert(Keys::accesstoken, *token);
        if (tunnelSecret && !m_values.contains(Keys::tunnelsecret))
            m_values.insert(Keys::tunnelsecret, *tunnelSecret);
        m_open = true;
        m_opening = false;
        Q_EMIT opened();
        if (!m_trouble.isEmpty())
            Q_EMIT troubleFound(m_trouble);
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto& [context, fn] : waiting) {
            if (context)
                fn(*this);
        }
    };
    if (!m_secrets) {
        QTimer::singleShot(0, this, [finish] { finish(std::nullopt, false, std::nullopt); });
        return;
    }
    m_secrets->read(
        Keys::accesstoken, [this, finish](std::optional<QString> token, bool available) {
            // Only where a tunnel was left running is there a second secret to ask for.
            if (!available || !m_values.contains(Keys::tunnelprocessid))
                return finish(token, available, std::nullopt);
            m_secrets->read(Keys::tunnelsecret,
                            [finish, token](std::optional<QString> secret, bool availableToo) {
                                finish(token, availableToo, secret);
                            });
        });
}

void PreferenceStore::readSecretAgain(const PrefKey<QString>& key, QObject* context,
                                      std::function<void(bool)> done) {
    QPointer<QObject> guard(context);
    if (!m_secrets) {
        QTimer::singleShot(0, this, [guard, done] {
            if (guard)
                done(false);
        });
        return;
    }
    const QString name = key.name;
    const QPointer<PreferenceStore> self(this);
    m_secrets->read(name, [self, name, guard, done](std::optional<QString> value, bool answered) {
        if (!self)
            return;
        if (value && !self->m_values.contains(name))
            self->m_values.insert(name, *value);
        if (guard)
            done(answered);
    });
}

void PreferenceStore::whenOpen(QObject* context, std::function<void(PreferenceStore&)> fn) {
    if (!m_open) {
        m_waiting.append({QPointer<QObject>(context), std::move(fn)});
        open();
        return;
    }
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, this, [this, guard, fn = std::move(fn)] {
        if (guard)
            fn(*this);
    });
}

std::optional<QString> PreferenceStore::getText(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return it->toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    bool ok = false;
    const qint64 v = it->toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return it->toBool();
}

void PreferenceStore::setText(const QString& key, const QString& value) {
    store(key, QVariant(value));
}

void PreferenceStore::setInt(const QString& key, qint64 value) {
    store(key, QVariant(value));
}

void PreferenceStore::setBool(const QString& key, bool value) {
    store(key, QVariant(value));
}

void PreferenceStore::store(const QString& key, const QVariant& value) {
    m_values.insert(key, value);
    if (isSecretKey(key)) {
        if (m_secrets)
            m_secrets->write(key, value.toString());
        return;
    }
    m_settings->setValue(key, value);
    scheduleSync();
}

void PreferenceStore::remove(const QString& key) {
    m_values.remove(key);
    if (isSecretKey(key)) {
        if (m_secrets)
            m_secrets->remove(key);
        return;
    }
    m_settings->remove(key);
    scheduleSync();
}

void PreferenceStore::removeSessionKeys() {
    for (const QString& key : {Keys::accesstoken.name, Keys::serverid.name, Keys::serviceid.name,
                               Keys::isconnected.name})
        remove(key);
}

void PreferenceStore::flush() {
    m_syncPending = false;
    m_settings->sync();
    QFile::setPermissions(m_settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
    if (m_settings->status() == QSettings::AccessError && !m_writeTroubleReported) {
        m_writeTroubleReported = true;
        reportTrouble(QStringLiteral("Your settings cannot be saved to %1. Changes last "
                                     "only until Tolvara closes.")
                          .arg(QDir::toNativeSeparators(m_settings->fileName())));
    }
}

void PreferenceStore::reportTrouble(const QString& text) {
    m_trouble = text;
    Q_EMIT troubleFound(text);
}

void PreferenceStore::scheduleSync() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    // Coalesce the writes of one event into one file write.
    QTimer::singleShot(0, this, [this] {
        if (m_syncPending)
            flush();
    });
}
