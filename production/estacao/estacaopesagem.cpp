#include "production/estacao/estacaopesagem.h"

namespace zeran {

EstacaoPesagem::EstacaoPesagem(const ContextoEstacao& c, QObject* parent)
    : QObject(parent)
    , contexto(c)
{
    avisos.antesDeMostrar = [this] { emit alterado(); };
    // What the devices bring is shown as it arrives.
    connect(&dispositivos, &DispositivosEstacao::pacoteBalanca, this, &EstacaoPesagem::alterado);
    connect(&dispositivos, &DispositivosEstacao::mensagemSocket, this, &EstacaoPesagem::alterado);
    connect(&dispositivos, &DispositivosEstacao::codigoLeitor, this, &EstacaoPesagem::alterado);
    preencherCliques();
}

void EstacaoPesagem::preencherCliques()
{
    cliques.Edit3Exit = [this] { produtoLote.Edit3Exit(); };
    cliques.Edit4Exit = [this] { produtoLote.Edit4Exit(); };
    cliques.cmbBalancaClick = [this] { dispositivos.cmbBalancaClick(); };
}

} // namespace zeran
