/*
 * Opens the weighing station's form. Fixed SQL texts read the configuration, the employee's
 * rights, the company parameters and the lookup lists, and the Abertura methods copy them into the
 * shared Estado and set up its screen model. FormCreate sets the first visibility and the scale
 * entry mode. FormShow then runs the opening in a fixed order: it positions on the list's order,
 * reads settings and rights, opens devices, reads parameters, picks the entry mode, loads tares
 * and fills the lists. It ends with ultimosPassos, which registers label layouts under a session
 * key to read graphic packages. FormClose closes the reader, and FormDestroy closes every device.
 */
#include "production/estacao/abertura.h"

#include "devices/inifile.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/dbhelpers.h"
#include "production/estacao/mercadodestino.h"
#include "production/estacao/regras.h"

#include <QDir>

namespace zeran {

namespace abertura::sql {
// One row is expected; coalesce turns a null yield flag into 0.
const char* const Configuracao = R"(SELECT versao_controle_estoque,
       coalesce(utiliza_rendimento, 0) AS utiliza_rendimento,
       imprimir_etq_quarteio, arquivo_balanca_desossa, gerar_estoque_abate
  FROM zeran.config_zeran)";

const char* const ParametrosProducao = R"(SELECT exige_produto_materia_prima_op,
       utiliza_controle_producao
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)";

// The login itself, never the role a SET ROLE gives, and never as a pattern: "_" in a login is
// not a wildcard for another employee's rights.
const char* const Q_Funcionario = R"(SELECT permite_pesagem_desossa_manual,
       permitir_pesagem_desossa_aut, pesagem_desossa_manual, pesagem_desossa_leitor
  FROM zeran_rh.funcionario
 WHERE upper(username) = zeran.usuario())";

// hora_transacao is the database's current time formatted as hours and minutes, read with the
// company's weight, hook and tare parameters.
const char* const Q_Parametros = R"(SELECT hora_inicio_dia,
       to_char(zeran.sysdate(), 'HH24:MI') AS hora_transacao,
       limite_peso_minimo, limite_peso_maximo, pecas_maxima_gancheira,
       tipo_mov_quarteio_entrada, especie_relacionada_quarteio, utiliza_quebra_frio_desossa,
       data_abate_mercado_destino, exige_produto_materia_prima_op,
       tara_fixa_desossa, tara_carretilha, tara_gancheira
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :codigo_empresa)";

const char* const Q_ParametrosVendas = R"(SELECT almoxarifado_devolucao
  FROM zeran_ven.parametros
 WHERE codigo_empresa = :codigo_empresa)";

// Joined to the company to read its sif along with the label number format.
const char* const Q_ParametroNumeroEtiqueta = R"(SELECT P.formato_numero_caixa, P.imprime_empresa,
       E.sif
  FROM zeran_pcp.parametro_numero_etiqueta P
  JOIN zeran_fis.empresa E ON E.codigo_empresa = P.codigo_empresa
 WHERE P.codigo_empresa = :codigo_empresa)";

// lerParametros uses column 2 (descricao) as the item text, keyed by the address id.
const char* const Q_Enderecamento = R"(SELECT id_endereco_almoxarifado, busca, descricao
  FROM zeran_mat.endereco_almoxarifado
 WHERE codigo_almoxarifado = :codigo_almoxarifado
 ORDER BY busca)";

// The species of the company's lots the user may use; of the list's family unless yield control
// is off or the origin is the hanging rail.
const char* const Q_Especie = R"(SELECT DISTINCT E.id_especie_gado, E.descricao
  FROM zeran_pec.especie_gado E
  JOIN zeran_pcp.parametro_lote_especie PLE ON PLE.id_especie_gado = E.id_especie_gado
  JOIN zeran_pcp.parametro_lote PL ON PL.id_parametro_lote = PLE.id_parametro_lote
  JOIN zeran_pcp.parametro_lote_usuario PLU ON PLU.id_parametro_lote = PL.id_parametro_lote
 WHERE PL.codigo_empresa = :codigo_empresa
   AND upper(PLU.usuario) = zeran.usuario()
   AND (:utiliza_rendimento::integer <> 1 OR :ORIGEM::text = 'T'
        OR PL.familia_lote = :familia::bigint)
 ORDER BY E.id_especie_gado)";

