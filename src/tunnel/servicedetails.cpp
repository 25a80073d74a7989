#include "servicedetails.h"

ServiceDetailScreen::ServiceDetailScreen(AppContext& context, const QJsonObject& service,
                                         QWidget* parent)
    : Screen(context, parent), m_record(service),
      m_argId(service.value(QStringLiteral("id")).toInteger()) {}

ServiceDetailScreen::ServiceDetailScreen(AppContext& context, qint64 serviceId, QWidget* parent)
    : Screen(context, parent), m_argId(serviceId), m_bareId(true) {}
