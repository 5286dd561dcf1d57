#pragma once
// Statements of the label reading flows, shared by the concerns that look a label's box up again.

namespace zeran::leituraetiqueta::sql {

// The box of a box number for the company of the list's line: only boxes still in stock (not
// cancelled, not shipped, not tied to an order lot), the newest first.
extern const char* const Q_LoteEntrada;

} // namespace zeran::leituraetiqueta::sql
