#pragma once
// The station's rules that need no database and no window.

#include <QVariant>

namespace zeran {

// The entry mode a station opens in, from the line's default entry form and whether the list's
// order has a slaughter date; any other value keeps scale mode.
int formaEntradaInicial(const QVariant& formaEntradaPadrao, bool temDataAbate);

// A lot number the list gives: not null, not empty and not "0".
bool lotePresente(const QVariant& numeroLote);

// A product code typed: not empty and not "0".
bool codigoPresente(const QString& codigo);

// Weights as the station prints them ("0.000").
QString formatoPeso(double valor);

} // namespace zeran
