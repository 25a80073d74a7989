#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The language of the client's texts: English, or one of the shipped translations, chosen
// by the user or taken from the system. Qt's own texts (standard dialogs, context menus)
// follow in the same language, and Arabic turns the whole window right to left.
namespace Language {

struct Shipped {
    QString code;       // as in the catalogue's name: "de", "pt_BR", "zh_CN"
    QString nativeName; // as its speakers write it, for the language list
};

// English first, then the translations, in the order the language list shows them.
const QList<Shipped>& shipped();

// The shipped language that best serves a list of the user's languages, most wanted first
// (QLocale::uiLanguages() form: "de-CH", "pt-BR", "zh-Hans-CN"); English when none.
QString bestFor(const QStringList& uiLanguages);
// The system's choice: bestFor(QLocale::system().uiLanguages()).
QString systemLanguage();

// Installs the catalogues of a shipped language (empty or unknown: the system's) and sets
// the layout direction; widgets get QEvent::LanguageChange. Returns the code in effect.
QString apply(const QString& code);
// The code in effect ("en" before any apply()).
QString current();

bool isRightToLeft(const QString& code);

} // namespace Language
