#pragma once

#include "shell/screen.h"

#include <QJsonObject>

class ServiceDetailScreen : public Screen {
    Q_OBJECT
public:
    ServiceDetailScreen(AppContext& context, const QJsonObject& service, QWidget* parent = nullptr);
    ServiceDetailScreen(AppContext& context, qint64 serviceId, QWidget* parent = nullptr);

    bool openedWithBareId() const { return m_bareId; }
    qint64 argumentServiceId() const { return m_argId; }

private:
    QJsonObject m_record;
    qint64 m_argId = 0;
    bool m_bareId = false;
};
