#pragma once
// AtualizaGrids: the opening, the tail of Edit3Exit, the order change and every weighing.
// AtualizaNumeroCarcaca, LimpaDados, TestaNumeracaoPecas: the opening and every weighing.
// Timer1Timer: Timer1.

#include "production/estacao/nucleo.h"

namespace zeran {

class Totais
{
public:
    explicit Totais(Nucleo& nucleo)
        : n(nucleo)
    {}
    Totais(const Totais&) = delete;
    Totais& operator=(const Totais&) = delete;

    // Q_Total and Q_Principal again, the total panels, txtOrdemProducao; hands the order's
    // planning table to the production stop control.
    void AtualizaGrids();
    // Q_Principal of the current order and the list's place; SpeedButton11 follows its rows.
    void abrirPrincipal();
    void AtualizaNumeroCarcaca();
    void LimpaDados();
    void TestaNumeracaoPecas();
    void Timer1Timer();

private:
    Nucleo& n;
};

} // namespace zeran
