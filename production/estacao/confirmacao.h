#pragma once
// The weighing confirmation (B_ConfirmaClick): F5, B_Confirma, the automatic confirmation, a
// manual weight left, and the polled scale's answer. Recording comes with a later version: for
// now the confirmation runs the polled scale's gate and says it is not available; it never claims
// a weighing was recorded.

#include "production/estacao/aquisicaopeso.h"
#include "production/estacao/nucleo.h"

namespace zeran {

class Confirmacao
{
public:
    Confirmacao(Nucleo& nucleo, AquisicaoPeso& aquisicao)
        : n(nucleo)
        , m_aquisicao(aquisicao)
    {}
    Confirmacao(const Confirmacao&) = delete;
    Confirmacao& operator=(const Confirmacao&) = delete;

    // peloPacote: the polled scale's framer is the sender.
    void B_ConfirmaClick(bool peloPacote);

private:
    Nucleo& n;
    AquisicaoPeso& m_aquisicao;
};

} // namespace zeran
