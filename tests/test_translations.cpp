// The client in every shipped language: each screen shows its texts from that language's
// catalogue and fits them into the fixed window; Arabic mirrors the window; a language
// chosen on the settings screen changes every shown text at once and stays for the next
// start.

#include "fixtures/fakeaccountapi.h"
#include "fixtures/fakeserviceclient.h"
#include "fixtures/screenhelpers.h"
#include "fixtures/testcontext.h"
#include "ui/screens/servicesscreen.h"
#include "ui/shell/language.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/navigator.h"
#include "ui/shell/screen.h"
#include "ui/widgets/header.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using testhelpers::byName;

// English source -> translation, for every message of a language's catalogue.
QHash<QString, QString> catalogue(const QString& code) {
    QFile file(QStringLiteral(TOLVARA_TEST_FIXTURES "/../../translations/tolvara_%1.ts").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression message(
        QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto unescape = [](QString s) {
        return s.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    };
    QHash<QString, QString> pairs;
    for (auto it = message.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pairs.insert(unescape(m.captured(1)), unescape(m.captured(2)));
    }
    return pairs;
}

// The texts a person sees on a screen, each with its widget.
QList<std::pair<QWidget*, QString>> shownTexts(QWidget* root) {
    QList<std::pair<QWidget*, QString>> shown;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
            shown.append({label, label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w);
                 button && !button->text().isEmpty())
            shown.append({button, button->text()});
    }
    return shown;
}

// Whether a one-line text fits its widget as drawn.
bool fits(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || text.contains(u'\n'))
            return label->heightForWidth(label->width()) <= label->height() ||
                   label->heightForWidth(label->width()) < 0;
        return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width() + 1;
    }
    return w->sizeHint().width() <= w->width() + 1 ||
           w->fontMetrics().horizontalAdvance(text) <= w->width() + 1;
}

