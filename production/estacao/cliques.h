#pragma once
// The station's handlers as one table of callbacks. A concern calls the concerns declared before
// it directly; where a handler runs another concern's handler sideways or upwards ("clicks"
// SpeedButton10, runs Edit3Exit again), it calls the entry here, which the station fills with the
// same handler the window forwards to. Calls are synchronous. A concern test fills only the
// entries it needs, usually with recorders; an empty entry does nothing.

#include <functional>

namespace zeran {

struct Cliques
{
    using Acao = std::function<void()>;

    Acao B_ConfirmaClick;
    Acao SpeedButton10Click;
    Acao SpeedButton4Click;
    Acao Edit3Exit;
    Acao Edit4Exit;
    Acao cxRadioGroup1Click;
    Acao cmbBalancaClick;
    Acao cbGancheiraClick;
    Acao chkBalancimClick;
    Acao habilitaPaineisTara;
    Acao carregarUltimoRecipiente;
    Acao setTaraRecipiente;
    // The hand-over of the order's planning table to the production stop control.
    std::function<void(qlonglong idTabelaPcp)> setIdTabelaPCP;

    static void chamar(const Acao& acao)
    {
        if (acao)
            acao();
    }
};

} // namespace zeran
