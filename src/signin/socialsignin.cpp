#include "socialsignin.h"

#include "shell/appcontext.h"
#include "shell/noticebar.h"
#include "shell/screen.h"

namespace Social {

void startGoogle(Screen* signInScreen, const SocialSettings&) {
    signInScreen->context().notices->show(QStringLiteral("Sign in failed:"));
}

void startApple(Screen* signInScreen, const SocialSettings&, QString*) {
    signInScreen->context().notices->show(QStringLiteral("Sign in failed:"));
}

} // namespace Social
