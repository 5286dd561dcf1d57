#pragma once
// The library's language: 1 Portuguese (the language the texts are written in), 2 Spanish,
// 3 English. Switching installs the library's catalogue and Qt's own for its standard dialogs;
// Qt then sends LanguageChange to every widget, and each window retranslates itself.

#include <QString>

namespace zeran {

enum class Language
{
    Portuguese = 1,
    Spanish = 2,
    English = 3
};

// Unknown numbers fall back to Portuguese.
Language languageFromNumber(int number);
// The "LANGUAGE" hand-over value: missing or not a number gives Portuguese.
Language languageFromText(const QString& text);

void setActiveLanguage(Language language);
Language activeLanguage();
// Removes the installed translators (library shutdown).
void clearLanguage();

} // namespace zeran
