#include "production/estacao/totais.h"

namespace zeran {

void Totais::AtualizaGrids() {}
void Totais::abrirPrincipal() {}
void Totais::AtualizaNumeroCarcaca() {}
void Totais::LimpaDados() {}
void Totais::TestaNumeracaoPecas() {}
void Totais::Timer1Timer()
{
    n.estado.tela.Label28.visivel = false;
}

} // namespace zeran
