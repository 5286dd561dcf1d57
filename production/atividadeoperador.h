#pragma once
// The operator's activity, posted by the weighing station to its window while the production stop
// panel shows: the stop control counts it as the line working.

#include <QEvent>

namespace zeran {

// The event type, registered once per process.
QEvent::Type eventoAtividadeOperador();

} // namespace zeran
