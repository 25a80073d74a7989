#include "language.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace Language {

namespace {
QString& inEffect() {
    static QString code = QStringLiteral("en");
    return code;
}

// Ours and Qt's own, replaced together on each change.
std::unique_ptr<QTranslator>& ourCatalogue() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
std::unique_ptr<QTranslator>& qtCatalogue() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

bool isShipped(const QString& code) {
    for (const Shipped& s : shipped()) {
        if (s.code == code)
            return true;
    }
    return false;
}
} // namespace

const QList<Shipped>& shipped() {
    static const QList<Shipped> list{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("zh_CN"), QStringLiteral("简体中文")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
    };
    return list;
}

QString bestFor(const QStringList& uiLanguages) {
    for (const QString& wanted : uiLanguages) {
        const QLocale locale(wanted);
        const QString name = locale.name(); // "pt_BR", "zh_CN", "de_DE"
        const QString language = name.section(u'_', 0, 0);
        if (language == u"pt") {
            // Brazilian is what we ship; European Portuguese readers are served by it too.
            return QStringLiteral("pt_BR");
        }
        if (language == u"zh") {
            // Simplified only: a reader of Traditional Chinese gets English rather than a
            // script of the other side.
            if (locale.script() == QLocale::SimplifiedHanScript)
                return QStringLiteral("zh_CN");
            continue;
        }
        if (isShipped(language))
            return language;
    }
    return QStringLiteral("en");
}

QString systemLanguage() {
    return bestFor(QLocale::system().uiLanguages());
}

bool isRightToLeft(const QString& code) {
    return code == u"ar";
}

QString apply(const QString& requested) {
    const QString code = isShipped(requested) ? requested : systemLanguage();
    if (code == inEffect() && (code == u"en" || ourCatalogue()))
        return code;
    // Installing or removing a catalogue tells every widget (QEvent::LanguageChange).
    for (std::unique_ptr<QTranslator>* catalogue : {&ourCatalogue(), &qtCatalogue()}) {
        if (*catalogue) {
            QCoreApplication::removeTranslator(catalogue->get());
            catalogue->reset();
        }
    }
    if (code != u"en") {
        auto ours = std::make_unique<QTranslator>();
        if (ours->load(QStringLiteral(":/i18n/tolvara_%1.qm").arg(code))) {
            QCoreApplication::installTranslator(ours.get());
            ourCatalogue() = std::move(ours);
        }
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral(":/i18n/qtbase_%1.qm").arg(code))) {
            QCoreApplication::installTranslator(qt.get());
            qtCatalogue() = std::move(qt);
        }
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setLayoutDirection(isRightToLeft(code) ? Qt::RightToLeft : Qt::LeftToRight);
    inEffect() = code;
    return code;
}

QString current() {
    return inEffect();
}

} // namespace Language
