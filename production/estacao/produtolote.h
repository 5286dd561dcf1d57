#pragma once
// Edit3Exit: Edit3 losing the focus, the product search, the mode change, the label flows and the
// label reversal. Edit4Exit: Edit4 losing the focus and the lot search. SpeedButton1Click:
// SpeedButton1, Ctrl+F3, F3 in Edit3. SpeedButton12Click: SpeedButton12, F3 in Edit4.

#include "production/estacao/nucleo.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/totais.h"

#include <QString>
#include <QVariantMap>

namespace zeran {

// The product statement with the values its blocks bind.
struct SqlProduto
{
    QString texto;
    QVariantMap valores;
};

class ProdutoLote
{
public:
    ProdutoLote(Nucleo& nucleo, OrdemEstacao& ordem, Totais& totais, PesoTaras& pesoTaras)
        : n(nucleo)
        , m_ordem(ordem)
        , m_totais(totais)
        , m_pesoTaras(pesoTaras)
    {}
    ProdutoLote(const ProdutoLote&) = delete;
    ProdutoLote& operator=(const ProdutoLote&) = delete;

    void Edit3Exit();
    SqlProduto sqlBuscaProduto(bool FiltroPesquisa) const;
    void SpeedButton1Click();
    void Edit4Exit();
    void SpeedButton12Click();
    void ajustarFormaEntradaProduto();
    bool produtoSobra();

private:
    Nucleo& n;
    OrdemEstacao& m_ordem;
    Totais& m_totais;
    PesoTaras& m_pesoTaras;
};

} // namespace zeran
