/*
 * Formats and parses numbers and dates using a FormatSettings record. formatFloat renders a value
 * through a mask of up to three ';'-separated sections: positive, negative and zero. Each section
 * is parsed into a Section, and the value is rounded on its 15-digit decimal text by roundDecimal,
 * not in binary. Parsing accepts only ASCII digits, the settings' decimal separator and an
 * optional exponent. The try variants return nullopt, strToFloat throws Error, and displayText
 * chooses the text for a grid cell.
 */
#include "host/core/formatsettings.h"

#include "host/core/errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <vector>

namespace zeran {

// One shared read-only instance, built with FormatSettings' defaults on the first call.
const FormatSettings& formatSettings()
{
    static const FormatSettings settings;
    return settings;
}

namespace {

// One mask section holds the literals before the first placeholder and after the last one, plus
// the digit counts. minInt counts the '0's before the point, maxDec the placeholders after it, and
// minDec runs up to the last '0' after it.
struct Section
{
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Splits the mask at ';' outside quotes and keeps the quote characters for parseSection. For
// example, "0;(0);'a;b'" gives three sections, and the third keeps its ';'.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            // The ';' itself goes into neither section.
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Section parseSection(const QString& text)
{
    Section s;
    bool inDecimals = false;
    bool seenDigit = false;
    QString literal;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            // Literal text before the first '0', '#' or '.' becomes the prefix; literals between
            // placeholders are cleared. For example, 'x #,##0.0#' gives prefix "x ", grouping on,
            // minInt 1, maxDec 2 and minDec 1.
            if (!seenDigit) {
                s.prefix = literal;
                seenDigit = true;
            }
            literal.clear();
            if (inDecimals) {
                ++s.maxDec;
                if (c == u'0')
                    s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
        } else if (c == u'.' && !inDecimals) {
            if (!seenDigit) {
                s.prefix = literal;
                seenDigit = true;
            }
            literal.clear();
            inDecimals = true;
        } else if (c == u',' && !inDecimals) {
            s.thousands = true;
        } else {
            literal += c;
        }
    }
    s.hasDigits = seenDigit;
    // A section with no placeholder is plain text and renders as its prefix alone.
    if (seenDigit)
        s.suffix = literal;
    else
        s.prefix = literal;
    return s;
}

// |value| as decimal digits rounded half away from zero at `decimals` places, after cutting it
// to 15 significant digits. Returns integer and fraction digits.
std::pair<QString, QString> roundDecimal(double value, int decimals)
{
    // Fourteen decimals in 'e' form give 15 significant digits, so rounding happens on decimal
    // text. The double nearest 2.675 reads "2.67500000000000" and rounds to 2.68 at two places.
    const QString sci = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    const qsizetype ePos = sci.indexOf(u'e');
    QString digits = sci.left(ePos).remove(u'.');
    int exponent = sci.mid(ePos + 1).toInt();
    // digits represent d.ddd… × 10^exponent; position of the decimal point within digits:
    int point = exponent + 1;
    // Values below 1 get leading zeros so that point is never negative. For 0.0042 the exponent is
    // -3 and point is -2, so "00" is prepended and point becomes 0.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    // Zero padding guarantees that digits[cut], the first dropped digit, exists.
    if (digits.size() < point + decimals + 1)
        digits.append(QString(point + decimals + 1 - digits.size(), u'0'));
    // round at point + decimals
    const int cut = point + decimals;
    std::vector<int> d;
    d.reserve(size_t(cut) + 1);
    for (int i = 0; i < cut; ++i)
        d.push_back(digits[i].digitValue());
    // Only the first dropped digit decides the rounding, half away from zero. A carry past the
    // first digit inserts a leading 1: 9.96 at one place gives "10" and "0".
    if (digits[cut].digitValue() >= 5) {
        int i = cut - 1;
        for (; i >= 0; --i) {
            if (++d[size_t(i)] < 10)
                break;
            d[size_t(i)] = 0;
        }
        if (i < 0) {
            d.insert(d.begin(), 1);
            ++point;
        }
    }
    QString intPart, fracPart;
    for (int i = 0; i < point; ++i)
        intPart += QChar(u'0' + d[size_t(i)]);
    for (size_t i = size_t(point); i < d.size(); ++i)
        fracPart += QChar(u'0' + d[i]);
    // Leading zeros go, and an all-zero integer part becomes empty, so render's minInt decides
    // whether a '0' appears. Under '#.0', 0.5 prints as the separator followed by 5.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    return {intPart, fracPart};
}

QString render(const Section& s, double value, const FormatSettings& fs)
{
    if (!s.hasDigits)
        return s.prefix;
    auto [intPart, fracPart] = roundDecimal(value, s.maxDec);
    // Trailing zeros beyond minDec are dropped. 1.50 prints 1.5 under '0.0#' and stays 1.50 under
    // '0.00'.
    while (fracPart.size() > s.minDec && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (intPart.size() < s.minInt)
        intPart.prepend(QString(s.minInt - intPart.size(), u'0'));
    // Groups every three digits from the right: "1234567" gets separators at 4, then at 1, giving
    // 1,234,567.
    if (s.thousands) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, fs.thousandSeparator);
    }
    QString number = intPart;
    if (!fracPart.isEmpty())
        number += fs.decimalSeparator + fracPart;
    return s.prefix + number + s.suffix;
}

// True when no non-zero digit survives at the positive section's precision. For example, 0.004 at
// two places gives an empty integer part and "00".
bool roundsToZero(const Section& s, double value)
{
    const auto [intPart, fracPart] = roundDecimal(value, s.maxDec);
    return intPart.isEmpty() && !fracPart.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

} // namespace

QString formatFloat(const QString& mask, double value, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (mask.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', fs.decimalSeparator);
    const QStringList texts = splitSections(mask);
    std::vector<Section> sections;
    for (const QString& t : texts)
        sections.push_back(parseSection(t));
    const Section& positive = sections[0];
    // The zero section applies only if its text is non-empty. With '0.00;;zero', the value 0.003
    // prints "zero", while an empty negative section is skipped.
    if (roundsToZero(positive, value) && sections.size() >= 3 && !texts[2].isEmpty())
        return render(sections[2], 0.0, fs);
    // The negative section renders |value| without adding a '-', so the mask carries any sign:
    // '0;(0)' turns -5 into "(5)".
    if (value < 0 && sections.size() >= 2 && !texts[1].isEmpty())
        return render(sections[1], value, fs);
    const QString text = render(positive, value, fs);
    // The minus is left off when the value rounds to zero, so -0.001 under '0.00' prints 0.00, not
    // -0.00.
    return (value < 0 && !roundsToZero(positive, value)) ? u'-' + text : text;
}

std::optional<double> tryStrToFloat(const QString& text, const FormatSettings& fs)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    QString normalized;
    if (t[i] == u'+' || t[i] == u'-')
        normalized += t[i++];
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit alone is also true for other scripts' digits, so the test adds the ASCII range.
        if (c.isDigit() && c.unicode() < 128) {
            normalized += c;
            digits = true;
        } else if (c == fs.decimalSeparator && !point) {
            normalized += u'.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    // An 'e' needs at least one digit after its optional sign, so "2e" and "2e+" give nullopt.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        normalized += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            normalized += t[i++];
        bool expDigits = false;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            normalized += t[i];
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = normalized.toDouble(&ok);
    // An overflow such as "1e999" yields nullopt instead of an infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double strToFloat(const QString& text, const FormatSettings& fs)
{
    if (const auto v = tryStrToFloat(text, fs))
        return *v;
    // Throws the library's Error with the rejected text quoted, for the operator to see.
    throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

double strToFloatDef(const QString& text, double fallback, const FormatSettings& fs)
{
    return tryStrToFloat(text, fs).value_or(fallback);
}

std::optional<int> tryStrToInt(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are ignored. toInt reports failure on trailing text or a value outside
    // int's range.
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString dateToStr(const QDate& date, const FormatSettings& fs)
{
    return date.toString(fs.shortDateFormat);
}

std::optional<QDate> tryStrToDate(const QString& text, const FormatSettings& fs)
{
    // After trimming, the text must match shortDateFormat. A nonexistent date, such as 31
    // February, gives an invalid QDate and so nullopt.
    const QDate d = QDate::fromString(text.trimmed(), fs.shortDateFormat);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString displayText(const QVariant& value, const FormatSettings& fs)
{
    // Null cells show empty instead of a zero or a default date.
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dateToStr(value.toDate(), fs);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight shows as a plain date; any other time appends HH:mm:ss.
        if (dt.time() == QTime(0, 0))
            return dateToStr(dt.date(), fs);
        return dt.toString(fs.shortDateFormat + QStringLiteral(" HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

double roundHalfEven(double value)
{
    // nearbyint rounds in the current floating-point mode, which is round-to-nearest-even by
    // default: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

} // namespace zeran
