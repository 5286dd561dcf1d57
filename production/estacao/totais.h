#pragma once
// AtualizaGrids: the opening, the tail of Edit3Exit, the order change and every weighing.
// AtualizaNumeroCarcaca, LimpaDados, TestaNumeracaoPecas: the opening and every weighing.
// Timer1Timer: Timer1.

#include "production/estacao/nucleo.h"

#include <QLoggingCategory>

namespace zeran {

Q_DECLARE_LOGGING_CATEGORY(lcTotais)

namespace totais::sql {

// The weighings of an order (ID_ORDEM_PRODUCAO) at a production place (ID_LOCAL_PRODUCAO, 0 any
// place; a weighing without a place counts for every place), newest number first. Columns, in
// this order:
//   descricao_produto   the weighed product's description     grid "Produto"
//   especie             species description                   grid "Espécie"
//   numero              the weighing's number                 grid "Número", format "0000"
//   peso                net weight, kg                        grid "Peso", "##,###,##0.000"
//   tipificacao         typification's abbreviation           grid "Tipificação"
//   qualidade           carcass quality description           grid "Qualidade"
//   lote                lot number                            grid "Lote"
//   entrada             "Balança", "Manual", "Leitor" or "Leitor/Bal"   grid "Entrada"
//   etiqueta_rastreabilidade                                  grid's ninth column
// then, not shown by the grid: data_movimento, recipiente (the industrial recipient's
// description), peso_recipiente, qtde_vara, tara_total_vara, tara_carretilha, tara_gancheira,
// tara_balancim, tara_carretilha_produto, tara_gancheira_produto, id_pesagem_desossa,
// sequencial_produto, codigo_produto, id_lote_entrada.
extern const char* const Q_Principal;

// One row of totals for three panels: "O.P." (every order of the planning table ID_TABELA_PCP),
// "Produto" (the orders of that table whose raw material is the product) and "Dia" (the
// company's orders of DATA_PRODUCAO whose planning table has the origin TIPO_LINHA and whose raw
// material is the product). The product is CODIGO_PRODUTO; on a line that admits substitute raw
// materials, a substitute of the order's product (CODIGO_PRODUTO_PRINCIPAL) counts toward that
// product instead. Columns (suffix op, produto, dia per panel):
//   qtde_registrada_*   weighings registered (count)       format "0000"
//   peso_registrado_*   their weight, kg                   format "##,###,##0.00"
//   qtde_produzir_*     pieces to produce
//   peso_produzir_*     kilograms to produce
//   qtde_restante_*     qtde_produzir − qtde_registrada
//   peso_restante_op, restantes (the product's), peso_restante_dia: peso_produzir − peso_registrado
// and for an industrialised origin's product panel:
//   unidade_registrada_produto    the product's own unit (KG when it has none)
//   registrado_unidade_produto    registered, in that unit (kg, or pieces for any other unit)
//   restante_unidade_produto      remaining, in that unit
//   codigo_produto_total          the product the product and day panels count
// Registered figures are always numbers. To produce, an order in KG weighs its quantity and
// counts quantity ÷ PESO_BRUTO rounded up; an order in another unit counts its quantity and
// weighs it × PESO_BRUTO. A figure that needs a product without PESO_BRUTO (null or 0), or an
// order without a quantity, is NULL, and so is every total and remainder built on it.
// The product's remaining count is qtde_restante_produto (QTDE_RESTANTE_PRODUTO).
extern const char* const Q_Total;

// MAX(NUMERO) of an order's weighings (ID_ORDEM_PRODUCAO); NULL when it has none.
extern const char* const Q_NumeroPesagem;

// Puts an order in production (SITUACAO 'P') only while its stored situation is still the one
// the station read (SITUACAO_LIDA), so an order closed elsewhere meanwhile stays closed.
extern const char* const AtualizaSituacaoOrdem;

} // namespace totais::sql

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
    // numero_carcaca: the number the order's next weighing gets.
    void AtualizaNumeroCarcaca();
    // After a weighing: the weight display, Edit1 (valor: numero_carcaca), Edit2 (valor: 0.0)
    // and nEdtQtdManual (valor: 1) unless stock-control version 1, and the species,
    // typification and quality look-ups (valor: their first row's key) back to their start.
    void LimpaDados();
    void TestaNumeracaoPecas();
    // The closing of a weighing: LimpaDados then TestaNumeracaoPecas, the grid read once.
    void fechamentoPesagem();
    void Timer1Timer();

private:
    void limparDados(bool lerPrincipal);
    void lerTotal();
    void ajustarPaineis();
    void liberarConsultas();
    bool restamPecas() const;
    Nucleo& n;
};

} // namespace zeran
