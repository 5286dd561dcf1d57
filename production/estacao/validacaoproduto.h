#pragma once
// The product checks made before anything of a confirmation: a product the order's physical
// reception did not bring, a product outside the order's family, and a box whose slaughter date
// is not the order's raw material's. Each shows its own message and answers false; the
// confirmation then ends without writing.

#include "production/estacao/mercadodestino.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/produtolote.h"

#include <QString>

namespace zeran {

namespace validacaoproduto::sql {
// The receptions of the order lines of the order and table (ordem_producao.id_recepcao_produto).
extern const char* const Q_RecepcaoOrdem;
// The product, as a material or as a product, in one of the receptions of IN-list key 3.
extern const char* const Q_ProdutoRecepcao;
// The product with its material in FAMILIA_MATERIA_PRIMA of the family.
extern const char* const Q_ProdutoFamilia;
} // namespace validacaoproduto::sql

class ValidacaoProduto
{
public:
    ValidacaoProduto(Nucleo& nucleo, ProdutoLote& produtoLote, MercadoDestino& mercado)
        : n(nucleo)
        , m_produtoLote(produtoLote)
        , m_mercado(mercado)
    {}
    ValidacaoProduto(const ValidacaoProduto&) = delete;
    ValidacaoProduto& operator=(const ValidacaoProduto&) = delete;

    bool validarProdutoRecepcao(const QString& codigoProduto, qlonglong idOrdemProducao,
                                qlonglong idTabelaPcp);
    bool validarProdutoFamilia(const QString& codigoProduto);
    bool validarDataAbateLote();
    // True when no box of the number holds a carcass quarter. The label flows ask it too.
    bool caixaNaoQuarteada(const QString& numeroCaixa);

private:
    Nucleo& n;
    ProdutoLote& m_produtoLote;
    MercadoDestino& m_mercado;
};

} // namespace zeran
