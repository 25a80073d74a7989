#include "timings.h"

#include <QStringList>

void Timings::applyOverrides(const QString& overrides) {
    const std::pair<const char*, int Timings::*> fields[] = {
        {"splash", &Timings::splashMs},
        {"tick", &Timings::tickMs},
        {"reconnect", &Timings::reconnectMs},
        {"notice", &Timings::noticeMs},
        {"switchNotice", &Timings::switchNoticeMs},
        {"detailTimeout", &Timings::detailTimeoutMs},
        {"connectAttempt", &Timings::connectAttemptMs},
        {"stopGrace", &Timings::stopGraceMs},
        {"managementRetry", &Timings::managementRetryMs},
        {"processPoll", &Timings::processPollMs},
        {"ringCycle", &Timings::ringCycleMs},
        {"rippleDelay", &Timings::rippleDelayMs},
        {"themeFade", &Timings::themeFadeMs},
        {"keychainRead", &Timings::keychainReadMs},
        {"unpainted", &Timings::unpaintedMs},
        {"unpaintedTheme", &Timings::unpaintedThemeMs},
        {"instanceAnswer", &Timings::instanceAnswerMs},
    };
    for (const QString& item : overrides.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = item.left(eq).trimmed();
        bool ok = false;
        const int value = item.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok || value < 0)
            continue;
        for (const auto& [fieldName, member] : fields) {
            if (name == QLatin1String(fieldName))
                this->*member = value;
        }
    }
}
