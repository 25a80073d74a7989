#include "browserlauncher.h"

#include <QDesktopServices>

bool BrowserLauncher::open(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}
