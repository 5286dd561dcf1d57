#pragma once
// The weighing station without its window: the state, the table of handlers and the concerns,
// declared in the order they depend on each other (each may call only those above it; calls
// upwards and sideways go through the table). The window owns one and renders its state after
// every handler and on alterado().

#include "production/contextoestacao.h"
#include "production/estacao/abertura.h"
#include "production/estacao/aquisicaopeso.h"
#include "production/estacao/avisos.h"
#include "production/estacao/cliques.h"
#include "production/estacao/confirmacaopesagem.h"
#include "production/estacao/dispositivosestacao.h"
#include "production/estacao/estado.h"
#include "production/estacao/mercadodestino.h"
#include "production/estacao/modosestacao.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/produtolote.h"
#include "production/estacao/totais.h"
#include "production/estacao/validacaoproduto.h"

#include <QObject>

namespace zeran {

class EstacaoPesagem : public QObject
{
    Q_OBJECT
public:
    explicit EstacaoPesagem(const ContextoEstacao& contexto, QObject* parent = nullptr);

    ContextoEstacao contexto;
    Estado estado;
    Cliques cliques;
    Avisos avisos{estado};
    Nucleo nucleo{contexto, estado, cliques, avisos};
    OrdemEstacao ordem{nucleo};
    Totais totais{nucleo};
    DispositivosEstacao dispositivos{nucleo};
    PesoTaras pesoTaras{nucleo};
    AquisicaoPeso aquisicao{nucleo, dispositivos, pesoTaras};
    ProdutoLote produtoLote{nucleo, ordem, totais, pesoTaras};
    MercadoDestino mercado{nucleo};
    ValidacaoProduto validacaoProduto{nucleo, produtoLote, mercado};
    ConfirmacaoPesagem confirmacao{nucleo, totais, aquisicao, validacaoProduto, mercado};
    ModosEstacao modos{nucleo, ordem, totais, dispositivos, pesoTaras, aquisicao, produtoLote};
    Abertura abertura{nucleo, ordem, totais, dispositivos, pesoTaras};

    // Every confirmation goes through here: one at a time (frames and keys arriving meanwhile
    // start none), and the messages held while it ran are read once it is over.
    void confirmar(bool peloPacote);

signals:
    // The state changed outside a forwarded handler (a device, a timer), or a message is about
    // to open over the station: render.
    void alterado();

private:
    void preencherCliques();
};

} // namespace zeran
