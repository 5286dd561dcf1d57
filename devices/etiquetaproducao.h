#pragma once
// The label job of the box label generator: a value record the caller fills and the generator
// copies. It is not the station's reading record of the same name (production/estacao), hence a
// namespace of its own. The caller's controls and views are not part of it: what the generator
// reports goes through its context.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zeran::etiquetaproducao {

// One slaughter lot of the box and its pieces.
struct TLoteAbate
{
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// A new layout's additional parameter: bound as a string under its name.
struct ParametroAdicional
{
    QString parametro;
    QString valor;
};

struct TEtiqueta
{
    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    bool validaIdiomaProduto = false;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    QList<TLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    QString rastreabilidade;
    // The rows of the job's additional-parameter query, read by whoever fills the job.
    QList<ParametroAdicional> parametrosAdicionais;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};

} // namespace zeran::etiquetaproducao