const QList<Route> everyScreen() {
    return {Route::signIn(), Route::services(), Route::connection(42), Route::locations(),
            Route::settings()};
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Language::apply(QStringLiteral("en")); }

    void everyScreenInEveryLanguage_data() {
        QTest::addColumn<QString>("code");
        for (const Language::Shipped& language : Language::shipped()) {
            if (language.code != u"en")
                QTest::newRow(qPrintable(language.code)) << language.code;
        }
    }
    void everyScreenInEveryLanguage() {
        QFETCH(QString, code);
        const QHash<QString, QString> translated = catalogue(code);
        QVERIFY(!translated.isEmpty());
        QCOMPARE(Language::apply(code), code);

        FakeServiceClient f;
        testhelpers::storeSession(*f.store);
        f.api.setJson(QStringLiteral("/api/services"), fakeapi::servicesList({}));
        for (const Route& route : everyScreen()) {
            Screen* screen = f.nav()->open(route);
            QVERIFY(QTest::qWaitForWindowExposed(&f.t.window()));
            if (auto* services = qobject_cast<ServicesScreen*>(screen))
                QTRY_VERIFY(!services->isLoading());
            QTRY_VERIFY2(!shownTexts(screen).isEmpty(),
                         qPrintable(screen->metaObject()->className()));
            // TOLVARA_SCREENSHOTS=DIR keeps a picture of each screen in each language.
            if (const QString dir = qEnvironmentVariable("TOLVARA_SCREENSHOTS"); !dir.isEmpty())
                f.t.window().grab().save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(dir, code, QString::fromLatin1(screen->metaObject()->className())));
            const auto texts = shownTexts(screen);
            for (const auto& [widget, text] : texts) {
                const QString where = QStringLiteral("%1: %2 \"%3\"")
                                          .arg(screen->metaObject()->className(),
                                               widget->metaObject()->className(), text);
                // A text of ours with a translation of its own is never shown in English.
                const auto english = translated.constFind(text);
                QVERIFY2(english == translated.cend() || english.value() == text,
                         qPrintable(QStringLiteral("English left: ") + where));
                QVERIFY2(fits(widget, text), qPrintable(QStringLiteral("cut: ") + where));
                // ... and stays inside the window, whose size is fixed.
                const QRect inWindow(widget->mapTo(&f.t.window(), QPoint(0, 0)), widget->size());
                QVERIFY2(inWindow.left() >= -1 && inWindow.right() <= f.t.window().width() + 1,
                         qPrintable(QStringLiteral("outside the window: ") + where));
            }
        }
    }

    void qtsOwnTextsFollow_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("German") << "de";
        QTest::newRow("Japanese") << "ja";
        QTest::newRow("Arabic") << "ar";
    }
    void qtsOwnTextsFollow() {
        // The text of a standard button, as Qt's dialogs and context menus show it.
        QFETCH(QString, code);
        const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
        Language::apply(code);
        const QString shown = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QVERIFY2(shown != english && !shown.isEmpty(), qPrintable(shown));
        Language::apply(QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
    }

    void countsInEachLanguagesWords_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("locations");
        QTest::addColumn<QString>("days");
        // English keeps its one form, as it always read.
        QTest::newRow("en 1") << "en" << 1 << "1 Locations"
                              << "1 Days";
        QTest::newRow("de 1") << "de" << 1 << "1 Standort"
                              << "1 Tag";
        QTest::newRow("de 2") << "de" << 2 << "2 Standorte"
                              << "2 Tage";
        QTest::newRow("ru 1") << "ru" << 1 << "1 локация"
                              << "1 день";
        QTest::newRow("ru 3") << "ru" << 3 << "3 локации"
                              << "3 дня";
        QTest::newRow("ru 5") << "ru" << 5 << "5 локаций"
                              << "5 дней";
        QTest::newRow("pl 22") << "pl" << 22 << "22 lokalizacje"
                               << "22 dni";
        QTest::newRow("pl 25") << "pl" << 25 << "25 lokalizacji"
                               << "25 dni";
        QTest::newRow("ar 2") << "ar" << 2 << "موقعان"
                              << "يومان";
        QTest::newRow("ja 4") << "ja" << 4 << "4 か所"
                              << "4日";
    }
    void countsInEachLanguagesWords() {
        QFETCH(QString, code);
        QFETCH(int, n);
        Language::apply(code);
        QTEST(QCoreApplication::translate("LocationsScreen", "%n Locations", nullptr, n),
              "locations");
        QTEST(QCoreApplication::translate("SettingsScreen", "%n Days", nullptr, n), "days");
    }

    void arabicMirrorsTheWindow() {
        Language::apply(QStringLiteral("ar"));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        FakeServiceClient f;
        testhelpers::storeSession(*f.store);
        f.nav()->open(Route::services());
        Screen* settings = f.nav()->open(Route::settings());
        QVERIFY(QTest::qWaitForWindowExposed(&f.t.window()));
        HeaderBar* header = settings->findChild<HeaderBar*>();
        QVERIFY(header);
        QAbstractButton* back = nullptr;
        for (QAbstractButton* b : header->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(header) &&
                b->accessibleName() == QCoreApplication::translate("HeaderBar", "Back"))
                back = b;
        }
        QVERIFY(back);
        // The way back is on the right, where a right-to-left reader starts.
        const int middle = header->width() / 2;
        QVERIFY(back->mapTo(header, back->rect().center()).x() > middle);
        // Rows mirror too: a row's icon stands right of its label.
        QLabel* title = nullptr;
        for (QLabel* l : settings->findChildren<QLabel*>()) {
            if (l->text() == QCoreApplication::translate("SettingsScreen", "Theme"))
                title = l;
        }
        QVERIFY(title);
        const QWidget* band = title->parentWidget();
        QLabel* icon = nullptr;
        for (QLabel* l : band->findChildren<QLabel*>()) {
            if (!l->pixmap().isNull())
                icon = l;
        }
        QVERIFY(icon);
        QVERIFY(icon->geometry().left() > title->geometry().left());
    }

    void choiceOnSettingsAppliesAtOnceAndStays() {
        FakeServiceClient f;
        testhelpers::storeSession(*f.store);
        Language::apply(QStringLiteral("en"));
        Screen* settings = f.nav()->open(Route::settings());
        QVERIFY(QTest::qWaitForWindowExposed(&f.t.window()));
        auto* languageRow = byName<QAbstractButton>(settings, QStringLiteral("Language"));
        QVERIFY(languageRow);
        // The menu lists the languages by their own names; Deutsch is picked.
        auto* pick = new QTimer(this);
        connect(pick, &QTimer::timeout, this, [pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            pick->stop();
            pick->deleteLater();
            for (QAction* action : menu->actions()) {
                if (action->text() == u"Deutsch") {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        pick->start(10);
        languageRow->click();
        QCOMPARE(Language::current(), QStringLiteral("de"));
        // The screens were built again: the new settings screen speaks German.
        QTRY_VERIFY(f.nav()->top() != settings);
        Screen* now = f.nav()->top();
        QCOMPARE(now->findChild<HeaderBar*>()->title(), QStringLiteral("Einstellungen"));
        QTRY_COMPARE(f.store->value(Keys::language), QStringLiteral("de"));

        // The next start takes it from the store.
        Language::apply(QStringLiteral("en"));
        f.t.closeWindow();
        f.t.window().start();
        QTRY_COMPARE(Language::current(), QStringLiteral("de"));
    }

    void systemFollowsTheDesktop_data() {
        QTest::addColumn<QStringList>("ui");
        QTest::addColumn<QString>("code");
        QTest::newRow("German, Switzerland") << QStringList{"de-CH", "en-US"} << "de";
        QTest::newRow("Brazil") << QStringList{"pt-BR"} << "pt_BR";
        QTest::newRow("Portugal: Brazilian is what there is") << QStringList{"pt-PT"} << "pt_BR";
        QTest::newRow("Simplified Chinese") << QStringList{"zh-Hans-CN"} << "zh_CN";
        QTest::newRow("Traditional Chinese, then Japanese")
            << QStringList{"zh-Hant-TW", "ja-JP"} << "ja";
        QTest::newRow("Arabic, Egypt") << QStringList{"ar-EG"} << "ar";
        QTest::newRow("unshipped, then French") << QStringList{"sv-SE", "fr-FR"} << "fr";
        QTest::newRow("nothing shipped") << QStringList{"sv-SE", "fi"} << "en";
        QTest::newRow("English first") << QStringList{"en-GB", "de-DE"} << "en";
    }
    void systemFollowsTheDesktop() {
        QFETCH(QStringList, ui);
        QTEST(Language::bestFor(ui), "code");
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
