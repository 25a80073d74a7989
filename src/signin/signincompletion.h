#pragma once

#include <QJsonObject>
#include <QStringList>

class Screen;

// What every successful sign-in does, by password, Google or Apple.
namespace SignIn {

enum class Destination {
    // Password sign-in: the connection screen of the stored service while a tunnel is
    // marked as up, else the services list.
    ByStoredTunnel,
    // Google and Apple: always the services list.
    ServicesList,
};

// The .ovpn files lying directly in the folder (files only, ending compared
// case-sensitively), in listing order.
QStringList scanTempDirectoryForOvpnFiles(const QString& folder);

// Deletes stale tunnel configurations, stores the token and identity, and opens the
// destination above the sign-in screen. answer must have passed records::isSignInShape.
void complete(Screen* signInScreen, const QJsonObject& answer, Destination destination);

} // namespace SignIn
