#pragma once

// A service detail answer with many servers, as the fake account service serves it to
// the memory, switch and session benchmarks. Every address is on loopback.

#include "fixtures/fakeaccountapi.h"

#include <QJsonArray>
#include <QJsonObject>

namespace bench {

inline QString loopbackAddress(int i) {
    return QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
}

// `servers` servers spread over `locations` locations; a location whose servers are all
// of one location has a single server, so it is chosen straight from the locations screen.
inline QJsonObject catalogue(int serviceId, int servers, int locations, const QString& flagBase,
                             const QString& user = QStringLiteral("vpnuser"),
                             const QString& password = QStringLiteral("vpnpass")) {
    QJsonArray list;
    for (int i = 0; i < servers; ++i) {
        const int location = i % locations;
        const QString ip = loopbackAddress(i);
        QJsonObject s = fakeapi::server(
            i + 1, location + 1, QStringLiteral("Location %1").arg(location),
            QStringLiteral("server-%1-%2").arg(location).arg(i), ip, QStringLiteral("Online"),
            QStringLiteral("Enabled"), flagBase + QStringLiteral("/flags/%1.svg").arg(location),
            QStringLiteral("client\ndev null\nifconfig-noexec\nroute-noexec\nproto udp\n"
                           "remote %1 1194\nnobind\nauth-user-pass\nverb 3\n")
                .arg(ip));
        s.insert(QStringLiteral("server_ipv4"), ip);
        list.append(s);
    }
    return fakeapi::serviceDetail(serviceId, list, 0, 5, QStringLiteral("31/12/2030"),
                                  QStringLiteral("VPN Basic"), user, password);
}

// Answers every flag address of the fake service with a small picture.
inline void serveFlags(FakeAccountApi& api, int locations) {
    for (int i = 0; i < locations; ++i)
        api.setAnswer(QStringLiteral("/flags/%1.svg").arg(i),
                      fakeapi::svgPicture(QByteArray("#") +
                                          QByteArray::number(0x103070 + i * 37, 16).right(6)));
}

} // namespace bench
