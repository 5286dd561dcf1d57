/*
 * Registers the operator-activity event type on first call, then returns it.
 */
#include "production/atividadeoperador.h"

namespace zeran {

QEvent::Type eventoAtividadeOperador()
{
    static const QEvent::Type tipo = QEvent::Type(QEvent::registerEventType());
    return tipo;
}

} // namespace zeran
