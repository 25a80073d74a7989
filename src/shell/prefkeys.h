#pragma once

#include <QString>

// The one catalogue of stored preference keys and their types.
namespace Keys {
inline const QString accesstoken = QStringLiteral("accesstoken");                 // text (secret)
inline const QString email = QStringLiteral("email");                             // text
inline const QString userid = QStringLiteral("userid");                           // text
inline const QString firsttimelogin = QStringLiteral("firsttimelogin");           // integer
inline const QString serviceid = QStringLiteral("serviceid");                     // text (decimal)
inline const QString serverid = QStringLiteral("serverid");                       // integer
inline const QString numberofservices = QStringLiteral("numberofservices");       // integer
inline const QString previousserverid = QStringLiteral("previousserverid");       // integer
inline const QString clickfromsever = QStringLiteral("clickfromsever");           // integer
inline const QString isclickfromlocation = QStringLiteral("isclickfromlocation"); // integer
inline const QString isconnected = QStringLiteral("isconnected");                 // integer
inline const QString duration = QStringLiteral("duration");                       // integer
inline const QString darkmode = QStringLiteral("darkmode");                       // boolean
} // namespace Keys

enum class PrefType { Text, Integer, Boolean };

// The catalogue type of a key; unknown keys are treated as text.
PrefType prefTypeOf(const QString& key);
