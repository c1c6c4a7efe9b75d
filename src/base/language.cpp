/*
 * Decides which language the program speaks and switches Qt's translation to it. The choice is
 * looked up in the option, the environment and the user's settings, with each name passing through
 * language_named(). use_language() then replaces the two translators and the default locale
 * together, and records the language for language_in_use(). Choosing or keeping a language changes
 * nothing on screen until use_language() is called.
 */
#include "base/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace lang {

namespace {

const char *const kVariable = "ZR57_LANG";

// The program's own catalogue of English texts, built into the program.
const char *const kCatalogue = ":/i18n/zr57_en.qm";

Language &in_use()
{
    static Language language = Language::Russian;
    return language;
}

// What use_language() installed, owned by the application object.
QPointer<QTranslator> &own_texts()
{
    // A QPointer turns null when the application object deletes its child, so a later remove()
    // does not touch a dead translator.
    static QPointer<QTranslator> translator;
    return translator;
}

QPointer<QTranslator> &qt_texts()
{
    static QPointer<QTranslator> translator;
    return translator;
}

QSettings user_settings()
{
    // Returned without a copy, which QSettings does not allow.
    return QSettings(QStringLiteral("zr57"), QStringLiteral("zr57"));
}

void remove(QPointer<QTranslator> &translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        // Deleting it also clears the caller's QPointer, so the slot is empty if nothing new is
        // installed.
        delete translator;
    }
}

// Installs a translator loaded from `file` in `folder`; nothing when the
// file is not there.
QPointer<QTranslator> install(const QString &file, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace

std::optional<Language> language_named(const QString &name)
{
    // The whole name must match: "EN" is accepted, "en_US" is not.
    if (name.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return Language::Russian;
    if (name.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

QString language_code(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

Language chosen_language(std::optional<Language> option)
{
    if (option)
        return *option;
    // An unset variable reads as an empty string, which names no language, so it falls through
    // just as a wrong name does.
    if (const std::optional<Language> named = language_named(qEnvironmentVariable(kVariable)))
        return *named;
    return kept_language().value_or(Language::Russian);
}

QString language_warning()
{
    const QString value = qEnvironmentVariable(kVariable);
    // The empty test keeps an unset variable from being warned about.
    if (value.isEmpty() || language_named(value))
        return {};
    return QCoreApplication::translate("lang",
                                       "%1=%2: у программы нет такого языка (есть ru и en); переменная не учтена")
        .arg(QLatin1String(kVariable), value);
}

std::optional<Language> kept_language()
{
    return language_named(user_settings().value(QStringLiteral("language")).toString());
}

void keep_language(Language language)
{
    QSettings settings = user_settings();
    // Stored as the code that kept_language() reads back through language_named().
    settings.setValue(QStringLiteral("language"), language_code(language));
    settings.sync();
}

void use_language(Language language)
{
    // Both go first, or the English texts would still be found after a change to Russian.
    remove(own_texts());
    remove(qt_texts());
    const QString code = language_code(language);
    // Qt's texts first: the program's own, installed last, are looked up
    // first.
    qt_texts() = install(QStringLiteral("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Russian needs no catalogue, being the language the texts are written in.
    if (language == Language::English)
        own_texts() = install(QLatin1String(kCatalogue), QString());
    QLocale::setDefault(language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                       : QLocale(QLocale::Russian, QLocale::Russia));
    in_use() = language;
}

Language language_in_use()
{
    return in_use();
}

} // namespace lang
