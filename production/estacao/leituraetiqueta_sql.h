#pragma once
// Statements of the label reading flows, shared by the concerns that look a label's box up again.

namespace zeran::leituraetiqueta::sql {

// The box of a box number for the company of the list's line: only boxes still in stock (not
// cancelled, not shipped, not tied to an order lot), the newest first.
extern const char* const Q_LoteEntrada;

// Whether a box of the number holds a carcass quarter (a quartering row with its slaughter
// record), in any company and whatever became of the box.
extern const char* const CaixaQuarteada;

} // namespace zeran::leituraetiqueta::sql