// With the default text column 1, the items show the sigla, keyed by the typification id.
const char* const Q_SiglaTipificacao = R"(SELECT id_tipificacao_gado, sigla, descricao
  FROM zeran_pec.tipificacao_gado
 ORDER BY sigla)";

const char* const Q_QualidadeCarcaca = R"(SELECT id_qualidade_carcaca, descricao
  FROM zeran_pec.qualidade_carcaca
 ORDER BY id_qualidade_carcaca)";

const char* const HabilitadoUE = R"(SELECT habilitado_ue
  FROM zeran_pec.parametros
 WHERE codigo_empresa = :codigo_empresa)";

// Layouts of the materials already entered in the order.
const char* const Q_EtiquetasMaterial = R"(SELECT DISTINCT M.id_layout_exp
  FROM zeran_pec.pesagem_desossa PD
  JOIN zeran_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  JOIN zeran_mat.material M ON M.codigo_material = P.codigo_material
 WHERE PD.id_ordem_producao = :ID_ORDEM_PRODUCAO
   AND M.id_layout_exp IS NOT NULL)";

// Graphic packages of the layouts the session listed under key 33.
const char* const Q_Grf = R"(SELECT DISTINCT G.id_pacote_grf, G.descricao
  FROM zeran_ven.layout_exp_grf LG
  JOIN zeran_pcp.pacote_grf G ON G.id_pacote_grf = LG.id_pacote_grf
 WHERE LG.id_layout_exp IN (SELECT C.numero FROM zeran.clausula_in C WHERE C.chave = 33)
 ORDER BY G.id_pacote_grf)";
} // namespace abertura::sql

namespace {

// Only marked for translation here; FormShow translates it in the same context when the order
// cannot be positioned.
const char* const SemOrdemIniciada = QT_TRANSLATE_NOOP(
    "zeran::Abertura", "Operação não permitida! Esta Ordem de Produção não foi iniciada pelo "
                       "Controle da Produção. ");

// Binds each map entry by name, runs the query and keeps only the first row; when there is no row
// it returns an empty record, whose values read as null.
QSqlRecord primeiraLinha(const QSqlDatabase& db, const char* sql, const QVariantMap& valores = {})
{
    Query q(db, QString::fromUtf8(sql));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.next() ? q.record() : QSqlRecord();
}

// Turns each row into an item keyed by column 0, with colunaTexto as its text, in query order.
QList<ItemLista> itens(const QSqlDatabase& db, const char* sql, const QVariantMap& valores = {},
                       int colunaTexto = 1)
{
    Query q(db, QString::fromUtf8(sql));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QList<ItemLista> out;
    while (q.next())
        out.append({q.value(0), q.value(colunaTexto).toString()});
    return out;
}

// An empty list gives a null key, so the combo starts with nothing selected.
QVariant primeiraChave(const QList<ItemLista>& lista)
{
    return lista.isEmpty() ? QVariant() : lista.first().chave;
}

void mostrarLista(Exibicao& combo, const QList<ItemLista>& lista)
{
    combo.itens = lista;
    combo.valor = primeiraChave(lista);
}

QString ckey(const char* nome)
{
    return QString::fromLatin1(nome);
}

} // namespace

void Abertura::FormCreate()
{
    Estado& e = n.estado;
    e.leitura.vUltimoCodigoBarraConfirmado.clear();
    e.ordem.PastaTemp = QDir::tempPath();
    e.tela.Label8.definirTexto(QStringLiteral("0"));
    e.ordem.id_tabela_pcp_tendal = 0;
    // Shown only by the steps that need them.
    e.tela.Label24.visivel = true;
    e.tela.pnlRecipienteIndustrial.visivel = false;
    e.tela.lblAguardandoPesagem.visivel = false;
    e.tela.ChkPesagemManual.visivel = false;
    e.tela.pnlQtdManual.visivel = false;
    e.tela.Edit1.somenteLeitura = true;
    e.tela.Edit6.habilitado = false;
    e.tela.edtTaraBalancim.somenteLeitura = true;
    e.tela.b_Liga.habilitado = false;
    // Entry starts on the scale; formaEntradaInicial may change it when the form shows.
    e.setFormaEntrada(feBalanca);
}

