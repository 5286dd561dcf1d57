/*
 * Validates scanned GS1-128 data. parse strips a ]C1 identifier and a leading FNC1, then splits
 * the rest into AI/data elements and checks each element's data. A table of AI specs gives each
 * element's length, kind and optional variant digit, and the predefined-length table decides where
 * an element may end without a separator. checkSymbol adds the association rules for one symbol,
 * while checkLabel parses several symbols and applies those rules to all their elements together.
 * A refusal carries one message and leaves the elements empty; humanReadable prints elements in
 * bracketed form.
 */
#include "tools/printersim/gs1.h"

#include <QHash>
#include <array>
#include <vector>

namespace zeran::gs1 {

using namespace Qt::StringLiterals;

namespace {

// The characters GS1 allows in alphanumeric data (its "character set 82").
constexpr QStringView cset82 = u"!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_"
                               u"abcdefghijklmnopqrstuvwxyz";

// Counts the characters after the identifier and the leading separator, including the separators
// between elements.
constexpr int maxSymbolLength = 48;

// Selects which checks checkData applies to an element's data.
enum class Kind
{
    Numeric,
    Alnum,
    Checked,      // digits, the last one the mod-10 check digit
    Date,         // YYMMDD
    DateTime,     // YYMMDDHHMM
    DateHour,     // YYMMDDHH, then MM and SS optional
    CountryAlnum, // an ISO country code (three digits), then alphanumeric data
};

// One row of the AI table; ai plus an optional variant digit forms the element's full AI.
struct Spec
{
    QString ai;          // without the variant digit
    int variantMax = -1; // >= 0: a fourth digit 0..variantMax follows (a measure's decimals)
    int minLength = 1;   // of the data
    int maxLength = 1;
    Kind kind = Kind::Numeric;
};

// Order matters: findSpec returns the first spec whose ai the input starts with.
std::vector<Spec> buildTable()
{
    std::vector<Spec> t = {
        {u"00"_s, -1, 18, 18, Kind::Checked},      {u"01"_s, -1, 14, 14, Kind::Checked},
        {u"02"_s, -1, 14, 14, Kind::Checked},      {u"10"_s, -1, 1, 20, Kind::Alnum},
        {u"11"_s, -1, 6, 6, Kind::Date},           {u"12"_s, -1, 6, 6, Kind::Date},
        {u"13"_s, -1, 6, 6, Kind::Date},           {u"15"_s, -1, 6, 6, Kind::Date},
        {u"16"_s, -1, 6, 6, Kind::Date},           {u"17"_s, -1, 6, 6, Kind::Date},
        {u"20"_s, -1, 2, 2, Kind::Numeric},        {u"21"_s, -1, 1, 20, Kind::Alnum},
        {u"22"_s, -1, 1, 20, Kind::Alnum},         {u"240"_s, -1, 1, 30, Kind::Alnum},
        {u"241"_s, -1, 1, 30, Kind::Alnum},        {u"242"_s, -1, 1, 6, Kind::Numeric},
        {u"250"_s, -1, 1, 30, Kind::Alnum},        {u"251"_s, -1, 1, 30, Kind::Alnum},
        {u"254"_s, -1, 1, 20, Kind::Alnum},        {u"30"_s, -1, 1, 8, Kind::Numeric},
        {u"37"_s, -1, 1, 8, Kind::Numeric},        {u"390"_s, 9, 1, 15, Kind::Numeric},
        {u"391"_s, 9, 4, 18, Kind::Numeric},       {u"392"_s, 9, 1, 15, Kind::Numeric},
        {u"393"_s, 9, 4, 18, Kind::Numeric},       {u"400"_s, -1, 1, 30, Kind::Alnum},
        {u"401"_s, -1, 1, 30, Kind::Alnum},        {u"402"_s, -1, 17, 17, Kind::Checked},
        {u"403"_s, -1, 1, 30, Kind::Alnum},        {u"420"_s, -1, 1, 20, Kind::Alnum},
        {u"421"_s, -1, 4, 12, Kind::CountryAlnum}, {u"422"_s, -1, 3, 3, Kind::Numeric},
        {u"423"_s, -1, 4, 15, Kind::Numeric},      {u"424"_s, -1, 3, 3, Kind::Numeric},
        {u"425"_s, -1, 4, 15, Kind::Numeric},      {u"426"_s, -1, 3, 3, Kind::Numeric},
        {u"427"_s, -1, 1, 3, Kind::Alnum},         {u"7001"_s, -1, 13, 13, Kind::Numeric},
        {u"7002"_s, -1, 1, 30, Kind::Alnum},       {u"7003"_s, -1, 10, 10, Kind::DateTime},
        {u"7004"_s, -1, 1, 4, Kind::Numeric},      {u"7005"_s, -1, 1, 12, Kind::Alnum},
        {u"7006"_s, -1, 6, 6, Kind::Date},         {u"703"_s, 9, 4, 30, Kind::CountryAlnum},
        {u"8001"_s, -1, 14, 14, Kind::Numeric},    {u"8004"_s, -1, 1, 30, Kind::Alnum},
        {u"8005"_s, -1, 6, 6, Kind::Numeric},      {u"8008"_s, -1, 8, 12, Kind::DateHour},
        {u"8020"_s, -1, 1, 25, Kind::Alnum},       {u"90"_s, -1, 1, 30, Kind::Alnum},
    };
    // AIs 410 to 417, each 13 digits with a check digit.
    for (int i = 410; i <= 417; ++i)
        t.push_back({QString::number(i), -1, 13, 13, Kind::Checked});
    // AIs 91 to 99, up to 90 characters each.
    for (int i = 91; i <= 99; ++i)
        t.push_back({QString::number(i), -1, 1, 90, Kind::Alnum});
    // The measures: six digits, the fourth digit of the AI places the decimal point.
    const std::array<std::pair<int, int>, 6> measures = {
        {{310, 316}, {320, 329}, {330, 337}, {340, 349}, {350, 357}, {360, 369}}};
    // Each measure prefix takes a variant digit 0 to 5; for example, "310" accepts "3100" through
    // "3105", each with exactly six digits of data.
    for (const auto& [first, last] : measures)
        for (int i = first; i <= last; ++i)
            t.push_back({QString::number(i), 5, 6, 6, Kind::Numeric});
    return t;
}

const std::vector<Spec>& table()
{
    // Built once, on first use, and shared by every later lookup.
    static const std::vector<Spec> t = buildTable();
    return t;
}

// The predefined-length table: by the first two digits of an AI, the length of the whole element
// (AI included). Only these may be followed by another element without FNC1; a scanner's
// decoder knows this table and no other.
int predefinedLength(QStringView s)
{
    static const QHash<QString, int> lengths = {
        {u"00"_s, 20}, {u"01"_s, 16}, {u"02"_s, 16}, {u"03"_s, 16}, {u"04"_s, 18}, {u"11"_s, 8},
        {u"12"_s, 8},  {u"13"_s, 8},  {u"14"_s, 8},  {u"15"_s, 8},  {u"16"_s, 8},  {u"17"_s, 8},
        {u"18"_s, 8},  {u"19"_s, 8},  {u"20"_s, 4},  {u"31"_s, 10}, {u"32"_s, 10}, {u"33"_s, 10},
        {u"34"_s, 10}, {u"35"_s, 10}, {u"36"_s, 10}, {u"41"_s, 16}};
    // Keys on the first two characters of the full AI, and 0 means the element's length is
    // variable. For example, "3103" gives "31" and so 10, which leaves 6 data characters after the
    // 4-digit AI.
    return lengths.value(s.left(2).toString(), 0);
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Assumes two ASCII digits; every caller has checked allDigits first.
int number(QStringView twoDigits)
{
    return (twoDigits[0].unicode() - u'0') * 10 + (twoDigits[1].unicode() - u'0');
}

// For example, "230229" has yy 23, which is not divisible by 4, so February's limit is 28 and the
// date is refused. "240229" passes.
bool validDate(QStringView yymmdd)
{
    const int yy = number(yymmdd.mid(0, 2));
    const int mm = number(yymmdd.mid(2, 2));
    const int dd = number(yymmdd.mid(4, 2));
    if (mm < 1 || mm > 12)
        return false;
    // The century follows from the year's distance to today's, but no century within reach
    // changes whether a year ending in yy is a leap year (2000 was one).
    static constexpr std::array<int, 12> days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int limit = (mm == 2 && yy % 4 != 0) ? 28 : days[size_t(mm - 1)];
    return dd <= limit; // 00: the month's end, when only year and month are known
}

QString label(const QString& ai)
{
    return u'(' + ai + u')';
}

// The data's own rules; an empty string when they hold.
QString checkData(const Spec& spec, const QString& ai, const QString& data)
{
    // Length is checked before content, so a message about characters only comes for data of an
    // allowed length.
    if (data.size() < spec.minLength || data.size() > spec.maxLength) {
        if (spec.minLength == spec.maxLength)
            return label(ai) + u" takes " + QString::number(spec.maxLength) + u" characters, not " +
                   QString::number(data.size());
        return label(ai) + u" takes " + QString::number(spec.minLength) + u" to " +
               QString::number(spec.maxLength) + u" characters, not " +
               QString::number(data.size());
    }
    const auto notDigits = [&]() -> QString {
        return label(ai) + u" takes digits only: \"" + data + u'"';
    };
    // Reports the first character outside cset82 as a four-digit uppercase hex code point; for
    // example, 'é' is reported as U+00E9.
    const auto badSet = [&](QStringView part) -> QString {
        for (QChar c : part)
            if (!cset82.contains(c))
                return label(ai) + u" holds a character GS1 does not allow: U+" +
                       QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        return {};
    };
    switch (spec.kind) {
    case Kind::Alnum:
        return badSet(data);
    case Kind::CountryAlnum:
        // The first three characters must be digits, and the rest, which may be empty, must be in
        // cset82.
        if (!allDigits(QStringView(data).left(3)))
            return label(ai) + u" starts with a three-digit country code: \"" + data + u'"';
        return badSet(QStringView(data).mid(3));
    case Kind::Numeric:
        return allDigits(data) ? QString() : notDigits();
    case Kind::Checked: {
        if (!allDigits(data))
            return notDigits();
        // The last digit must equal checkDigit of all the others. For example, "123456" expects 7,
        // because checkDigit("12345") is 7, so it is refused with "…has the check digit 6, not 7".
        const int expected = checkDigit(QStringView(data).chopped(1));
        if (data.back().unicode() - u'0' != expected)
            return label(ai) + u" " + data + u" has the check digit " + data.back() + u", not " +
                   QString::number(expected);
        return {};
    }
    case Kind::Date:
    case Kind::DateTime:
    case Kind::DateHour: {
        if (!allDigits(data))
            return notDigits();
        if (!validDate(QStringView(data).left(6)))
            return label(ai) + u" is not a date (YYMMDD): " + data;
        if (spec.kind == Kind::Date)
            return {};
        // What follows the six date digits must be HH, HHMM or HHMMSS. Odd lengths are refused,
        // and so are hours over 23 and minutes or seconds over 59.
        const QStringView time = QStringView(data).mid(6);
        bool ok = number(time.mid(0, 2)) <= 23;
        if (time.size() >= 4)
            ok = ok && number(time.mid(2, 2)) <= 59;
        if (time.size() == 6)
            ok = ok && number(time.mid(4, 2)) <= 59;
        if (!ok || time.size() % 2 != 0)
            return label(ai) + u" is not a date and time: " + data;
        return {};
    }
    }
    return {};
}

// Writes the full AI, including any variant digit, into *ai.
const Spec* findSpec(QStringView rest, QString* ai)
{
    for (const Spec& spec : table()) {
        if (!rest.startsWith(spec.ai))
            continue;
        if (spec.variantMax < 0) {
            *ai = spec.ai;
            return &spec;
        }
        // A spec needing a variant digit with nothing after its ai ends the search. No later spec
        // is tried, and the same holds for a bad variant digit below.
        if (rest.size() <= spec.ai.size())
            return nullptr;
        const QChar variant = rest[spec.ai.size()];
        // A non-digit fails as well: a letter lies above '9' and so exceeds any variantMax.
        if (variant < u'0' || variant.unicode() - u'0' > spec.variantMax)
            return nullptr;
        *ai = spec.ai + variant;
        return &spec;
    }
    return nullptr;
}

// The syntax of one symbol: AIs, data, separators, length.
Result parse(QStringView scanned)
{
    Result r;
    QStringView s = scanned;
    // Any other symbology identifier is refused; with no identifier at all, the input is read as
    // element data.
    if (s.startsWith(u"]")) {
        if (!s.startsWith(u"]C1")) {
            r.refusal = u"not a GS1-128 symbol: symbology identifier " + s.left(3).toString();
            return r;
        }
        s = s.mid(3);
    }
    // Only one leading separator is dropped. A second one is met in the loop and refused as an
    // empty element at position 1.
    if (s.startsWith(QChar(fnc1)))
        s = s.mid(1);
    if (s.isEmpty()) {
        r.refusal = u"no element string"_s;
        return r;
    }
    if (s.size() > maxSymbolLength) {
        r.refusal = u"the symbol holds " + QString::number(s.size()) +
                    u" characters, more than the 48 one GS1-128 symbol may carry";
        return r;
    }
    QList<Element> out;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const QStringView rest = s.mid(pos);
        // Positions in messages are 1-based and count from after the identifier and leading
        // separator.
        if (rest.front() == QChar(fnc1)) {
            r.refusal = u"an empty element at position " + QString::number(pos + 1) +
                        u" (two separators in a row)";
            return r;
        }
        QString ai;
        const Spec* spec = findSpec(rest, &ai);
        if (!spec) {
            r.refusal = u"no known AI at position " + QString::number(pos + 1) + u": \"" +
                        rest.left(4).toString() + u'"';
            return r;
        }
        const qsizetype start = pos + ai.size();
        // For example, AI "01" has a predefined length of 16, so 14 data characters are read and
        // the next element may start right after them.
        const int predefined = predefinedLength(ai);
        QString data;
        qsizetype next;
        if (predefined > 0) {
            // Read by its length: a separator inside it would be data, and is refused as such.
            data = s.mid(start, predefined - ai.size()).toString();
            next = start + data.size();
            if (data.contains(QChar(fnc1))) {
                r.refusal = label(ai) + u" is cut short by a separator";
                return r;
            }
        } else {
            // A variable-length element runs to the next separator or to the end of the symbol.
            const qsizetype gs = s.indexOf(QChar(fnc1), start);
            next = gs < 0 ? s.size() : gs;
            data = s.mid(start, next - start).toString();
        }
        if (const QString bad = checkData(*spec, ai, data); !bad.isEmpty()) {
            r.refusal = bad;
            // A decoder reads such an AI up to the next separator, whatever its own length: a
            // missing separator shows as data too long.
            if (predefined == 0 && data.size() > spec->maxLength)
                r.refusal += u" (no separator after it?)";
            return r;
        }
        // After a variable-length element, next is either the end or a separator, so only a
        // predefined element can be followed directly by another AI.
        if (next < s.size()) {
            // After a variable length the data ends at the separator; after a predefined one the
            // next element may follow at once, and a separator is tolerated.
            if (s[next] == QChar(fnc1)) {
                ++next;
                // A trailing separator is refused rather than read as an empty element.
                if (next == s.size()) {
                    r.refusal = u"a separator ends the symbol"_s;
                    return r;
                }
            }
        }
        out.append({ai, data});
        pos = next;
    }
    r.elements = out;
    return r;
}

bool isTradeMeasure(QStringView ai)
{
    // Only some of the measure prefixes count as trade measures.
    if (ai.size() != 4 || !allDigits(ai))
        return false;
    const int n = ai.left(3).toInt();
    return (n >= 310 && n <= 316) || (n >= 320 && n <= 329) || (n >= 350 && n <= 352) ||
           (n >= 356 && n <= 357) || (n >= 360 && n <= 369);
}

bool isMeasureOrCount(QStringView ai)
{
    if (ai == u"30" || ai == u"8001")
        return true;
    // Covers the 4-character measure AIs 31x to 36x, including those that are not trade measures,
    // plus AIs 30 and 8001.
    return ai.size() == 4 && ai[0] == u'3' && ai[1] >= u'1' && ai[1] <= u'6';
}

// The rules between the elements of a symbol or of a label.
QString checkAssociations(const QList<Element>& elements)
{
    // The same AI may appear more than once only with identical data.
    QHash<QString, QString> seen;
    for (const Element& e : elements) {
        const auto it = seen.constFind(e.ai);
        if (it != seen.cend() && *it != e.data)
            return label(e.ai) + u" appears twice with different data: " + *it + u", " + e.data;
        seen.insert(e.ai, e.data);
    }
    // An absent AI reads as empty, which is possible because the data of an element that parsed is
    // never empty.
    const QString gtin01 = seen.value(u"01"_s), gtin02 = seen.value(u"02"_s);
    if (!gtin01.isEmpty() && !gtin02.isEmpty())
        return u"(01) and (02) exclude each other"_s;
    const QString gtin = gtin01.isEmpty() ? gtin02 : gtin01;
    // An indicator digit 9 on the GTIN marks a variable measure, and it holds in both directions
    // below. A trade measure needs a variable GTIN, and a variable GTIN needs some measure or
    // count.
    const bool variable = gtin.startsWith(u'9');
    bool measured = false;
    for (const Element& e : elements) {
        if (isTradeMeasure(e.ai) && !variable) {
            if (gtin.isEmpty())
                return label(e.ai) + u" needs (01) or (02) beside it";
            return label(e.ai) + u" needs a variable measure GTIN (indicator digit 9), not " + gtin;
        }
        measured = measured || isMeasureOrCount(e.ai);
    }
    if (variable && !measured)
        return u"the variable measure GTIN " + gtin + u" needs a measure or a count beside it";
    return {};
}

} // namespace

// Returns the data of the first element with that AI, or an empty string when there is none.
QString Result::value(QStringView ai) const
{
    for (const Element& e : elements)
        if (e.ai == ai)
            return e.data;
    return {};
}

// Returns -1 for empty or non-digit input, and callers compare the result with a single digit.
int checkDigit(QStringView digits)
{
    if (digits.isEmpty() || !allDigits(digits))
        return -1;
    // Weights 3 and 1 alternate from the rightmost digit, which takes 3.
    int sum = 0;
    bool three = true;
    // For example, "12345" weighs 5·3, 4·1, 3·3, 2·1 and 1·3 for a sum of 33, so the digit is
    // (10−3)%10 = 7. The outer %10 turns a sum ending in 0 into 0, not 10.
    for (qsizetype i = digits.size() - 1; i >= 0; --i, three = !three)
        sum += (digits[i].unicode() - u'0') * (three ? 3 : 1);
    return (10 - sum % 10) % 10;
}

Result checkSymbol(QStringView scanned)
{
    // Association rules run only on a symbol that parsed, and a refusal from them also empties the
    // elements.
    Result r = parse(scanned);
    if (r.ok()) {
        r.refusal = checkAssociations(r.elements);
        if (!r.ok())
            r.elements.clear();
    }
    return r;
}

Result checkLabel(const QStringList& symbols)
{
    // A symbol alone may lack what another one of the label gives it: only its syntax is its own.
    Result all;
    if (symbols.isEmpty())
        all.refusal = u"no symbol"_s;
    // Stops at the first symbol that fails to parse and names it by its 1-based index.
    for (qsizetype i = 0; i < symbols.size() && all.ok(); ++i) {
        const Result one = parse(symbols[i]);
        if (one.ok())
            all.elements.append(one.elements);
        else
            all.refusal = u"symbol " + QString::number(i + 1) + u": " + one.refusal;
    }
    // Rules between elements run across all the symbols together, so one symbol may supply the
    // GTIN another symbol's measure needs.
    if (all.ok())
        all.refusal = checkAssociations(all.elements);
    if (!all.ok())
        all.elements.clear();
    return all;
}

// Each element becomes its AI in brackets followed by its data, with no separators; for example,
// "(10)ABC".
QString humanReadable(const QList<Element>& elements)
{
    QString out;
    for (const Element& e : elements)
        out += label(e.ai) + e.data;
    return out;
}

} // namespace zeran::gs1
