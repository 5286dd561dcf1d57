#pragma once
// The library's small tuning settings: one file a setting in the per-user configuration folder
// (configFile), holding one value on its first line. A missing file means the default; a value
// that cannot be read is logged and means the default as well.

#include <QString>

namespace zeran {

qint64 lerAjusteNumero(const QString& nome, qint64 padrao, qint64 minimo = 1);
// The first line, trimmed; empty when the file is missing.
QString lerAjusteTexto(const QString& nome);

} // namespace zeran
