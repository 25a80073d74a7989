#pragma once

#include <QObject>
#include <QUrl>

// Opens an address in the user's browser and says whether it could.
class BrowserLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool open(const QUrl& url);
};
