#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

enum class PrefType { Text, Integer, Boolean };

template <typename T> struct PrefTypeOf;
template <> struct PrefTypeOf<QString> { static constexpr PrefType value = PrefType::Text; };
template <> struct PrefTypeOf<qint64> { static constexpr PrefType value = PrefType::Integer; };
template <> struct PrefTypeOf<bool> { static constexpr PrefType value = PrefType::Boolean; };

// A stored preference: its name, as the settings file and the registry keep it, and the
// type it is read and written as. The store's get and set take the key, so the type is
// the declaration's, never the caller's choice.
template <typename T> struct PrefKey {
    using Type = T;
    static constexpr PrefType type = PrefTypeOf<T>::value;
    QString name;
    T fallback; // what value() gives while the key is absent

    operator const QString&() const { return name; }
};

// The one catalogue of stored preference keys: type, name (byte for byte as stored) and
// the value taken while it is absent.
#define TOLVARA_PREFERENCE_KEYS(KEY)                                                               \
    KEY(QString, accesstoken, QString()) /* secret: the credential store, never the file */        \
    KEY(QString, email, QString())                                                                 \
    KEY(QString, userid, QString())                                                                \
    KEY(qint64, firsttimelogin, 0)                                                                 \
    KEY(QString, serviceid, QString()) /* decimal text */                                          \
    KEY(qint64, serverid, 0)                                                                       \
    KEY(qint64, numberofservices, 0)                                                               \
    KEY(qint64, previousserverid, 0)                                                               \
    KEY(qint64, clickfromsever, 0)                                                                 \
    KEY(qint64, isclickfromlocation, 0)                                                            \
    KEY(qint64, isconnected, 0)                                                                    \
    KEY(qint64, duration, 0)                                                                       \
    KEY(bool, darkmode, false)                                                                     \
    KEY(QString, language, QString()) /* a shipped language's code; absent: the system's */        \
    /* the OpenVPN a running tunnel belongs to, for the next start to take it over */              \
    KEY(qint64, tunnelprocessid, 0)                                                                \
    KEY(qint64, tunnelport, 0)                                                                     \
    KEY(QString, tunnelsocket, QString()) /* Linux: the management interface's Unix socket */      \
    KEY(qint64, tunnelpassword, 0) /* 1: that interface wants the password kept as tunnelsecret */ \
    KEY(qint64, tunnelstarttime, 0)                                                                \
    KEY(QString, tunnelexitevent, QString())                                                       \
    KEY(QString, tunnelsecret, QString()) /* secret: the management password */

namespace Keys {
#define TOLVARA_DECLARE_KEY(T, key, fallback)                                                      \
    inline const PrefKey<T> key{QStringLiteral(#key), T(fallback)};
TOLVARA_PREFERENCE_KEYS(TOLVARA_DECLARE_KEY)
#undef TOLVARA_DECLARE_KEY
} // namespace Keys

// The catalogue type of a key by its name; unknown names are treated as text.
PrefType prefTypeOf(const QString& key);

// Keys kept in the credential store, never in the settings file.
inline bool isSecretKey(const QString& key) {
    return key == Keys::accesstoken.name || key == Keys::tunnelsecret.name;
}
