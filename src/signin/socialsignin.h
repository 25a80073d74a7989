#pragma once

#include <QString>

class Screen;
struct ApiAnswer;

// The client identifiers the social sign-ins need, fetched from the account service
// each time the sign-in screen opens and kept in memory only.
struct SocialSettings {
    QString appleclientid;
    QString appleredirect;
    QString googleclientid;
    QString googlesecret;
};

namespace Social {
// One Google attempt per call, independent of any other; ends in the sign-in completion
// (services list) or the notice "Sign in failed:".
void startGoogle(Screen* signInScreen, const SocialSettings& settings);
// One Apple attempt per call with its own loopback listener; appleState receives the
// listener's port once it listens.
void startApple(Screen* signInScreen, const SocialSettings& settings, QString* appleState);

// The account service's sign-in answer to /mobilelogin or /loginwithapple: the sign-in
// completion with the services list as destination, or the answer's message, or
// "Sign in failed:" when there is nothing better to say.
void finishWithAnswer(Screen* signInScreen, const ApiAnswer& answer);

inline const QString signInFailed = QStringLiteral("Sign in failed:");
} // namespace Social
