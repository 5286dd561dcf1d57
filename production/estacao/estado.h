#pragma once
// The weighing station's state: plain values grouped by concern, with the names the station's
// own handlers use, and what the window shows. The window owns one Estado and renders it after
// every handler; the concerns change it and never touch a widget.
//
// Texts the operator reads are kept as their source (marked for translation) or as data, never
// translated here: a language switch re-renders them. Ids are 64-bit.

#include "devices/rotinas.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace zeran {

// Context of the station's translatable texts. lupdate reads only literal contexts: mark them
// QT_TRANSLATE_NOOP("zeran::Tela", "…").
inline constexpr const char* ContextoTela = "zeran::Tela";

// ---------------------------------------------------------------- display
struct ItemLista
{
    QVariant chave;
    QString texto;
    friend bool operator==(const ItemLista&, const ItemLista&) = default;
};

// What one component shows. Only what some handler changes is ever read by the window for that
// component; the rest keeps its default.
struct Exibicao
{
    bool visivel = true;
    bool habilitado = true;
    bool somenteLeitura = false;
    bool marcado = false;
    // Data text, or with traduzir a source text of ContextoTela.
    QString texto;
    bool traduzir = false;
    bool temTexto = false;         // false: the window's own caption stands
    QVariant valor;                // a number edit's value, a combo's key, a radio group's index
    QList<ItemLista> itens;        // a combo's rows
    QList<int> itensDesabilitados; // a radio group's disabled items
    QColor corFonte;               // invalid: the style's
    QColor corFundo;               // invalid: the style's
    int esquerda = -1;             // -1: where the layout puts it
    double maximo = 0; // a spin box's or number edit's upper bound; 0: the control's own

    void mostrar(bool v) { visivel = v; }
    void habilitar(bool h) { habilitado = h; }
    void definirTexto(const QString& t)
    {
        texto = t;
        traduzir = false;
        temTexto = true;
    }
    // t is a source text marked with QT_TRANSLATE_NOOP("zeran::Tela", …).
    void definirFonte(const char* t)
    {
        texto = QString::fromUtf8(t);
        traduzir = true;
        temTexto = true;
    }
    // What the operator reads, in the active language.
    QString textoExibido() const
    {
        return traduzir ? QCoreApplication::translate(ContextoTela, texto.toUtf8().constData())
                        : texto;
    }
    friend bool operator==(const Exibicao&, const Exibicao&) = default;
};

// Every component whose looks a handler changes, by the name it has in the window.
// clang-format off
#define ZERAN_COMPONENTES_ESTACAO(X) \
    X(B_ConfLeitor) X(b_Impressora) X(btnRetornarMateriaPrima) X(B_CarregarGRF) \
    X(cmbOrdemProducao) X(txtOrdemProducao) X(lblTerminal) X(txtTerminal) \
    X(Edit3) X(Label13) X(SpeedButton1) X(Edit4) \
    X(Label16) X(SpeedButton12) X(Label24) X(cxRadioGroup1) \
    X(cmbBalanca) X(lblBalanca) X(Panel9) X(Label8) \
    X(Label19) X(Label22) X(lblAguardandoPesagem) X(Panel3) \
    X(pnlTaraGancheira) X(NumEdit1) X(cbGancheira) X(SpinGancheira) \
    X(edtTaraGancheira) X(chkBalancim) X(edtTaraBalancim) X(pnlRecipienteIndustrial) \
    X(cmbRecipienteIndustrial) X(edtVaras) X(GroupBox2) X(Edit1) \
    X(Edit2) X(pnlQtdManual) X(nEdtQtdManual) X(pnlDadosEspecie) \
    X(DBLookupComboBox1) X(DBLookupComboBox2) X(DBLookupComboBox3) X(B_Confirma) \
    X(b_Liga) X(CheckBox1) X(ChkPesagemManual) X(Panel_Etiqueta) \
    X(Edit6) X(CheckBox2) X(btnOp) X(Panel_Enderecamento) \
    X(DBLookupComboBox4) X(pnlMensagem) X(lblMensagem) X(Label28) \
    X(pnlTotalOP) X(pnlTotalProduto) X(pnlTotalDIA) X(SpeedButton10) \
    X(SpeedButton9) X(SpeedButton8) X(SpeedButton7) X(SpeedButton6) \
    X(SpeedButton5) X(SpeedButton4) X(SpeedButton2) X(SpeedButton11) \
    X(btnEstornarEtiquetas) X(SpeedButton13) X(pnlParar) X(b_parar) \
    X(lblTaraGancho) X(Label25) X(lblTaraCarrinho) X(lblTaraVara) \
    X(lblTaraTotalRecipiente) X(lblSemComunicacao)