// Returns false, after a warning, when the list's order cannot be positioned; every later step
// assumes a current order.
bool Abertura::FormShow()
{
    Estado& e = n.estado;
    Tela& t = e.tela;

    // A clean start.
    e.peso.vTaraCarretilha = 0;
    t.btnOp.visivel = false;
    e.leitura.ValidandoPallet = false;
    e.leitura.vLendoPallet = false;

    // The station works on the list's order from the start, or not at all.
    if (!m_ordem.posicionar(n.lista("id_ordem_producao").toLongLong())) {
        n.avisos.atencao(QCoreApplication::translate("zeran::Abertura", SemOrdemIniciada));
        return false;
    }
    // The terminal fields show only when the list's parameter asks for control by terminal; their
    // text is the station's alias from the context.
    const bool porTerminal = n.parametroLista("controla_producao_terminal").toInt() != 0;
    t.lblTerminal.visivel = porTerminal;
    t.txtTerminal.visivel = porTerminal;
    t.txtTerminal.definirTexto(n.contexto.AliasTerminal);

    t.Label28.visivel = false;
    t.Panel_Etiqueta.visivel = false;
    e.produto.codigoProdutoOld = 0;

    // Settings, and the user's rights, which the scale choice reads.
    lerConfiguracoes();
    lerFuncionario();

    // Devices: the scale list exists before the first scale is chosen and connected.
    m_dispositivos.abrirQryBalanca();
    m_dispositivos.criarListaBalancas();
    m_dispositivos.ajustarComboBalanca();
    m_dispositivos.carregarParametrizacao();
    // The serial reader opens only when the parametrization just loaded has TerminalSemPortaSerial
    // at 0.
    if (e.balancas.parametroPeriferico.TerminalSemPortaSerial == 0)
        m_dispositivos.abrirLeitorSerial();

    // Must run before the hook spin below takes its maximum from Q_Parametros.
    lerParametros();
    e.modo.indexFormaEntradaAntigo = -1;

    // Needs the rights from lerFuncionario and the scale list, which decide whether manual and
    // automatic entry are offered.
    formaEntradaInicial();

    // A missing parameter row gives a maximum of 0.
    t.SpinGancheira.maximo = e.ordem.Q_Parametros.value(ckey("pecas_maxima_gancheira")).toDouble();
    t.DBLookupComboBox4.valor = n.linha("id_endereco_almoxarifado");
    e.ordem.Usuario_conectado = UsuarioBanco();
    e.ordem.AtualizouOrdem = false;
    t.SpeedButton10.habilitado = false;

    taras();

    m_totais.AtualizaNumeroCarcaca();
    // Written with no decimals, so 12.0 shows as '12'.
    t.Edit1.definirTexto(QString::number(e.ordem.numero_carcaca, 'f', 0));

    // The hook option is toggled twice at the opening: it ends unchecked, with its tare at 0.
    Cliques::chamar(n.cliques.SpeedButton4Click);

    // Read after the settings, because the species query binds utiliza_rendimento along with the
    // list's origin and family.
    lerListas();
    m_totais.abrirPrincipal();
    for (Exibicao* x : {&t.DBLookupComboBox1, &t.DBLookupComboBox2, &t.DBLookupComboBox3}) {
        x->habilitado = true;
        x->somenteLeitura = false;
    }

    // With yield control the lot comes first.
    const bool rendimento = e.ordem.utiliza_rendimento == 1;
    t.Edit4.habilitado = rendimento;
    t.SpeedButton12.habilitado = rendimento;
    t.SpeedButton13.habilitado = rendimento;
    // Focus goes to the lot edit with yield control, and to Edit3 otherwise.
    t.focar(rendimento ? "Edit4" : "Edit3");
    // A lot that the list already carries is shown, and its parameter id is kept.
    if (lotePresente(n.lista("numero_lote"))) {
        t.Edit4.definirTexto(n.lista("numero_lote").toString());
        t.Label16.definirTexto(n.lista("descricao_lote").toString());
        e.produto.id_parametro_lote = n.lista("id_parametro_lote").toLongLong();
    }

    // The label printer's port, as the printer choice saved it.
    IniFile ini;
    // The file is read from the working directory, with 'PRN' passed as the default port; this
    // replaces the port that formaEntradaInicial set.
    ini.load(QDir(diretorioTrabalho()).filePath(QStringLiteral("PORTIMPRESSORA.INI")));
    e.ordem.portaImpressora = ini.value(QStringLiteral("F_PesagemDesossaDetalhe"),
                                        QStringLiteral("PORTIMPRESSORA"), QStringLiteral("PRN"));

    e.ordem.habilitadoUE = verifica_habilitado_ue();

    m_totais.AtualizaGrids();
    // The second of the two hook toggles noted above; the radio group click follows it.
    Cliques::chamar(n.cliques.SpeedButton4Click);
    Cliques::chamar(n.cliques.cxRadioGroup1Click);

    // Runs last, once the order, the settings and the lists are in place.
    ultimosPassos();
    return true;
}

