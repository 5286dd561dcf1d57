/*
 * Keeps the active language and the translators it installed in one function-local state.
 * setActiveLanguage first removes both translators, then loads Qt's catalogue from Qt's
 * translations folder and, except for Portuguese, the library's from resources. A missing
 * catalogue is logged and skipped. clearLanguage removes them and returns to Portuguese.
 */
#include "host/core/language.h"

#include "host/core/formatsettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcLang, "zeran.language")

struct State
{
    Language active = Language::Portuguese;
    std::unique_ptr<QTranslator> library;
    std::unique_ptr<QTranslator> qt;
};

State& state()
{
    static State s;
    return s;
}

QString suffix(Language language)
{
    switch (language) {
    case Language::Spanish:
        return QStringLiteral("es");
    case Language::English:
        return QStringLiteral("en");
    case Language::Portuguese:
        break;
    }
    // Portuguese, and any value outside the three cases, uses the pt_BR files.
    return QStringLiteral("pt_BR");
}

std::unique_ptr<QTranslator> load(const QString& file, const QString& dir)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, dir)) {
        qCInfo(lcLang) << "no catalogue" << file << "in" << dir;
        // A null result means the caller installs nothing for this catalogue.
        return nullptr;
    }
    return translator;
}

void removeInstalled()
{
    State& s = state();
    // Each translator leaves the application's list before reset() frees it, so the application
    // holds no pointer to a freed translator.
    if (s.library)
        QCoreApplication::removeTranslator(s.library.get());
    if (s.qt)
        QCoreApplication::removeTranslator(s.qt.get());
    s.library.reset();
    s.qt.reset();
}

} // namespace

Language languageFromNumber(int number)
{
    switch (number) {
    case 2:
        return Language::Spanish;
    case 3:
        return Language::English;
    default:
        return Language::Portuguese;
    }
}

Language languageFromText(const QString& text)
{
    // Text that is not a number counts as 1: "3" gives English, "x" gives Portuguese.
    return languageFromNumber(tryStrToInt(text).value_or(1));
}

void setActiveLanguage(Language language)
{
    removeInstalled();
    State& s = state();
    s.active = language;
    s.qt = load(QStringLiteral("qtbase_") + suffix(language),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (s.qt)
        QCoreApplication::installTranslator(s.qt.get());
    // The texts are written in Portuguese, so that language needs no library catalogue.
    if (language != Language::Portuguese) {
        s.library = load(QStringLiteral("zeran_") + suffix(language), QStringLiteral(":/i18n"));
        if (s.library)
            QCoreApplication::installTranslator(s.library.get());
    }
    // For example, Portuguese with no qtbase_pt_BR file installs nothing.
    if (!s.qt && !s.library) {
        // Nothing was installed, so Qt sent no LanguageChange; windows still have to follow.
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
}

Language activeLanguage()
{
    return state().active;
}

void clearLanguage()
{
    removeInstalled();
    state().active = Language::Portuguese;
}

} // namespace zeran
