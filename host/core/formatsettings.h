#pragma once
// The library's own number and date formats. The host's locale stays untouched: the library is a
// guest in the host's process, so nothing here calls QLocale::setDefault or setlocale.
//
// Weights and every number the library writes or reads as text use "." for decimals and "," for
// thousands; dates are dd/mm/yyyy. formatFloat follows the mask language the ERP's screens and
// labels were designed with ("0", "#", ",", ".", quoted literals, up to three sections
// positive;negative;zero), rounding the decimal text half away from zero at 15 significant digits.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace zeran {

struct FormatSettings
{
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt's spelling of dd/mm/yyyy
};

// The library-wide settings (one instance, used by every conversion).
const FormatSettings& formatSettings();

QString formatFloat(const QString& mask, double value, const FormatSettings& fs = formatSettings());

// Plain text with an optional sign, digits, the decimal separator and an exponent; surrounding
// blanks are ignored. No thousands separators.
std::optional<double> tryStrToFloat(const QString& text,
                                    const FormatSettings& fs = formatSettings());
double strToFloat(const QString& text, const FormatSettings& fs = formatSettings()); // Error
double strToFloatDef(const QString& text, double fallback,
                     const FormatSettings& fs = formatSettings());
std::optional<int> tryStrToInt(const QString& text);

QString dateToStr(const QDate& date, const FormatSettings& fs = formatSettings());
std::optional<QDate> tryStrToDate(const QString& text, const FormatSettings& fs = formatSettings());

// A value as the library shows it: dates dd/mm/yyyy, date-times with hh:mm:ss (without it at
// midnight), other values as their text.
QString displayText(const QVariant& value, const FormatSettings& fs = formatSettings());

// Rounds half to even, as the ERP's Round did (not half away from zero like qRound).
double roundHalfEven(double value);

} // namespace zeran