// clang-format on

struct Tela
{
#define ZERAN_DECLARA(nome) Exibicao nome;
    ZERAN_COMPONENTES_ESTACAO(ZERAN_DECLARA)
#undef ZERAN_DECLARA

    // The component to take the focus once the window has rendered ("" none). The window gives
    // it only when the component can take it.
    QString foco;
    void focar(const char* nome)
    {
        foco = QString::fromLatin1(nome);
    }

    // Title of the grid's ninth column (a source text of ContextoTela).
    QString tituloEtiquetaGrid = QStringLiteral("Etiqueta Rastreabilidade");

    // Calls f(name, field) for every component.
    template <typename F> void paraCada(F&& f)
    {
#define ZERAN_VISITA(nome) f(QStringLiteral(#nome), nome);
        ZERAN_COMPONENTES_ESTACAO(ZERAN_VISITA)
#undef ZERAN_VISITA
    }
};

// ---------------------------------------------------------------- entry modes
// cxRadioGroup1's indexes; the value each stores in FORMA_ENTRADA is B, M, L, A.
enum FormaEntrada
{
    feBalanca = 0,
    feManual = 1,
    feLeitor = 2,
    feLeitorBalanca = 3
};
QChar valorFormaEntrada(int indice); // 'B' for an index out of range
bool modoLeitor(int indice);         // reader or reader-and-scale

// ---------------------------------------------------------------- state by concern
// The order, the settings read at the opening, the user's rights and the session's facts.
struct EstadoOrdem
{
    QList<QSqlRecord> Q_OrdemProducao; // started orders of the line and day
    int atual = -1;                    // Q_OrdemProducao's current row

    int versaoControleEstoque = 1;
    int utiliza_rendimento = 0;
    int exigeMateriaPrimaOP = 0;
    QVariant utiliza_controle_producao = 0;
    bool ProcessoEtiqueta = false;
    bool habilitadoUE = false;
    int v_apuracao_quantidade_expedida = 0;
    QString v_tipo_classificacao = QStringLiteral("CSO");

    QSqlRecord Q_Parametros;
    QSqlRecord Q_ParametrosVendas;
    QSqlRecord Q_ParametroNumeroEtiqueta;
    QSqlRecord Q_ParametroConfigZeran;
    QSqlRecord Q_Funcionario; // empty when the user has no employee row: no right at all

    QSqlRecord Q_VerificaDestino; // the order's destination-market demands (one row)
    double FpLayout = 0;
    double numero_carcaca = 1;
    bool AtualizouOrdem = false;
    QString nomeTerminal;
    QString Usuario_conectado;
    QString PastaTemp;
    QString arquivo_balanca;
    QString portaImpressora = QStringLiteral("PRN");
    double id_tabela_pcp_tendal = 0;

    bool valida() const { return atual >= 0 && atual < Q_OrdemProducao.size(); }
    QSqlRecord ordem() const { return valida() ? Q_OrdemProducao[atual] : QSqlRecord(); }
    QVariant campo(const char* nome) const;
    qlonglong idOrdem() const { return campo("id_ordem_producao").toLongLong(); }
    qlonglong idTabelaPcp() const { return campo("id_tabela_pcp").toLongLong(); }
    // A right of Q_Funcionario: true only when the column holds 1.
    bool direito(const char* coluna) const;
};

