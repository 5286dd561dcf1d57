#pragma once
// The order's destination-market demands. Read at the opening for the label layout; the market
// validation of each piece reads the same row.

#include <QSqlDatabase>
#include <QSqlRecord>

namespace zeran {

namespace mercadodestino::sql {
extern const char* const Q_VerificaDestino;
} // namespace mercadodestino::sql

// The one aggregated row of Q_VerificaDestino for the order.
QSqlRecord lerVerificaDestino(const QSqlDatabase& db, qlonglong idOrdemProducao);

} // namespace zeran
