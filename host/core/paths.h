#pragma once
// Where the library keeps its small settings files: a per-user configuration folder, never the
// process's working folder (the host's) nor the shared temporary folder.

#include <QString>

namespace zeran {

// $XDG_CONFIG_HOME/zeran-producao (created on first use).
QString configDir();
QString configFile(const QString& name);

} // namespace zeran