void Abertura::lerConfiguracoes()
{
    Estado& e = n.estado;
    // When no row exists the record is empty, so every value below reads as null.
    const QSqlRecord c = primeiraLinha(n.db(), abertura::sql::Configuracao);
    // Anything but version 2 (a missing row, a null) is version 1, wherever it is asked.
    e.ordem.versaoControleEstoque = c.value(ckey("versao_controle_estoque")).toInt() == 2 ? 2 : 1;
    e.ordem.Q_ParametroConfigZeran = c;
    e.ordem.utiliza_rendimento = c.value(ckey("utiliza_rendimento")).toInt();
    e.ordem.v_apuracao_quantidade_expedida = 0;
    e.ordem.v_tipo_classificacao = QStringLiteral("CSO");
    e.peso.vTaraBalancim = 0;
    const QVariant etqQuarteio = c.value(ckey("imprimir_etq_quarteio"));
    // A null flag counts as label printing on; only an explicit 0 turns it off.
    e.ordem.ProcessoEtiqueta = etqQuarteio.isNull() || etqQuarteio.toInt() != 0;
    e.ordem.arquivo_balanca = c.value(ckey("arquivo_balanca_desossa")).toString();

    e.ordem.utiliza_controle_producao = 0;
    const QVariantMap empresa{{QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa()}};
    QSqlRecord p;
    // tolerateDatabaseError wraps the read; when p stays empty, both values below come out as 0.
    tolerateDatabaseError(
        n.db(), [&] { p = primeiraLinha(n.db(), abertura::sql::ParametrosProducao, empresa); });
    e.ordem.exigeMateriaPrimaOP = p.value(ckey("exige_produto_materia_prima_op")).toInt();
    const QVariant controle = p.value(ckey("utiliza_controle_producao"));
    // A null setting is stored as 0, so later checks see a number.
    e.ordem.utiliza_controle_producao = controle.isNull() ? QVariant(0) : controle;
}

void Abertura::lerFuncionario()
{
    // A login with no match gives an empty record for the right checks in formaEntradaInicial.
    n.estado.ordem.Q_Funcionario = primeiraLinha(n.db(), abertura::sql::Q_Funcionario);
}

void Abertura::lerParametros()
{
    Estado& e = n.estado;
    const QVariantMap empresa{{QStringLiteral("codigo_empresa"), n.codigoEmpresa()}};
    // Each company record is a single row; a missing one is an empty record.
    e.ordem.Q_Parametros = primeiraLinha(n.db(), abertura::sql::Q_Parametros, empresa);
    e.ordem.Q_ParametrosVendas = primeiraLinha(n.db(), abertura::sql::Q_ParametrosVendas, empresa);
    e.ordem.Q_ParametroNumeroEtiqueta =
        primeiraLinha(n.db(), abertura::sql::Q_ParametroNumeroEtiqueta, empresa);
    // The addresses of the line's production warehouse, labelled by description, also become the
    // address combo's items.
    e.consultas.Q_Enderecamento = itens(
        n.db(), abertura::sql::Q_Enderecamento,
        {{QStringLiteral("codigo_almoxarifado"), n.linha("codigo_almoxarifado_producao")}}, 2);
    e.tela.DBLookupComboBox4.itens = e.consultas.Q_Enderecamento;
}

