#pragma once
// Reads back what a Zebra-type printer prints from ZPL: each field's text as it appears on the
// label, for tests and the printer simulator's index. Never part of the library.
//
// Text fields come back with their own ^FH escapes decoded and the label's ^CI applied (27
// windows-1252, 28 UTF-8, anything else Latin-1). Barcode fields come back with their command and
// their own ^FH decoded; in ^BC the invocation codes are decoded (>< as ^, >0 as >, >= as ~, >8
// as FNC1), the start codes and subset shifts dropped, and in mode D the parentheses and spaces
// are stripped and a leading FNC1 added, as the printer encodes it. No separator the ZPL lacks is
// ever inserted. Prefixes and the delimiter follow ^CC/~CC, ^CT/~CT and ^CD/~CD.

#include <QByteArray>
#include <QList>
#include <QString>

namespace zeran::zplsim {

// FNC1 in a barcode's text (the group separator a reader delivers for it).
inline constexpr char16_t FNC1 = 0x1D;

struct CampoZpl
{
    int etiqueta = 0; // the label's number in the input, from 0 (each ^XA starts one)
    QString comando;  // empty for a text field, else the barcode command: "BC", "BQ", "B3"…
    QString modo;     // ^BC's mode (N, U, A or D); empty for other fields
    QString texto;

    friend bool operator==(const CampoZpl&, const CampoZpl&) = default;
};

QList<CampoZpl> lerCamposZpl(const QByteArray& zpl);

// The texts only, in order: what a test usually compares.
QStringList textosZpl(const QByteArray& zpl);

} // namespace zeran::zplsim
