#include "production/estacao/dispositivosestacao.h"

namespace zeran {

namespace dispositivos::sql {
const char* const qryBalanca = "";
const char* const criarListaBalancas = "";
} // namespace dispositivos::sql

DispositivosEstacao::DispositivosEstacao(Nucleo& nucleo, QObject* parent)
    : QObject(parent)
    , n(nucleo)
{}

DispositivosEstacao::~DispositivosEstacao()
{
    fecharTudo();
}

void DispositivosEstacao::abrirQryBalanca() {}
void DispositivosEstacao::ajustarComboBalanca() {}
void DispositivosEstacao::carregarParametrizacao() {}
void DispositivosEstacao::abrirLeitorSerial() {}
void DispositivosEstacao::criarListaBalancas() {}
void DispositivosEstacao::cmbBalancaClick() {}
void DispositivosEstacao::conectarBalanca() {}
void DispositivosEstacao::configurarBalancaGenerica() {}
void DispositivosEstacao::fecharLeitor() {}
void DispositivosEstacao::fecharTudo() {}

QObject* DispositivosEstacao::balancaDaLista(int indice) const
{
    return indice >= 0 && indice < quantidadeBalancas() ? FListaDeBalanca[indice].data() : nullptr;
}

} // namespace zeran