void Abertura::formaEntradaInicial()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    const QVariant dataAbate = n.lista("data_abate");
    // A slaughter date counts only when it is non-null and its text is not empty.
    const bool temDataAbate = !dataAbate.isNull() && !dataAbate.toString().isEmpty();
    // The free function of the same name gets the line's default entry form and whether a
    // slaughter date exists.
    e.setFormaEntrada(zeran::formaEntradaInicial(n.linha("forma_entrada_padrao"), temDataAbate));

    // The printer port defaults to the first of the printer form's list.
    e.ordem.portaImpressora = QStringLiteral("PRN");

    // Manual mode needs both manual rights.
    const bool manual = e.ordem.direito("permite_pesagem_desossa_manual") &&
                        e.ordem.direito("pesagem_desossa_manual");
    // Cleared first, so each opening decides the disabled options anew.
    t.cxRadioGroup1.itensDesabilitados.clear();
    if (!manual) {
        // Without both rights, a manual default falls back to the scale and the manual option is
        // disabled.
        if (e.formaEntrada() == feManual)
            e.setFormaEntrada(feBalanca);
        t.cxRadioGroup1.itensDesabilitados = {feManual};
    }

    // Automatic confirmation needs its right and a scale that sends on its own.
    const bool automatica = e.ordem.direito("permitir_pesagem_desossa_aut") && !e.balancas.prix();
    // Automatic confirmation is checked whenever it is offered, and hidden and unchecked
    // otherwise.
    t.CheckBox1.visivel = automatica;
    t.CheckBox1.marcado = automatica;
}

void Abertura::taras()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // The default hook tares are set only while the industrial-container panel is hidden.
    if (!t.pnlRecipienteIndustrial.visivel) {
        t.NumEdit1.valor = 3.3;
        t.edtTaraGancheira.valor = 0.0;
        e.produto.tara_carretilha_produto = 3.3;
        e.produto.tara_gancheira_produto = 0;
    }
    // The fixed tare loads after the defaults, and the total is shown only after both.
    m_pesoTaras.carregarTaraFixa();
    t.Label8.definirTexto(QStringLiteral("0.0"));
    m_pesoTaras.exibirTaraTotal();
    t.B_Confirma.habilitado = false;
}

void Abertura::lerListas()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // Species are filtered by company and user, and by the list's family only when yield control
    // is 1 and the origin is not 'T'.
    e.consultas.Q_Especie =
        itens(n.db(), abertura::sql::Q_Especie,
              {{QStringLiteral("codigo_empresa"), n.codigoEmpresa()},
               {QStringLiteral("utiliza_rendimento"), e.ordem.utiliza_rendimento},
               {QStringLiteral("ORIGEM"), n.lista("origem")},
               {QStringLiteral("familia"), n.lista("id_familia")}});
    e.consultas.Q_SiglaTipificacao = itens(n.db(), abertura::sql::Q_SiglaTipificacao);
    e.consultas.Q_QualidadeCarcaca = itens(n.db(), abertura::sql::Q_QualidadeCarcaca);
    // Each combo takes its list and preselects the first key, or none when the list is empty.
    mostrarLista(t.DBLookupComboBox1, e.consultas.Q_Especie);
    mostrarLista(t.DBLookupComboBox2, e.consultas.Q_SiglaTipificacao);
    mostrarLista(t.DBLookupComboBox3, e.consultas.Q_QualidadeCarcaca);
}

