#pragma once
// Edit3Exit: Edit3 losing the focus, the product search, the mode change, the label flows and the
// label reversal. Edit4Exit: Edit4 losing the focus and the lot search. SpeedButton1Click:
// SpeedButton1, Ctrl+F3, F3 in Edit3. SpeedButton12Click: SpeedButton12, F3 in Edit4.

#include "production/estacao/nucleo.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/totais.h"

#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

namespace zeran {

namespace produto {
// What Edit3 and Edit4 keep of a typed or read code (trimmed first); the window limits the
// edits to the same lengths.
inline constexpr int tamanhoCodigo = 20;
inline constexpr int tamanhoLote = 20;
} // namespace produto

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
    // Edit3 and Edit4 as the statements take them: trimmed and cut to the column's length.
    QString codigoProduto();
    QString numeroLote();

    // The steps of Edit3Exit for a code given; false when the product was refused.
    bool aplicarCodigo(const QString& codigo);
    void loteDaLista(const QString& codigo);
    // Stock-control version 2: the order of the table whose raw material is the code becomes
    // the station's order. False (refused) when that order is no longer started.
    bool posicionarOrdemDoProduto(const QString& codigo);
    // The product among those the order admits (empty when it is not one of them), and whether
    // the order admits any at all.
    QSqlRecord lerProduto(const QString& codigo, bool& haAdmitidos);
    bool semProdutoAdmitido();
    void aplicarProduto(const QSqlRecord& registro);
    void tarasDoProduto(const QSqlRecord& registro);
    void recusarProduto(const QString& texto);
    void exibirLabelOp();
    void concluirEdit3Exit();

    Nucleo& n;
    OrdemEstacao& m_ordem;
    Totais& m_totais;
    PesoTaras& m_pesoTaras;
};

} // namespace zeran