// The look-ups, the grid and the totals, as the queries last read them.
struct EstadoConsultas
{
    QList<ItemLista> Q_Especie;
    QList<ItemLista> Q_SiglaTipificacao;
    QList<ItemLista> Q_QualidadeCarcaca;
    QList<ItemLista> Q_Enderecamento;
    QList<QSqlRecord> Q_Principal; // the order's weighings, newest number first
    quint64 versaoPrincipal = 0;   // bumped whenever Q_Principal is read again
    int atualPrincipal = 0;        // the grid's current row (index into Q_Principal)
    QSqlRecord Q_Total;            // one row; empty before the first read
    quint64 versaoTotal = 0;
    QList<QSqlRecord> Q_Grf;             // graphic packages of the layouts in the session's key 33
    bool totalQuantidadesProduto = true; // the product panel's quantity columns
    QString unidadeProduto = QStringLiteral("KG");
    QList<QSqlRecord> Q_RecipienteIndustrial; // codigo, descricao, peso, id_recipiente_industrial
};

// Product and lot (Edit3, Edit4).
struct EstadoProduto
{
    double codigoProdutoOld = 0;
    QString vFormaMovimentacao;
    double PesoMedioProduto = 0;
    double PesoMinimo = 0;
    double PesoMinimoBalanca = 0;
    double tara_carretilha_produto = 0;
    double tara_gancheira_produto = 0;
    qlonglong id_parametro_lote = 0;
};

// Entry mode and the open or closed weighing.
struct EstadoModo
{
    int indexFormaEntradaAntigo = -1;
    bool verifica_forma_entrada = false;
    bool Pesando = false;
    bool Nova_Pesagem = false;
    bool PermiteGravar = false;
    // A key closed the weighing on screen (caption and switch) and left Pesando (true) as it was:
    // readings are handled as a closed weighing's until the weighing is opened again. F1's
    // opening clears it; so must every flow that opens the weighing by setting Pesando itself.
    bool fechadaPorTecla = false;
    // The lot is closed or the order was not started by production control: every input stays
    // disabled (B_Sair aside) until the station is closed and opened again.
    bool bloqueada = false;
    // The read-labels dialog of the carcass quarters is open (the hook cannot change meanwhile).
    bool lendoEtiquetasQuarteio = false;
    bool confirmando = false; // a confirmation runs: frames are held, no second one starts
};

// Weight and tares.
struct EstadoPeso
{
    double Peso_Gravar = 0;
    double vtaraVara = 0;
    double vTaraTotalVara = 0;
    double vTaraTotalRecipiente = 0;
    double vTaraBalancim = 0;
    double vTaraCarretilha = 0;
    double nPeso1 = 0;
    double nPeso2 = 0;
    double nPeso3 = 0;
    int contador = 0;
    bool tara_fixa = false;
    bool v_validar_nova_pesagem = false;
    bool alterandoGancheira = false;
    QString Linha;
    // What the weight panel shows, as numbers: no handler reads a weight back from a label.
    double bruto = 0;            // Label8
    double taraExibida = 0;      // the tare Label19 shows (without its minus sign)
    bool semComunicacao = false; // the scale's socket or port was lost
    bool pedidoPrix = false;     // a weight was asked of a polled scale, not yet answered
    // The load on the scale was confirmed automatically: not again until it is taken off.
    bool automaticaIniciada = false;
    // The reading Peso_Gravar was taken from (a serial number and its arrival on the monotonic
    // clock), and the reading the last recording wrote: a weight is recorded only from a reading
    // newer than that one, and recent.
    quint64 leituraPeso = 0;
    qint64 chegadaLeituraPeso = 0;
    quint64 leituraGravada = 0;
};

// The box a label named (Q_LoteEntrada's row), with what the market checks read of it. All empty
// (id_lote_entrada 0) when no box was read or the box is no longer in stock.
struct CaixaLida
{
    qlonglong id_lote_entrada = 0;
    QString numero_caixa;
    qlonglong id_item_tabela_pcp = 0;
    qlonglong id_item_recepcao_produto = 0;
    QVariant id_quarteio; // null: the box has no quartering row
    QDateTime data_abate;
    QSqlRecord linha; // the whole row (a composite box's stock values)
    bool temLinha() const { return id_lote_entrada != 0; }
};