void Abertura::ultimosPassos()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    const QString operacao = n.lista("operacao").toString();
    // Reclassification is on only when the list's parameter equals 1.
    const bool reclassifica = n.parametroLista("reclas_produtos_entr_desossa").toInt() == 1;

    // Stock-control version 2: the product comes from the label unless the order reprocesses,
    // moves it in form "S" or reclassifies.
    if (e.ordem.versaoControleEstoque == 2) {
        t.Label24.visivel = false;
        t.cxRadioGroup1.visivel = false;
        t.Edit4.somenteLeitura = true;
        t.SpeedButton12.habilitado = false;
        // For example, operation 'R' or movement form 'S' makes the product typed by hand: Edit3
        // becomes editable and its search button is enabled.
        const bool produtoDaEtiqueta =
            operacao != u"R" && n.lista("forma_movimentacao").toString() != u"S" && !reclassifica;
        t.Edit3.somenteLeitura = produtoDaEtiqueta;
        t.SpeedButton1.habilitado = !produtoDaEtiqueta;
        // When the product is typed by hand and automatic confirmation is offered, it stays
        // enabled but starts unchecked.
        if (!produtoDaEtiqueta && t.CheckBox1.visivel) {
            t.CheckBox1.habilitado = true;
            t.CheckBox1.marcado = false;
        }
    } else if (reclassifica) {
        t.Edit3.somenteLeitura = false;
        t.SpeedButton1.habilitado = true;
        if (t.CheckBox1.visivel) {
            t.CheckBox1.habilitado = true;
            t.CheckBox1.marcado = false;
        }
    }

    t.pnlMensagem.visivel = false;
    // The grid title follows the operation: reprocessing orders get their own label text.
    t.tituloEtiquetaGrid = QString::fromUtf8(
        operacao == u"R" ? QT_TRANSLATE_NOOP("zeran::Tela", "Etiqueta Reprocesso")
                         : QT_TRANSLATE_NOOP("zeran::Tela", "Etiqueta Rastreabilidade"));

    // The order was positioned when the orders were read.
    e.ordem.nomeTerminal = NomeEstacao();
    m_totais.AtualizaGrids();

    // The return button's visibility and enabled state both follow the line's flag.
    const bool retorno = n.linha("utiliza_retorno_materia_prima").toInt() == 1;
    t.btnRetornarMateriaPrima.visivel = retorno;
    t.btnRetornarMateriaPrima.habilitado = retorno;
    t.pnlParar.visivel = n.parametroLista("utiliza_controle_paradas").toInt() == 1;
    // The species panel hides only for origin 'I'.
    t.pnlDadosEspecie.visivel = n.lista("origem").toString() != u"I";

    Cliques::chamar(n.cliques.habilitaPaineisTara);
    Cliques::chamar(n.cliques.carregarUltimoRecipiente);
    Cliques::chamar(n.cliques.setTaraRecipiente);

    // The destination check is read for the current order, and its layout column sets FpLayout.
    e.ordem.Q_VerificaDestino = lerVerificaDestino(n.db(), e.ordem.idOrdem());
    definirLayout(e.ordem.Q_VerificaDestino.value(ckey("layout")).toDouble());

    // Must follow the destination read, because its layout is the first one listed.
    pacotesGrf();

    Cliques::chamar(n.cliques.cbGancheiraClick);
}

void Abertura::pacotesGrf()
{
    Estado& e = n.estado;
    QVariantList layouts;
    // Layouts come from three places: the destination check, the materials already weighed in the
    // order, and the line's entry label. Nulls and repeats can appear in the list.
    layouts << e.ordem.Q_VerificaDestino.value(ckey("layout"));
    {
        Query q(n.db(), QString::fromUtf8(abertura::sql::Q_EtiquetasMaterial));
        q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), e.ordem.idOrdem());
        q.exec();
        while (q.next())
            layouts << q.value(0);
    }
    layouts << n.linha("id_layout_etq_entrada_desossa");

    // The key is the session's own; emptied and filled as one.
    Transaction t(n.db());
    LimpaClausulaIN(33);
    // Null and zero layouts are skipped; repeated ids are inserted as given, and the DISTINCT in
    // Q_Grf keeps each package once.
    for (const QVariant& layout : std::as_const(layouts))
        if (!layout.isNull() && layout.toLongLong() != 0)
            InsereClausulaIN(33, layout.toLongLong());
    t.commit();

    Query grf(n.db(), QString::fromUtf8(abertura::sql::Q_Grf));
    grf.exec();
    // Cleared just before filling, so a repeat call replaces the packages instead of adding to
    // them.
    e.consultas.Q_Grf.clear();
    while (grf.next())
        e.consultas.Q_Grf << grf.record();
}

void Abertura::FormCloseQuery()
{
    n.estado.modo.Pesando = false;
}

void Abertura::FormClose()
{
    // Closing releases only the reader; the other devices are closed when the form is destroyed.
    m_dispositivos.fecharLeitor();
}

void Abertura::FormDestroy()
{
    m_dispositivos.fecharTudo();
}

bool Abertura::verifica_habilitado_ue()
{
    const QSqlRecord r = primeiraLinha(n.db(), abertura::sql::HabilitadoUE,
                                       {{QStringLiteral("codigo_empresa"), n.codigoEmpresa()}});
    // A missing row or a null reads as 0, so only an explicit 1 enables it.
    return r.value(ckey("habilitado_ue")).toInt() == 1;
}

void Abertura::definirLayout(double layout)
{
    n.estado.ordem.FpLayout = layout;
}

} // namespace zeran
