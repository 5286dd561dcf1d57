/*
 * Runs the gate for a confirmation and, when the gate lets it through, reports that confirming a
 * weighing is not yet available.
 */
#include "production/estacao/confirmacao.h"

#include <QCoreApplication>

namespace zeran {

void Confirmacao::B_ConfirmaClick(bool peloPacote)
{
    if (!m_aquisicao.portaoPrix(peloPacote))
        return;
    n.avisos.naoDisponivel(
        QCoreApplication::translate("zeran::Confirmacao", "A confirmação da pesagem"));
}

} // namespace zeran