// One label read for the pieces of a hook (the hook-label dialog's rows, ID_ETIQUETA 1…n).
struct EtiquetaGancheira
{
    int ID_ETIQUETA = 0;
    qlonglong ID_REGISTRO_ABATE = 0;
    int BANDA = 0;
    QString CODBAR_ETIQUETA;
    qlonglong SEQUENCIAL_PRODUTO = 0;
    qlonglong ID_ORDEM_PRODUCAO = 0;
    QVariant ID_QUALIDADE;
    QVariant ID_TIPIFICACAO;
    QVariant ID_ESPECIE;
    qlonglong ID_CARCACA_PESAGEM = 0;
    QVariant ID_ENDERECO_ALMOXARIFADO;
};

// A refusal met inside a hook or pallet batch: the batch shows it once its transaction is over.
struct MensagemAdiada
{
    enum Tipo
    {
        linha,
        painel,
    } tipo = linha;
    QString texto;
    int fonte = 20;
};

// Label reading, lots and boxes.
struct EstadoLeitura
{
    QString CodBarra;
    QString vUltimoCodigoBarraConfirmado;
    bool erroUSB = false;
    bool leitor_usb = false;
    bool lendo_gancheira = false;
    bool erroEtqGancheira = false;
    bool lendo_pallet = false;
    bool vLendoPallet = false;
    bool vLendoPalletTendal = false;
    bool vLendoPalletAgrupadoPorLote = false;
    bool vPesandoPalletTendal = false;
    bool ValidandoPallet = false;
    bool LeuEtiquetaRastreabilidade = false;
    bool LeuProdutoCompostoBalanca = false;
    QString TempSQL;
    int tipo_peca = 0;
    qlonglong id_lote_entrada = 0;
    qlonglong id_item_recepcao_produto = 0;
    qlonglong id_carcaca_pesagem = 0;
    qlonglong id_registro_abate = 0;
    qlonglong id_endereco_almoxarifado = 0;
    double banda = 0;
    double sobraProducao = 0;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;

    // Q_LoteEntrada: the box number it was opened for ("" closed) and the row it found.
    QString numeroCaixaLida;
    CaixaLida Q_LoteEntrada;
    // The carcass's slaughter record as the market checks left it: nullopt when it was never
    // looked up, an empty record when it was and there is no row.
    std::optional<QSqlRecord> Q_RegistroAbate;
    QString v_mensagens_motivos; // the disqualification motives of the last market refusal
    // The hook's labels while the hook-label dialog is open (lendoEtiquetasQuarteio).
    QList<EtiquetaGancheira> qEtq;
    // Refusals a confirmation met inside a batch, for the batch to show after its rollback.
    QList<MensagemAdiada> mensagensLote;
};

// The scales of this terminal and the parameters of the chosen one.
struct EstadoBalancas
{
    QList<QSqlRecord> qryBalanca; // default item first
    int atual = -1;               // cmbBalanca's row
    TParametrizacaoPeriferico parametroPeriferico;
    QSqlRecord balanca() const
    {
        return atual >= 0 && atual < qryBalanca.size() ? qryBalanca[atual] : QSqlRecord();
    }
    bool prix() const { return parametroPeriferico.protocoloBalancaPrix == 1; }
};

struct Estado
{
    EstadoOrdem ordem;
    EstadoConsultas consultas;
    EstadoProduto produto;
    EstadoModo modo;
    EstadoPeso peso;
    EstadoLeitura leitura;
    EstadoBalancas balancas;
    Tela tela;

    bool v_erro = false;
    bool Cancelou = false;
    QString Mensagem; // what the weighing messages dialog logs; at most 250 characters
    void setMensagem(const QString& texto) { Mensagem = texto.left(250); }

    // cxRadioGroup1's index (FormaEntrada).
    int formaEntrada() const { return tela.cxRadioGroup1.valor.toInt(); }
    void setFormaEntrada(int indice) { tela.cxRadioGroup1.valor = indice; }
};

} // namespace zeran
