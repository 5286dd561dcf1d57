#pragma once
// A GS1 element-string checker for tests and the printer simulator's index, never linked into the
// library: it judges what a scanner delivers from a GS1-128 symbol, so that a label's barcodes
// are known to read back as the fields the label meant.
//
// Input: the element string of one symbol as a scanner transmits it. An optional symbology
// identifier "]C1", an optional FNC1 in first position, and FNC1 as the group separator (GS,
// 0x1D) between elements. Parentheses are not part of it.
//
// It checks:
//   - every AI against a table of the AIs a meat plant's labels use (an unknown AI is refused);
//   - the data's length and character set, the mod-10 check digit of (00), (01), (02), (402) and
//     (410)-(417), the dates (YYMMDD; day 00 stands for the month's end) and the decimal
//     indicator of the measures;
//   - the separators: an element of an AI outside the predefined-length table (decided by its
//     first two digits, whatever the AI's own length) must be followed by FNC1 unless it ends the
//     symbol; no empty element, no separator at the end;
//   - at most 48 characters per symbol, the separators included, the leading FNC1 not;
//   - the associations: a trade measure ((310n)-(316n), (320n)-(329n), (350n)-(352n),
//     (356n)-(357n), (360n)-(369n)) only with (01) or (02) whose GTIN has the indicator digit 9
//     (variable measure); such a GTIN only with a measure or a count ((30), (31nn)-(36nn),
//     (8001)); (01) and (02) not together; an AI given twice only with the same data.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace zeran::gs1 {

// What a scanner sends for FNC1 between elements (ASCII group separator).
inline constexpr char16_t fnc1 = 0x1D;

struct Element
{
    QString ai;   // "01", "3103", "10"
    QString data; // without the AI and without separators
    bool operator==(const Element&) const = default;
};

struct Result
{
    QList<Element> elements; // in the order read; empty on a refusal
    QString refusal;         // why the input is not a valid element string; empty when valid

    bool ok() const { return refusal.isEmpty(); }
    // The data of ai, or a null string when the symbol lacks it.
    QString value(QStringView ai) const;
};

// One symbol.
Result checkSymbol(QStringView scanned);

// The symbols of one label together: each is checked alone (syntax, length, associations within
// it), then the associations across them; the elements come back in symbol order.
Result checkLabel(const QStringList& symbols);

// The GS1 mod-10 check digit of digits (the number without its check digit); -1 when digits is
// empty or holds anything but digits.
int checkDigit(QStringView digits);

// The element string in the human-readable form, "(01)99520001010012(3103)012500".
QString humanReadable(const QList<Element>& elements);

} // namespace zeran::gs1
