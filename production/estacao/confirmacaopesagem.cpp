/*
 * Confirms a weighing at the station and writes it. B_ConfirmaClick runs the gate, the screen
 * checks, the piece count, the lot and the weight limits, then escrever claims the boxes and
 * quarters that reserva lists, writes each piece with gravarPeca inside one transaction, commits
 * and releases the labels. Refusals found before writing go straight to the dialogs. Refusals
 * found while writing come back as a RecusaEscrita, decide whether the transaction rolls back, and
 * are shown after it ends, or queued in mensagensLote while a hook or pallet batch runs. State
 * kept for one confirmation lives in m_ids, m_quarteioAutomatico and the pause flags, and
 * B_ConfirmaClick resets all of them before it starts; every exit of it goes through fim.
 */
#include "production/estacao/confirmacaopesagem.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "host/core/paths.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/numerocaixa.h"
#include "host/ui/erro.h"
#include "host/ui/mensagens.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>

// Warnings of this file, a bad read limit or a failed closing refresh, go to this category.
Q_LOGGING_CATEGORY(lcConfirmacao, "zeran.estacao.confirmacao")

namespace zeran {

namespace confirmacao::sql {

// Situation of the order's planning table; the checks before writing refuse the confirmation when
// it reads C.
const char* const Q_SituacaoTabelaPcp = R"(SELECT situacao
  FROM zeran_pcp.tabela_pcp
 WHERE id_tabela_pcp = :id_tabela_pcp)";

// The company's lots the user (matched exactly) and the species may take: the one chosen (0 any),
// of the list's family when the plant controls yield by family.
const char* const Q_Lote = R"(SELECT PL.id_parametro_lote
  FROM zeran_pcp.parametro_lote PL
 WHERE PL.codigo_empresa = :codigo_empresa
   AND (:id_parametro_lote::bigint = 0 OR PL.id_parametro_lote = :id_parametro_lote)
   AND EXISTS (SELECT 1
                 FROM zeran_pcp.parametro_lote_usuario PLU
                WHERE PLU.id_parametro_lote = PL.id_parametro_lote
                  AND upper(PLU.usuario) = zeran.usuario())
   AND EXISTS (SELECT 1
                 FROM zeran_pcp.parametro_lote_especie PLE
                WHERE PLE.id_parametro_lote = PL.id_parametro_lote
                  AND PLE.id_especie_gado = :id_especie_gado)
   AND (:utiliza_rendimento::integer <> 1 OR PL.familia_lote = :id_familia::bigint)
 LIMIT 1)";

// Read once per confirmation by limites. The packaging columns are coalesced to 0, so a product
// without packaging still gives a zero packaging tare in gravarPeca.
const char* const Q_Produto =
    R"(SELECT sequencial_produto, codigo_produto, descricao, dias_validade, peso_bruto,
       coalesce(embalagem_individual, 0) AS embalagem_individual,
       coalesce(embalagem_coletiva, 0) AS embalagem_coletiva,
       coalesce(peso_embalagem, 0) AS peso_embalagem
  FROM zeran_ven.produto
 WHERE codigo_produto = :codigo_produto)";

// One box of one piece.
const char* const Q_Tara = R"(SELECT zeran_ven.peso_bruto_produto(:sequencial_produto, 0, 1, 1)
       AS tara_total)";

// The live quarter of a carcass piece whose box is still in stock; without a piece type, the live
// quarter of a box number (Q_QuarteioCaixa). Two statements rather than one with a CASE: a kept
// statement is planned once for any values, and a CASE across both keys leaves it no index.
const char* const Q_RegistroQuarteio = R"(SELECT Q.id_quarteio, Q.id_lote_entrada
  FROM zeran_pcp.quarteio Q
  JOIN zeran_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada
 WHERE Q.data_estorno IS NULL
   AND coalesce(LE.expedido, 0) = 0
   AND coalesce(LE.cancelado, 0) = 0
   AND Q.id_registro_abate = :id_registro_abate
   AND Q.banda = :banda
   AND Q.tipo_peca = :tipo_peca
 ORDER BY Q.id_quarteio)";

const char* const Q_QuarteioCaixa = R"(SELECT Q.id_quarteio, Q.id_lote_entrada
  FROM zeran_pcp.lote_entrada LE
  JOIN zeran_pcp.quarteio Q ON Q.id_lote_entrada = LE.id_lote_entrada
 WHERE LE.numero_caixa = :numero_caixa
   AND coalesce(LE.expedido, 0) = 0
   AND coalesce(LE.cancelado, 0) = 0
   AND Q.data_estorno IS NULL
 ORDER BY Q.id_quarteio)";

// A live quarter of the carcass piece whose box was shipped.
const char* const Q_QuarteioExpedido = R"(SELECT 1
  FROM zeran_pcp.quarteio Q
  JOIN zeran_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada
 WHERE Q.id_registro_abate = :id_registro_abate
   AND Q.banda = :banda
   AND Q.tipo_peca = :tipo_peca
   AND Q.data_estorno IS NULL
   AND LE.expedido = 1
 LIMIT 1)";

// One row per product code; a value of 1 is what quarteioAutomatico reads as an automatically
// quartered product.
const char* const Q_VerificaQuarteioAutomatico = R"(SELECT
       pkg_regra_quarteio_automatico.produto_quarteio_automatico(sequencial_produto)
       AS quarteio_automatico
  FROM zeran_ven.produto
 WHERE codigo_produto = :codigo_produto)";

// The product among the materials of the families of the piece's reference (a piece type 9 is
// read as 2).
const char* const Q_ParametroRendimento = R"(SELECT 1
  FROM zeran_pcp.familia F
  JOIN zeran_pcp.familia_materia_prima FM ON FM.id_familia = F.id_familia
  JOIN zeran_ven.produto P ON P.codigo_material = FM.codigo_material
 WHERE F.referencia_rastreabilidade = CASE WHEN :tipo_peca::integer = 9 THEN 2
                                           ELSE :tipo_peca END
   AND P.codigo_produto = :codigo_produto
 LIMIT 1)";

// Whether the product's material belongs to the list's family; gravarPeca refuses the piece when
// no row comes back.
const char* const Q_Familia = R"(SELECT 1
  FROM zeran_ven.produto P
  JOIN zeran_pcp.familia_materia_prima FM ON FM.codigo_material = P.codigo_material
 WHERE FM.id_familia = :id_familia
   AND P.codigo_produto = :codigo_produto
 LIMIT 1)";

// A shipped, live quarter box of the company for the carcass piece (the box read, when one was).
const char* const Q_CaixaExpedida = R"(SELECT 1
  FROM zeran_pcp.quarteio Q
  JOIN zeran_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada
  JOIN zeran_mat.almoxarifado A ON A.codigo_almoxarifado = LE.codigo_almoxarifado
                               AND A.codigo_empresa = :codigo_empresa
 WHERE Q.id_registro_abate = :id_registro_abate
   AND Q.banda = :banda
   AND Q.tipo_peca = :tipo_peca
   AND Q.data_estorno IS NULL
   AND LE.expedido = 1
   AND coalesce(LE.cancelado, 0) = 0
   AND (:id_lote_entrada::bigint = 0 OR LE.id_lote_entrada = :id_lote_entrada)
 LIMIT 1)";

// Adds the hide record of a weighing just written, by its id.
const char* const Q_PesagemCapote =
    R"(SELECT pkg_pesagem_desossa.inserir_registro_capote(:p_id_pesagem_desossa))";

// Ids are drawn before the insert, so each piece's id is known for its log line and for the
// lost-commit check. Sequence values are not returned by a rollback, so a refused writing leaves
// its drawn values unused.
const char* const ProximaPesagem = "SELECT nextval('zeran_pec.sq_pesagem_desossa')";
const char* const ProximoQuarteio = "SELECT nextval('zeran_pcp.sq_quarteio')";
const char* const ProximoLoteEntrada = "SELECT nextval('zeran_pcp.sq_lote_entrada')";

} // namespace confirmacao::sql

namespace confirmacao {

// Splits a weight into piece weights in grams whose sum equals the total: every piece but the last
// gets the rounded share, and the last gets the remainder. For 10.001 kg in 3 pieces the total is
// 10001 g and the share 3334 g, giving 3334, 3334 and 3333. A count of zero or less is taken as
// one piece.
QList<qint64> pesosDasPecas(double pesoKg, int pecas)
{
    pecas = std::max(pecas, 1);
    const qint64 total = qint64(roundHalfEven(pesoKg * 1000));
    const qint64 peca = qint64(roundHalfEven(pesoKg / pecas * 1000));
    QList<qint64> gramas;
    qint64 soma = 0;
    for (int i = 0; i < pecas - 1; ++i) {
        gramas << peca;
        soma += peca;
    }
    // The remainder absorbs the rounding of the shares, so the last piece can differ from the
    // others.
    gramas << total - soma;
    return gramas;
}

// The minimum is a percentage of the product's gross weight: a gross weight of 20 kg with a limit
// of 90 gives 18000 g.
qint64 minimoGramas(double pesoBruto, double limiteMinimo)
{
    return qint64(roundHalfEven(limiteMinimo * pesoBruto / 100 * 1000));
}

// The maximum is the gross weight plus a percentage of it: 20 kg with a limit of 10 gives 22000 g.
// A gross weight of 0 makes both bounds 0 g.
qint64 maximoGramas(double pesoBruto, double limiteMaximo)
{
    return qint64(roundHalfEven((pesoBruto + limiteMaximo * pesoBruto / 100) * 1000));
}

} // namespace confirmacao

namespace {

// A null value, from a NULL column or a column missing from the record, counts as 0.
double numero(const QVariant& v)
{
    return v.isNull() ? 0 : v.toDouble();
}

// A column missing from the record yields an invalid value, which numero reads as 0 and toString
// as empty.
QVariant campo(const QSqlRecord& r, const char* nome)
{
    const int i = r.indexOf(QString::fromLatin1(nome));
    return i < 0 ? QVariant() : r.value(i);
}

// Numbers of the weighing messages' log text: the library's general format.
QString geral(double v)
{
    return formatFloat(QString(), v);
}

// An unset or empty lookup value becomes null, so callers skip it or bind it as no key.
QVariant chave(const Exibicao& lookup)
{
    return lookup.valor.isValid() && !lookup.valor.toString().isEmpty() ? lookup.valor : QVariant();
}

} // namespace

// Wires the confirmation's pause timer and reads the limit for a fresh reading once, at
// construction.
ConfirmacaoPesagem::ConfirmacaoPesagem(Nucleo& nucleo, Totais& totais, AquisicaoPeso& aquisicao,
                                       ValidacaoProduto& produto, MercadoDestino& mercado)
    : n(nucleo)
    , m_totais(totais)
    , m_aquisicao(aquisicao)
    , m_produto(produto)
    , m_mercado(mercado)
{
    // The pause lasts three seconds from its last start; pausaPrix restarts it on each call.
    m_pausa.setSingleShot(true);
    m_pausa.setInterval(3000);
    // When the pause runs out, B_Confirma can be pressed again and the waiting label shows.
    // Pesando comes back only when some pause since the last cancel asked for it.
    connectGuarded(&m_pausa, &QTimer::timeout, this, [this] {
        Estado& e = n.estado;
        e.tela.B_Confirma.habilitar(true);
        e.tela.lblAguardandoPesagem.mostrar(true);
        if (m_pausaPesando)
            e.modo.Pesando = true;
        emit alterado();
    });
    // Read once: a changed file takes effect only for a new instance.
    limiteLeituraMs = lerLimiteLeituraMs();
}

// The limit for a fresh reading, in milliseconds, from the first line of the config file
// leitura_recente_ms. A file that cannot be opened gives 3000 with no warning. Text that is not a
// positive whole number, such as 0 or -5, gives 3000 with a warning.
qint64 ConfirmacaoPesagem::lerLimiteLeituraMs()
{
    QFile f(configFile(QStringLiteral("leitura_recente_ms")));
    if (!f.open(QIODevice::ReadOnly))
        return 3000;
    bool ok = false;
    const qint64 ms = QString::fromUtf8(f.readLine()).trimmed().toLongLong(&ok);
    if (!ok || ms <= 0) {
        qCWarning(lcConfirmacao) << "leitura_recente_ms is not a number of milliseconds:"
                                 << "using 3000";
        return 3000;
    }
    return ms;
}

// ---------------------------------------------------------------- refusals

void ConfirmacaoPesagem::marcarRecusa()
{
    // Every refusal sets v_erro, which fim reads to start the error pause, and also marks the
    // reading as refused.
    n.estado.v_erro = true;
    n.avisos.marcarErroLeitura();
}

// A refusal before writing: it marks the refusal, plays the error sound, then shows the line
// message.
void ConfirmacaoPesagem::recusar(const QString& texto, int fonte)
{
    marcarRecusa();
    n.avisos.TocarSom(1);
    n.avisos.mensagemLinha(texto, fonte);
}

// As recusar, but with the panel message.
void ConfirmacaoPesagem::recusarPainel(const QString& texto, int fonte)
{
    marcarRecusa();
    n.avisos.TocarSom(1);
    n.avisos.mensagemPainel(texto, fonte);
}

// Shows the weighing message dialog with the text at the given size and without its Continue
// button. preparar runs first. The dialog receives e.Cancelou, which limites reads afterwards, and
// logs through m_registro.GravaLog with the name the dialog passes as liberadoPor.
void ConfirmacaoPesagem::mensagemPesagem(const QString& texto, int fonte)
{
    Estado& e = n.estado;
    n.avisos.preparar();
    TF_MensagensPesagemDesossa dialogo(
        e.Cancelou, [this](const QString& liberadoPor) { m_registro.GravaLog(liberadoPor); });
    dialogo.Label1->setText(texto);
    QFont f = dialogo.Label1->font();
    f.setPointSize(fonte);
    dialogo.Label1->setFont(f);
    dialogo.B_Continuar->hide();
    execDialog(dialogo, texto);
}

// ---------------------------------------------------------------- the confirmation

void ConfirmacaoPesagem::B_ConfirmaClick(bool peloPacote)
{
    // Runs one confirmation in this order: gate, checks, weight and pieces, lot, limits,
    // freshness, then escrever.
    Estado& e = n.estado;
    // Drops a pause left by a previous confirmation. The written ids and the cached automatic
    // quartering also start empty.
    cancelarPausaPrix();
    m_ids.clear();
    m_quarteioAutomatico.reset();
    // While the stop panel shows, a confirmation counts as operator activity.
    if (e.tela.pnlParar.visivel)
        Cliques::chamar(n.cliques.atividadeOperador);
    // A false answer from the gate ends the confirmation here, before any check.
    if (!m_aquisicao.portaoPrix(peloPacote)) {
        fim();
        return;
    }
    if (!verificacoes()) {
        fim();
        return;
    }

    // Weight and pieces.
    Tela& t = e.tela;
    const int modo = e.formaEntrada();
    e.Mensagem.clear();
    // Manual mode, reader modes and a manual weight take the weight from Edit2. Scale modes keep
    // the Peso_Gravar that their readings set.
    if (modo == feManual || modoLeitor(modo) || t.ChkPesagemManual.marcado)
        e.peso.Peso_Gravar = numero(t.Edit2.valor);
    Pesagem p;
    p.peso = e.peso.Peso_Gravar; // what is written, whatever arrives meanwhile
    // The piece count is the hook's count, or the manual quantity while its panel shows, never
    // below 1. In any other case it stays as Pesagem starts.
    if (t.cbGancheira.marcado)
        p.pecas = std::max(1, t.SpinGancheira.valor.toInt());
    else if (modo == feManual && t.pnlQtdManual.visivel)
        p.pecas = std::max(1, int(numero(t.nEdtQtdManual.valor)));
    // Refuses before anything is written when the order has no pieces left.
    if (!pecasRestantes(p.pecas)) {
        fim();
        return;
    }
    // A pallet grouped by lot is weighed by gravarPesagemAgrupadaPorLote with the label in Edit6.
    // None of the steps below run, and Edit6 is cleared for the next read.
    if (e.leitura.vLendoPalletAgrupadoPorLote) {
        if (t.ChkPesagemManual.marcado)
            e.peso.Peso_Gravar = numero(t.Edit2.valor);
        if (gravarPesagemAgrupadaPorLote)
            gravarPesagemAgrupadaPorLote(t.Edit6.texto, e.peso.Peso_Gravar);
        t.Edit6.texto.clear();
        // A type L reader with CheckBox2 is re-armed for the next label.
        if (modo == feLeitorBalanca && t.CheckBox2.marcado &&
            e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"))
            e.leitura.leitor_usb = true;
        if (t.Panel_Etiqueta.visivel)
            t.focar("Edit6");
        fim();
        return;
    }
    // From here p.gramas holds each piece's weight; the checks below use the first piece's weight.
    p.gramas = confirmacao::pesosDasPecas(p.peso, p.pecas);
    // With a scale parameter on the list but no scale file on the order, the three shown weights
    // are zeroed.
    if (!n.lista("parametro_balanca").isNull() && e.ordem.arquivo_balanca.isEmpty()) {
        e.peso.nPeso1 = 0;
        e.peso.nPeso2 = 0;
        e.peso.nPeso3 = 0;
    }
    // With yield control and an origin other than T, a valid lot is required before the limits are
    // checked. An empty Edit4, or a lot the user and the species may not take, closes the weighing
    // through SpeedButton10, focuses Edit4 and shows the weighing message with its log line.
    const bool rendimento = e.ordem.utiliza_rendimento == 1;
    if (rendimento && n.lista("origem").toString() != u"T") {
        // The log line names weighing id 0, since no id has been drawn yet, and the first piece's
        // weight in kilograms.
        const QString mensagemLog =
            QStringLiteral(" ID_PESAGEM: 0 NÚMERO: %1 PESO: %2 ")
                .arg(geral(e.ordem.numero_carcaca), geral(double(p.gramas.first()) / 1000));
        if (t.Edit4.texto.trimmed().isEmpty()) {
            Cliques::chamar(n.cliques.SpeedButton10Click);
            t.focar("Edit4");
            e.setMensagem(mensagemLog);
            marcarRecusa();
            n.avisos.TocarSom(1);
            mensagemPesagem(tr("É necessário informar o Lote!!!"), 20);
            fim();
            return;
        }
        // The species checked is the one chosen in DBLookupComboBox1. An empty choice binds null,
        // which matches no species in Q_Lote, so the lot is refused.
        if (!loteValido(chave(t.DBLookupComboBox1))) {
            Cliques::chamar(n.cliques.SpeedButton10Click);
            t.focar("Edit4");
            e.setMensagem(mensagemLog);
            marcarRecusa();
            n.avisos.TocarSom(1);
            mensagemPesagem(tr("Lote Inexistente ou não permitido para o usuário ou Espécie de "
                               "Gado. Checar Cadastro de Lote!!!"),
                            12);
            fim();
            return;
        }
        // Outside the reader modes, the entry lot is reopened once the lot is valid.
        if (!modoLeitor(modo))
            m_mercado.reabrirLoteEntrada();
    }
    // limites always draws the weighing id and returns true. An out-of-range weight is settled
    // through PermiteGravar instead.
    if (!limites(p)) {
        fim();
        return;
    }
    // Nothing is written when the weighing is not new (and no manual weight is checked), when
    // writing is not permitted (for example, after a cancelled weight message), or when the first
    // piece weighs 0 g or less. The number is refreshed and the success tail runs with gravou
    // false, so the read barcode stays as the last confirmed one.
    if ((!e.modo.Nova_Pesagem && !t.ChkPesagemManual.marcado) || !e.modo.PermiteGravar ||
        p.gramas.first() <= 0) {
        m_totais.AtualizaNumeroCarcaca();
        caudaSucesso(false);
        fim();
        return;
    }
    // A weight on the scale is recorded only from a fresh reading: a link gone silent after the
    // weight was taken would otherwise record a load that may no longer be there.
    const bool leituraDaBalanca = (modo == feBalanca || modo == feLeitorBalanca) &&
                                  !t.ChkPesagemManual.marcado && !e.balancas.prix();
    // Manual weights and prix scales are not checked for freshness.
    if (leituraDaBalanca && !leituraRecente()) {
        recusar(tr("Sem leitura recente da balança! Verifique a balança e pese novamente."), 22);
        fim();
        return;
    }
    escrever(p);
    fim();
}

// The checks before any writing. Each refusal returns false, and the caller then runs fim. A true
// result leaves PermiteGravar set.
bool ConfirmacaoPesagem::verificacoes()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    EstadoLeitura& l = e.leitura;
    const int modo = e.formaEntrada();
    const QString codigo = t.Edit3.texto.trimmed();

    // When the product is refused, the read barcode is remembered as the last confirmed one.
    if (!m_produto.validarProdutoRecepcao(codigo, e.ordem.idOrdem(), e.ordem.idTabelaPcp())) {
        l.vUltimoCodigoBarraConfirmado = l.CodBarra;
        return false;
    }
    // Permission is granted here. A cancelled weight message in limites can still withdraw it.
    e.modo.PermiteGravar = true;
    // A family refusal with a type L reader and CheckBox2 in a reader mode also marks the USB
    // reading as refused.
    if (!m_produto.validarProdutoFamilia(codigo)) {
        if (t.CheckBox2.marcado && modoLeitor(modo) &&
            e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"))
            l.erroUSB = true;
        e.v_erro = true;
        return false;
    }
    const QVariant tabela = n.lista("id_tabela_pcp");
    // Only an order list with a planning table is checked; situation C refuses the confirmation.
    if (!tabela.isNull()) {
        Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_SituacaoTabelaPcp), Query::Reused);
        q.bind(QStringLiteral("id_tabela_pcp"), tabela.toLongLong());
        if (q.scalar().toString() == u"C") {
            recusar(tr("Operação não Permitida! Ordem de Produção já conclúida! "), 27);
            return false;
        }
    }
    // While the label panel shows and Edit6 is empty, the label must be read first. The one
    // exception is an active USB reader while Edit6 cannot take focus.
    const bool edit6Focavel = t.Edit6.visivel && t.Edit6.habilitado && t.Panel_Etiqueta.visivel;
    if ((edit6Focavel || !l.leitor_usb) && t.Edit6.texto.isEmpty() && t.Panel_Etiqueta.visivel) {
        recusar(tr("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a "
                   "pesagem! "),
                27);
        return false;
    }
    // A tendal pallet reading is weighed by pesarPalletTendal. The confirmation stops here and
    // returns false, although the pallet was handled.
    if (l.vLendoPalletTendal) {
        if (pesarPalletTendal)
            pesarPalletTendal(t.Edit6.texto, e.peso.Peso_Gravar);
        return false;
    }
    // Leitor/Balança needs a traceability label or a composite label, unless a grouped pallet is
    // being read or the parameter utiliza_quebra_frio_desossa is nonzero.
    if (modo == feLeitorBalanca && !l.LeuEtiquetaRastreabilidade && !l.LeuProdutoCompostoBalanca &&
        !l.vLendoPalletAgrupadoPorLote &&
        numero(campo(e.ordem.Q_Parametros, "utiliza_quebra_frio_desossa")) == 0) {
        recusar(tr("É necessário informar o codigo de barras de rastreabilidade para a forma "
                   "entrada Leitor/Balança!"),
                27);
        return false;
    }
    if (l.LeuProdutoCompostoBalanca && modo != feLeitorBalanca) {
        recusar(tr("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta "
                   "de terceiro com produto composto!"),
                27);
        return false;
    }
    if (codigo.isEmpty()) {
        recusar(tr("É necessário informar o produto!"), 27);
        return false;
    }
    // A disabled B_Confirma ends the confirmation without a message and remembers the barcode.
    if (!t.B_Confirma.habilitado) {
        l.vUltimoCodigoBarraConfirmado = l.CodBarra;
        return false;
    }
    // The entry mode must lie between feBalanca and feLeitorBalanca; any mode outside that range
    // is refused on the panel.
    if (modo < feBalanca || modo > feLeitorBalanca) {
        recusarPainel(tr("Informe a \"Forma de Entrada\" para continuar !"), 20);
        return false;
    }
    // Reader modes also check the market of destination for the side read and the slaughter date
    // of the lot.
    if (modoLeitor(modo)) {
        const int banda = int(l.banda);
        if (!m_mercado.validarMercadoDestino(QString::number(banda))) {
            e.v_erro = true;
            return false;
        }
        if (!m_produto.validarDataAbateLote()) {
            e.v_erro = true;
            return false;
        }
    }
    return true;
}

bool ConfirmacaoPesagem::pecasRestantes(int pecas)
{
    Estado& e = n.estado;
    const QSqlRecord& total = e.consultas.Q_Total;
    const bool industrial = n.lista("origem").toString() == u"I";
    const bool esgotado = industrial ? numero(campo(total, "restantes")) <= 0
                                     : numero(campo(total, "qtde_restante_produto")) < pecas;
    if (!esgotado || (e.ordem.exigeMateriaPrimaOP != 1 && e.ordem.versaoControleEstoque != 2))
        return true;
    recusar(tr("Operação não Permitida! Quantidade de peças esgotada! "), 27);
    // A hook reading is reset so that its label can be read again.
    if (e.leitura.lendo_gancheira) {
        e.tela.Edit6.habilitar(true);
        e.tela.Edit6.texto.clear();
        e.tela.focar("Edit6");
        e.leitura.CodBarra.clear();
    }
    // The weighing stops, and erroUSB makes fim treat this as a refused reading.
    e.modo.Pesando = false;
    e.leitura.erroUSB = true;
    return false;
}

// True when Q_Lote finds a lot that matches the company, the chosen id_parametro_lote (0 means
// any), the species and, with yield by family, the list's family.
bool ConfirmacaoPesagem::loteValido(const QVariant& especie)
{
    Estado& e = n.estado;
    Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_Lote), Query::Reused);
    // utiliza_rendimento is bound as 0 or 1 from the configuration record, not from the order
    // field tested in B_ConfirmaClick.
    q.bind(QStringLiteral("codigo_empresa"), n.codigoEmpresa())
        .bind(QStringLiteral("id_parametro_lote"), e.produto.id_parametro_lote)
        .bind(QStringLiteral("id_especie_gado"), especie)
        .bind(QStringLiteral("utiliza_rendimento"),
              numero(campo(e.ordem.Q_ParametroConfigZeran, "utiliza_rendimento")) == 1 ? 1 : 0)
        .bind(QStringLiteral("id_familia"), n.lista("id_familia"));
    q.exec();
    return q.next();
}

// Reads the product, sets the average and minimum weights, draws the weighing id, and checks the
// first piece against the bounds in scale modes. It returns true in every case. An out-of-range
// weight shows the weighing message and leaves PermiteGravar to the dialog's Cancelou.
bool ConfirmacaoPesagem::limites(Pesagem& p)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // The product's row, read once: its average weight here, the rest for the writing.
    Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_Produto), Query::Reused);
    q.bind(QStringLiteral("codigo_produto"), t.Edit3.texto.trimmed());
    q.exec();
    // An unknown product leaves p.produto empty, so its fields read as 0 or empty and both bounds
    // become 0 g.
    if (q.next()) {
        p.produto = q.record();
        p.sequencialProduto = q.value(0).toLongLong();
    }
    const double pesoBruto = numero(campo(p.produto, "peso_bruto"));
    const double limiteMinimo = numero(campo(e.ordem.Q_Parametros, "limite_peso_minimo"));
    const double limiteMaximo = numero(campo(e.ordem.Q_Parametros, "limite_peso_maximo"));
    e.produto.PesoMedioProduto = pesoBruto;
    const qint64 minimo = confirmacao::minimoGramas(pesoBruto, limiteMinimo);
    const qint64 maximo = confirmacao::maximoGramas(pesoBruto, limiteMaximo);
    e.produto.PesoMinimo = double(minimo) / 1000;
    e.produto.PesoMinimoBalanca = e.produto.PesoMinimo;
    // The id is drawn even in the modes that skip the check below; the first piece is written with
    // it.
    p.idPesagem = Query(n.db(), QString::fromUtf8(confirmacao::sql::ProximaPesagem), Query::Reused)
                      .scalar()
                      .toLongLong();

    const int modo = e.formaEntrada();
    // Only scale modes are checked, and a hook with more than one piece is accepted without the
    // check.
    if (modo != feBalanca && modo != feLeitorBalanca) {
        e.modo.PermiteGravar = true;
        return true;
    }
    if (t.cbGancheira.marcado && p.pecas > 1) {
        e.modo.PermiteGravar = true;
        return true;
    }
    const qint64 peca = p.gramas.first();
    // The bounds are inclusive: with 18000 to 22000 g, both 18000 and 22000 pass and 17999 does
    // not.
    if (peca >= minimo && peca <= maximo) {
        e.modo.PermiteGravar = true;
        return true;
    }
    // Out of range: the weighing is closed through SpeedButton10, the id, number and weight are
    // logged, and the message names the bound that was crossed.
    Cliques::chamar(n.cliques.SpeedButton10Click);
    const QString log = QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: %1 NÚMERO: %2 PESO: %3 ")
                            .arg(QString::number(p.idPesagem), geral(e.ordem.numero_carcaca),
                                 geral(double(peca) / 1000));
    e.setMensagem(log);
    const QString mascara = QStringLiteral("##,##0.00");
    const QString texto = peca < minimo ? tr("Peso Inválido !!! %1 abaixo do peso mínimo %2")
                                              .arg(formatFloat(mascara, double(peca) / 1000),
                                                   formatFloat(mascara, double(minimo) / 1000))
                                        : tr("Peso Inválido !!! %1 acima do peso máximo %2")
                                              .arg(formatFloat(mascara, double(peca) / 1000),
                                                   formatFloat(mascara, double(maximo) / 1000));
    n.avisos.TocarSom(1);
    mensagemPesagem(texto, 16);
    // The weight is still written unless the operator cancelled the message. A cancel withdraws
    // permission, and B_ConfirmaClick then ends without writing.
    e.modo.PermiteGravar = !e.Cancelou;
    return true;
}

// A reading counts only when one exists, it is later than leituraGravada (the reading recorded by
// the last write), and it arrived within limiteLeituraMs. With 3000 ms, a reading that arrived at
// 10000 ms is fresh at 12500 ms and stale at 13001 ms. The same reading is never recorded twice.
bool ConfirmacaoPesagem::leituraRecente() const
{
    const EstadoPeso& p = n.estado.peso;
    if (p.leituraPeso == 0 || p.leituraPeso <= p.leituraGravada)
        return false;
    return m_aquisicao.relogioMs() - p.chegadaLeituraPeso <= limiteLeituraMs;
}

// ---------------------------------------------------------------- writing

ReservaConsumo ConfirmacaoPesagem::reserva()
{
    // Lists what this confirmation consumes, the boxes read and the quarters about to be made, for
    // reservarConsumo to claim before any writing.
    const Estado& e = n.estado;
    const EstadoLeitura& l = e.leitura;
    // A piece the writing may quarter (automatic quartering): its slaughter record is claimed,
    // and a quarter made meanwhile by another station refuses it. A piece whose quarter's box was
    // shipped is left to the shipped check, which names the cause.
    const auto quarteioNovo = [&](qlonglong registro, int banda) {
        // Only sides 1 and 2 and piece types 1 to 3 are quartered, never with movement form S, and
        // only for an automatically quartered product.
        if (registro == 0 || banda < 1 || banda > 2 || l.tipo_peca < 1 || l.tipo_peca > 3 ||
            !quarteioAutomatico() || e.produto.vFormaMovimentacao == u"S")
            return false;
        Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_QuarteioExpedido), Query::Reused);
        q.bind(QStringLiteral("id_registro_abate"), registro)
            .bind(QStringLiteral("banda"), banda)
            .bind(QStringLiteral("tipo_peca"), l.tipo_peca);
        q.exec();
        return !q.next();
    };
    ReservaConsumo r;
    // Reader modes claim the box read, and also the composite box when a third party's composite
    // label was read.
    if (modoLeitor(e.formaEntrada())) {
        r.caixas << l.id_lote_entrada;
        if (l.LeuProdutoCompostoBalanca)
            r.caixas << l.Q_LoteEntrada.id_lote_entrada;
    }
    // While quarter labels are read, each label claims its quarter's box or a new quarter. When
    // etiquetas also holds (Leitor/Balança with more than one hook piece), the single-piece claim
    // below is skipped.
    const bool etiquetas = e.formaEntrada() == feLeitorBalanca &&
                           e.tela.SpinGancheira.valor.toInt() > 1 && e.modo.lendoEtiquetasQuarteio;
    if (e.modo.lendoEtiquetasQuarteio)
        for (const EtiquetaGancheira& et : l.qEtq) {
            if (const auto caixa =
                    caixaDoQuarteio(et.ID_REGISTRO_ABATE, et.BANDA, et.CODBAR_ETIQUETA))
                r.caixas << *caixa;
            else if (quarteioNovo(et.ID_REGISTRO_ABATE, et.BANDA))
                r.quartos << ReservaConsumo::Quarto{et.ID_REGISTRO_ABATE, et.BANDA, l.tipo_peca};
        }
    // A carcass piece read without its box: the piece's live quarter gives the box consumed, and
    // without one the piece is quartered now, which claims its slaughter record (two stations
    // that read the same piece would otherwise make two quarters of it).
    if (!etiquetas && modoLeitor(e.formaEntrada()) && l.id_registro_abate != 0 &&
        l.tipo_peca != 0 && (l.id_lote_entrada == 0 || l.LeuProdutoCompostoBalanca)) {
        // When a box was read (the composite case), the quarter's box is not added. Only a piece
        // read without a box claims it.
        if (const auto caixa = caixaDoQuarteio(l.id_registro_abate, int(l.banda), l.CodBarra)) {
            if (l.id_lote_entrada == 0)
                r.caixas << *caixa;
        } else if (quarteioNovo(l.id_registro_abate, int(l.banda))) {
            r.quartos << ReservaConsumo::Quarto{l.id_registro_abate, int(l.banda), l.tipo_peca};
        }
    }
    return r;
}

// Gives the box (id_lote_entrada) of the piece's first live quarter whose box is neither shipped
// nor cancelled. With a piece type it searches by slaughter record, side and piece type; without
// one, by box number. A missing key or no row gives nullopt.
std::optional<qlonglong> ConfirmacaoPesagem::caixaDoQuarteio(qlonglong registro, int banda,
                                                             const QString& numeroCaixa)
{
    const int tipoPeca = n.estado.leitura.tipo_peca;
    // A scale's piece names neither a carcass nor a box: it has no quarter to look up.
    if (tipoPeca != 0 ? registro == 0 : numeroCaixa.isEmpty())
        return std::nullopt;
    std::optional<Query> q;
    if (tipoPeca != 0) {
        q.emplace(n.db(), QString::fromUtf8(confirmacao::sql::Q_RegistroQuarteio), Query::Reused);
        q->bind(QStringLiteral("tipo_peca"), tipoPeca)
            .bind(QStringLiteral("id_registro_abate"), registro)
            .bind(QStringLiteral("banda"), banda);
    } else {
        q.emplace(n.db(), QString::fromUtf8(confirmacao::sql::Q_QuarteioCaixa), Query::Reused);
        q->bind(QStringLiteral("numero_caixa"), numeroCaixa);
    }
    q->exec();
    if (!q->next())
        return std::nullopt;
    // Column 1 is the box, not the quarter id.
    return q->value(1).toLongLong();
}

// Tells whether the product in Edit3 is quartered automatically. The answer is read at most once
// per confirmation, because B_ConfirmaClick resets the cache. Only a gerar_estoque_abate of X
// queries the database; any other value, or an unknown product, caches an empty record that reads
// as not automatic.
bool ConfirmacaoPesagem::quarteioAutomatico()
{
    if (!m_quarteioAutomatico) {
        m_quarteioAutomatico = QSqlRecord();
        if (campo(n.estado.ordem.Q_ParametroConfigZeran, "gerar_estoque_abate").toString() ==
            u"X") {
            Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_VerificaQuarteioAutomatico),
                    Query::Reused);
            q.bind(QStringLiteral("codigo_produto"), n.estado.tela.Edit3.texto.trimmed());
            q.exec();
            if (q.next())
                m_quarteioAutomatico = q.record();
        }
    }
    return numero(campo(*m_quarteioAutomatico, "quarteio_automatico")) == 1;
}

// Writes the pieces in one transaction, commits, shows the outcome and runs the closing. A refusal
// that undoes rolls back and discards the labels. A refusal that does not undo commits the pieces
// written before it. An error discards the labels and goes to falhaNaEscrita. A commit whose
// answer was lost is checked against the ids written.
void ConfirmacaoPesagem::escrever(Pesagem& p)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // From here the weighing is no longer new, and B_Confirma stays enabled only for a manual
    // weight or a prix scale.
    e.modo.Nova_Pesagem = false;
    t.B_Confirma.habilitar(t.ChkPesagemManual.marcado || e.balancas.prix());
    // In a hook or pallet batch, refusals and failures are queued rather than shown.
    const bool lote = e.leitura.lendo_gancheira || e.leitura.lendo_pallet;
    // Without m_etiquetas, m_semEtiquetas takes the label calls.
    EtiquetasPesagem& etiquetas = m_etiquetas ? *m_etiquetas : m_semEtiquetas;
    std::optional<RecusaEscrita> recusa;
    bool gravou = false;
    bool commitPerdido = false;
    QString falha;
    bool conexaoPerdida = false;
    // The labels go to the printer only once the writing is committed by us: a transaction the
    // host or a batch owns is theirs to end.
    bool liberar = false;
    try {
        Transaction tx(n.db());
        recusa = gravarPecas(p);
        // m_ids are cleared with the rollback, so nothing rolled back counts as written.
        if (recusa && recusa->desfazer) {
            tx.rollback();
            etiquetas.descartar();
            m_ids.clear();
        } else {
            // Destination and line-entry labels print only when every piece was written, since
            // they read what was written.
            if (!recusa) {
                // The labels come after the pieces, as they read what was written.
                m_mercado.reabrirVerificaDestino();
                if (numero(campo(e.ordem.Q_VerificaDestino, "imprime_etiqueta")) == 1)
                    etiquetas.imprimirEtiquetaDestino();
                if (numero(n.linha("localiza_op_said_prod_codbarra")) == 1)
                    etiquetas.imprimirEtiquetaEntradaLinha();
            }
            // Ownership is taken before the commit. Only our own commit may be recovered after a
            // lost connection; any other commit failure is rethrown to the outer handlers.
            const bool nossa = tx.ownsTransaction();
            try {
                tx.commit();
            } catch (const DatabaseError& erro) {
                if (!erro.isConnectionLoss() || !nossa)
                    throw;
                commitPerdido = true;
            }
            if (!commitPerdido) {
                // gravou needs at least one id, so a refusal on the first piece counts as nothing
                // recorded.
                gravou = !m_ids.isEmpty();
                liberar = nossa;
            }
        }
    } catch (const DatabaseError& erro) {
        // A database error is caught before the general Error, so a lost connection shows the
        // station's connection text rather than the driver's message.
        etiquetas.descartar();
        conexaoPerdida = erro.isConnectionLoss();
        falha = conexaoPerdida ? TF_Erro::textoConexaoPerdida() : erro.message();
    } catch (const Error& erro) {
        etiquetas.descartar();
        falha = erro.message();
    }
    if (commitPerdido) {
        // The commit went out and its answer was lost: look on a new session.
        try {
            // Only when pesagensGravadas confirms the ids are they taken as recorded and the
            // labels released. Otherwise, or when the check itself fails, the labels are discarded
            // and a lost connection is reported.
            if (pesagensGravadas(n.db(), m_ids)) {
                gravou = true;
                liberar = true;
            } else {
                etiquetas.descartar();
                conexaoPerdida = true;
                falha = TF_Erro::textoConexaoPerdida();
            }
        } catch (const Error&) {
            etiquetas.descartar();
            conexaoPerdida = true;
            falha = TF_Erro::textoConexaoPerdida();
        }
    }
    // A failure takes precedence over a refusal: a hook batch gets erroEtqGancheira, the ids are
    // dropped, and the failure is shown or queued.
    if (!falha.isEmpty()) {
        if (lote && e.leitura.lendo_gancheira)
            e.leitura.erroEtqGancheira = true;
        e.v_erro = true;
        m_ids.clear();
        falhaNaEscrita(falha);
    } else if (recusa) {
        mostrarRecusaEscrita(*recusa);
    }
    // The reading just recorded becomes leituraGravada, so leituraRecente refuses it for a second
    // confirmation.
    if (gravou)
        e.peso.leituraGravada = e.peso.leituraPeso;
    if (liberar) {
        // Recorded is recorded: a printer that fails now is reported as such, never as a
        // cancelled weighing the operator would weigh again.
        try {
            etiquetas.liberar();
        } catch (const Error& erro) {
            n.avisos.erro(erro.message());
        }
    }
    // The closing runs on every outcome.
    fechamento();
    // Only a write that neither failed nor was refused shows Label28 and starts Timer1, which
    // hides it later.
    if (falha.isEmpty() && !recusa) {
        t.Label28.mostrar(true);
        t.pnlMensagem.mostrar(false);
        Cliques::chamar(n.cliques.iniciarTimer1);
        caudaSucesso(true);
    }
}

// Claims the consumption, reads the server time once, and writes pieces 0 to pecas−1 in order. The
// first piece that refuses stops the loop, and its refusal is returned.
std::optional<ConfirmacaoPesagem::RecusaEscrita> ConfirmacaoPesagem::gravarPecas(Pesagem& p)
{
    // The claim is the writing's first act: what another station took meanwhile is refused
    // before anything is written.
    const ResultadoReserva reservado = reservarConsumo(n.db(), reserva());
    if (reservado != ResultadoReserva::reservado) {
        RecusaEscrita recusa;
        recusa.desfazer = true;
        // caixaTomada has its own message; any other failed claim gets the second one. Both undo
        // the writing.
        recusa.mensagem.texto = reservado == ResultadoReserva::caixaTomada
                                    ? tr("Etiqueta já lida na Desossa!")
                                    : tr("A Etiqueta já foi lida!");
        recusa.mensagem.fonte = 27;
        return recusa;
    }
    // One server time for all pieces, so a hook's pieces share their movement time.
    const QDateTime servidor = m_registro.DataMovimento(false, QString());
    // Kept across the pieces so that the composite box leaves stock on one piece only.
    bool compostoConsumido = false;
    for (int i = 0; i < p.pecas; ++i) {
        std::optional<RecusaEscrita> recusa = gravarPeca(p, i, servidor, compostoConsumido);
        if (recusa)
            return recusa;
    }
    return std::nullopt;
}

// Builds and writes the PesagemGravar of piece i, with a new quarter and box when one is due, its
// hide record and the next number. When a check fails it returns a refusal instead, and that piece
// is not written.
std::optional<ConfirmacaoPesagem::RecusaEscrita>
ConfirmacaoPesagem::gravarPeca(Pesagem& p, int i, const QDateTime& servidor,
                               bool& compostoConsumido)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    EstadoLeitura& l = e.leitura;
    const int modo = e.formaEntrada();
    const bool leitor = modoLeitor(modo);
    // Hook pieces match their label by ID_ETIQUETA, which counts from 1, so piece 0 takes label 1.
    // With duplicate numbers the last label wins; a piece without a label uses the station's
    // reading.
    const bool gancheira = modo == feLeitorBalanca && t.SpinGancheira.valor.toInt() > 1 &&
                           e.modo.lendoEtiquetasQuarteio;
    const EtiquetaGancheira* etiqueta = nullptr;
    if (gancheira)
        for (const EtiquetaGancheira& et : l.qEtq)
            if (et.ID_ETIQUETA == i + 1)
                etiqueta = &et;
    // Panel refusals do not undo, so pieces written before this one stay and are committed.
    const auto recusaPainel = [](const QString& texto) {
        RecusaEscrita r;
        r.mensagem.tipo = MensagemAdiada::painel;
        r.mensagem.texto = texto;
        r.mensagem.fonte = 20;
        return r;
    };

    // a. The piece's live quarter.
    const std::optional<qlonglong> quarteioVivo =
        etiqueta ? caixaDoQuarteio(etiqueta->ID_REGISTRO_ABATE, etiqueta->BANDA,
                                   etiqueta->CODBAR_ETIQUETA)
                 : caixaDoQuarteio(l.id_registro_abate, int(l.banda), l.CodBarra);
    const bool temQuarteio = quarteioVivo.has_value();
    // 0 when the piece has no live quarter. The box chosen next is none in scale mode; otherwise a
    // box already read is kept, or else the quarter's box or the entry lot's box. That value stays
    // in l for the following pieces.
    const qlonglong caixaQuarteio = quarteioVivo.value_or(0);

    // b. The product's automatic quartering, read once per confirmation and only where it
    // decides something: a carcass piece, or a line with its own address.

    // c. The box the piece comes from.
    if (modo == feBalanca)
        l.id_lote_entrada = 0;
    else if (!etiqueta && l.id_lote_entrada == 0)
        l.id_lote_entrada = caixaQuarteio ? caixaQuarteio : l.Q_LoteEntrada.id_lote_entrada;
    // A hook label's piece comes from its own quarter's box, never from the piece before it.
    const qlonglong caixaLida = etiqueta ? caixaQuarteio : l.id_lote_entrada;

    PesagemGravar g;
    // d. A new quarter of a carcass piece, with its box: only for a piece with a slaughter record
    // (a quarter must name its carcass), and then the weighing consumes the new box, unless a
    // box other than a third party's composite one was read: that box is what is weighed.
    // Its carcass is the one recorded with the weighing: a label's, or the one read in a reader
    // mode; none otherwise.
    const qlonglong registro = etiqueta ? etiqueta->ID_REGISTRO_ABATE : l.id_registro_abate;
    // Only a label or a reader mode names the carcass that a new quarter belongs to.
    const qlonglong registroQuarteio =
        etiqueta ? etiqueta->ID_REGISTRO_ABATE : (leitor ? l.id_registro_abate : 0);
    // A new quarter needs no live quarter, a carcass, a movement form other than S, no box read
    // (or a composite one), and an automatically quartered product.
    const bool novoQuarteio =
        !temQuarteio && registroQuarteio != 0 && e.produto.vFormaMovimentacao != u"S" &&
        (caixaLida == 0 || l.LeuProdutoCompostoBalanca) && quarteioAutomatico();
    qlonglong caixaDaPeca = caixaLida;
    if (novoQuarteio) {
        FormatoNumeroCaixa formato;
        formato.formato_numero_caixa =
            campo(e.ordem.Q_ParametroNumeroEtiqueta, "formato_numero_caixa").toString();
        formato.imprime_empresa =
            numero(campo(e.ordem.Q_ParametroNumeroEtiqueta, "imprime_empresa")) == 1;
        formato.codigo_fabrica = n.linha("codigo_fabrica").toInt();
        // The new box gets a number in the format of the order's label parameters.
        g.numero_caixa = novoNumeroCaixa(n.db(), formato);
        // The composite box's data goes on the first new quarter only, through compostoConsumido.
        if (l.LeuProdutoCompostoBalanca && !compostoConsumido) {
            // One box leaves stock once, however many pieces come out of it.
            const QSqlRecord& c = l.Q_LoteEntrada.linha;
            g.PRODUTO_COMPOSTO = 1;
            g.ID_LOTE_ENTRADA_COMPOSTO = l.Q_LoteEntrada.id_lote_entrada;
            g.especie_movimento_composicao = campo(c, "especie_movimento").toString();
            g.numero_caixa_composicao = campo(c, "numero_caixa").toString();
            g.tipo_movimento_composicao = campo(c, "tipo_movimento").toInt();
            g.peso_composicao = numero(campo(c, "peso"));
            g.id_parametro_lote_composicao = campo(c, "id_parametro_lote").toLongLong();
            g.quantidade_composicao = numero(campo(c, "quantidade"));
            g.id_linha_producao_composicao = campo(c, "id_linha_producao").toLongLong();
            g.codigo_almoxarifado_composicao = campo(c, "codigo_almoxarifado").toInt();
            compostoConsumido = true;
        }
        // The quarter and its box take fresh ids, and the piece is then weighed as that new box.
        g.id_quarteio =
            Query(n.db(), QString::fromUtf8(confirmacao::sql::ProximoQuarteio), Query::Reused)
                .scalar()
                .toLongLong();
        caixaDaPeca =
            Query(n.db(), QString::fromUtf8(confirmacao::sql::ProximoLoteEntrada), Query::Reused)
                .scalar()
                .toLongLong();
        g.INSERE_QUARTEIO = 1;
        // The tare of one box holding one piece; a negative total refuses the piece.
        Query tara(n.db(), QString::fromUtf8(confirmacao::sql::Q_Tara), Query::Reused);
        tara.bind(QStringLiteral("sequencial_produto"), p.sequencialProduto);
        const double taraTotal = numero(tara.scalar());
        if (taraTotal < 0)
            return recusaPainel(
                tr("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro "
                   "do produto as embalagens cadastradas, embalagem individual e coletiva!"));
        g.tara_total = taraTotal;
        g.codigo_almoxarifado = n.linha("codigo_almoxarifado_producao").toInt();
        g.tipo_peca = l.tipo_peca;
        if (const qlonglong carcaca =
                etiqueta ? etiqueta->ID_CARCACA_PESAGEM : l.id_carcaca_pesagem)
            g.id_carcaca_pesagem = carcaca;
        // Stored as zero or negative, whatever the sign shown: 1.5 and −1.5 both give −1.5.
        g.tara = -std::abs(e.peso.taraExibida);
        g.id_linha_producao = n.lista("id_linha_producao").toLongLong();
        g.tipo_movimento = campo(e.ordem.Q_Parametros, "tipo_mov_quarteio_entrada").toInt();
        g.especie_movimento =
            campo(e.ordem.Q_Parametros, "especie_relacionada_quarteio").toString();
        const QDate producao = n.lista("data_producao").toDate();
        // Validity is the production date plus the product's days; without a valid production date
        // it stays unset.
        if (producao.isValid())
            g.data_validade = producao.addDays(campo(p.produto, "dias_validade").toInt());
        // Individual packaging per piece plus one collective packaging: 0.05 kg with 3 pieces and
        // 0.4 kg gives 0.55 kg.
        g.tara_embalagem = numero(campo(p.produto, "embalagem_individual")) * p.pecas +
                           numero(campo(p.produto, "embalagem_coletiva"));
        g.tara_caixa = numero(campo(p.produto, "peso_embalagem"));
        g.codigo_sif = campo(e.ordem.Q_ParametroNumeroEtiqueta, "sif").toString();
    } else {
        g.INSERE_QUARTEIO = 0;
    }

    // e. The weighing.
    g.NUMERO = int(e.ordem.numero_carcaca);
    g.SEQUENCIAL_PRODUTO = p.sequencialProduto;
    g.ID_PESAGEM_DESOSSA = p.idPesagem;
    g.ID_ORDEM_PRODUCAO = e.ordem.idOrdem();
    g.USUARIO = e.ordem.Usuario_conectado;
    g.FORMA_ENTRADA = QString(valorFormaEntrada(modo));

    // f. Tares that cannot be negative.
    if (numero(t.edtTaraGancheira.valor) < 0) {
        // Negative tares refuse the piece, and focus moves only to a field that is enabled.
        RecusaEscrita r = recusaPainel(tr("Valor da tara gancheira não pode ser menor que zero!"));
        if (t.edtTaraGancheira.habilitado)
            r.foco = "edtTaraGancheira";
        return r;
    }
    if (numero(t.NumEdit1.valor) < 0) {
        RecusaEscrita r = recusaPainel(tr("Valor da tara carretilha não pode ser menor que zero!"));
        if (t.NumEdit1.habilitado)
            r.foco = "NumEdit1";
        return r;
    }

    // g. Tares, weight and side.
    if (p.pecas == 1)
        g.TARA_GANCHEIRA = numero(t.edtTaraGancheira.valor);
    g.TARA_CARRETILHA = numero(t.NumEdit1.valor);
    g.TARA_GANCHEIRA_PRODUTO = e.produto.tara_gancheira_produto;
    g.TARA_CARRETILHA_PRODUTO = e.produto.tara_carretilha_produto;
    // This piece's share from pesosDasPecas.
    g.PESO = double(p.gramas[i]) / 1000;
    if (l.banda == 1 || l.banda == 2)
        g.BANDA = int(l.banda);

    // h. The hook label of this piece, or the station's looks-ups.
    QVariant especie;
    // A label overrides the product, order, species, typing, quality, carcass and side of the
    // station's reading. Label fields that are null, 0 or out of range are skipped.
    if (etiqueta) {
        g.SEQUENCIAL_PRODUTO = etiqueta->SEQUENCIAL_PRODUTO;
        g.ID_ORDEM_PRODUCAO = etiqueta->ID_ORDEM_PRODUCAO;
        especie = etiqueta->ID_ESPECIE;
        if (!etiqueta->ID_ESPECIE.isNull())
            g.ID_ESPECIE_GADO = etiqueta->ID_ESPECIE.toLongLong();
        if (!etiqueta->ID_TIPIFICACAO.isNull())
            g.ID_TIPIFICACAO_GADO = etiqueta->ID_TIPIFICACAO.toLongLong();
        if (!etiqueta->ID_QUALIDADE.isNull())
            g.ID_QUALIDADE_CARCACA = etiqueta->ID_QUALIDADE.toLongLong();
        g.ETIQUETA_RASTREABILIDADE = etiqueta->CODBAR_ETIQUETA;
        if (etiqueta->ID_CARCACA_PESAGEM)
            g.id_carcaca_pesagem = etiqueta->ID_CARCACA_PESAGEM;
        if (etiqueta->ID_REGISTRO_ABATE > 0)
            g.ID_REGISTRO_ABATE = etiqueta->ID_REGISTRO_ABATE;
        if (etiqueta->BANDA == 1 || etiqueta->BANDA == 2)
            g.BANDA = etiqueta->BANDA;
        g.ATUALIZA_TARA_GANCHEIRA = 1;
        // Only one piece without a label takes the hook's whole tare above; a labelled hook
        // divides it evenly, so 6 kg over 3 pieces gives 2 kg each.
        g.TARA_GANCHEIRA = numero(t.edtTaraGancheira.valor) / p.pecas;
        if (caixaQuarteio)
            caixaDaPeca = caixaQuarteio;
        // Each label's species is checked against the lot. This refusal undoes the whole writing
        // and is followed by the write error.
        if (e.ordem.utiliza_rendimento == 1 && !loteValido(especie)) {
            RecusaEscrita r;
            r.desfazer = true;
            r.mensagem.texto =
                tr("Lote Informado não permitido para o usuário ou Espécie de Gado código %1. "
                   "Checar Cadastro de permissões do Lote e Espécies de Gado!!!")
                    .arg(especie.toString());
            r.mensagem.fonte = 20;
            r.erroAposMensagem = true;
            return r;
        }
    } else {
        // Without labels, species, typing and quality come from the combo boxes only while their
        // panel shows; empty choices are skipped.
        if (t.pnlDadosEspecie.visivel) {
            especie = chave(t.DBLookupComboBox1);
            if (!especie.isNull())
                g.ID_ESPECIE_GADO = especie.toLongLong();
            if (const QVariant v = chave(t.DBLookupComboBox2); !v.isNull())
                g.ID_TIPIFICACAO_GADO = v.toLongLong();
            if (const QVariant v = chave(t.DBLookupComboBox3); !v.isNull())
                g.ID_QUALIDADE_CARCACA = v.toLongLong();
        }
        if (leitor && !t.Edit6.texto.isEmpty())
            g.ETIQUETA_RASTREABILIDADE = t.Edit6.texto;
        if (leitor && l.id_registro_abate != 0)
            g.ID_REGISTRO_ABATE = l.id_registro_abate;
    }

    // i. Address, box and place.
    const QVariant enderecoEscolhido = chave(t.DBLookupComboBox4);
    // The address is the one read in a reader mode, else the one chosen. The line's address
    // overrides both for an automatically quartered product.
    if (leitor && l.id_endereco_almoxarifado != 0)
        g.ID_ENDERECO_ALMOXARIFADO = l.id_endereco_almoxarifado;
    else if (!enderecoEscolhido.isNull())
        g.ID_ENDERECO_ALMOXARIFADO = enderecoEscolhido.toLongLong();
    if (!n.linha("id_endereco_almoxarifado").isNull() && quarteioAutomatico())
        g.ID_ENDERECO_ALMOXARIFADO = n.linha("id_endereco_almoxarifado").toLongLong();
    // A box of 0 leaves ID_LOTE_ENTRADA unset.
    if (caixaDaPeca != 0)
        g.ID_LOTE_ENTRADA = caixaDaPeca;
    if (n.contexto.UsandoLocalProducao)
        g.ID_LOCAL_PRODUCAO = n.contexto.LocalProducao;

    // j. Yield control: the piece's family, the date of the movement and the lot. A refusal's
    // log names this piece: its weighing id, number and weight.
    const QString logPeca = QStringLiteral(" ID_PESAGEM: %1 NÚMERO: %2 PESO: %3 ")
                                .arg(QString::number(p.idPesagem), geral(e.ordem.numero_carcaca),
                                     geral(double(p.gramas[i]) / 1000));
    // Only yield control checks the family. On Leitor/Balança with a piece type, the product must
    // be a material of the piece's reference family; otherwise of the list's family.
    if (e.ordem.utiliza_rendimento == 1) {
        const QString codigo = t.Edit3.texto.trimmed();
        if (modo == feLeitorBalanca && l.tipo_peca != 0) {
            Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_ParametroRendimento),
                    Query::Reused);
            q.bind(QStringLiteral("tipo_peca"), l.tipo_peca)
                .bind(QStringLiteral("codigo_produto"), codigo);
            q.exec();
            if (!q.next()) {
                // Piece types 1 and 2 have their own text, and any other type takes the third. The
                // texts are only marked here and are translated by tr below.
                const char* modelo =
                    l.tipo_peca == 1
                        ? QT_TRANSLATE_NOOP("zeran::ConfirmacaoPesagem",
                                            "O produto %1 - %2 não pertence a família do "
                                            "Traseiro!. Verifique nos Parâmetros de Rendimento!!")
                    : l.tipo_peca == 2
                        ? QT_TRANSLATE_NOOP("zeran::ConfirmacaoPesagem",
                                            "O produto %1 - %2 não pertence a família da PA!. "
                                            "Verifique nos Parâmetros de Rendimento!!")
                        : QT_TRANSLATE_NOOP("zeran::ConfirmacaoPesagem",
                                            "O produto %1 - %2 não pertence a família do "
                                            "Dianteiro!. Verifique nos Parâmetros de "
                                            "Rendimento!!");
                RecusaEscrita r;
                r.pesagem = true;
                r.log = logPeca;
                r.mensagem.texto = tr(modelo).arg(codigo, campo(p.produto, "descricao").toString());
                r.mensagem.fonte = 14;
                return r;
            }
        } else if (!n.lista("id_familia").isNull() && n.lista("operacao").toString() != u"R" &&
                   e.produto.vFormaMovimentacao != u"S" &&
                   l.Q_LoteEntrada.id_item_tabela_pcp == 0) {
            // The list's family is checked only with a family set, an operation other than R, a
            // movement form other than S, and an entry lot with no planning item.
            Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_Familia), Query::Reused);
            q.bind(QStringLiteral("id_familia"), n.lista("id_familia"))
                .bind(QStringLiteral("codigo_produto"), codigo);
            q.exec();
            if (!q.next()) {
                RecusaEscrita r;
                r.pesagem = true;
                r.log = logPeca;
                // This refusal also closes the weighing and focuses Edit4, after the transaction
                // ends.
                r.fecharPesagem = true;
                r.foco = "Edit4";
                r.mensagem.texto = tr("Produto não permitido porque não pertence à Família %1!")
                                       .arg(n.lista("desc_familia").toString());
                r.mensagem.fonte = 12;
                return r;
            }
        }
        // Under yield control the movement date comes from the server time and the day's start
        // hour parameter; otherwise the server time is used as it is.
        g.DATA_MOVIMENTO = dataMovimento(
            servidor, true, campo(e.ordem.Q_Parametros, "hora_inicio_dia").toString().trimmed());
        if (e.produto.id_parametro_lote != 0)
            g.ID_PARAMETRO_LOTE = e.produto.id_parametro_lote;
    } else {
        g.DATA_MOVIMENTO = servidor;
    }

    // k. The terminal.
    g.NOME_TERMINAL = e.ordem.nomeTerminal;

    // l. A carcass piece already shipped.
    if (registro != 0) {
        // Refused when the carcass piece has a shipped, live, uncancelled quarter box in the
        // company. In reader modes a nonzero box read narrows the match; elsewhere any box counts.
        Query q(n.db(), QString::fromUtf8(confirmacao::sql::Q_CaixaExpedida), Query::Reused);
        q.bind(QStringLiteral("codigo_empresa"), n.codigoEmpresa())
            .bind(QStringLiteral("id_registro_abate"), registro)
            .bind(QStringLiteral("banda"), etiqueta ? etiqueta->BANDA : int(l.banda))
            .bind(QStringLiteral("tipo_peca"), l.tipo_peca)
            .bind(QStringLiteral("id_lote_entrada"), leitor ? caixaLida : 0);
        q.exec();
        if (q.next()) {
            RecusaEscrita r = recusaPainel(tr("Esta etiqueta ja foi expedida no sistema!!"));
            // With CheckBox2, the label field is cleared for a new read.
            r.limparEdit6 = t.CheckBox2.marcado;
            return r;
        }
    }

    // n. Recipient, rods, balance beam and the hanging rail's order.
    if (t.pnlRecipienteIndustrial.visivel)
        for (const QSqlRecord& rec : e.consultas.Q_RecipienteIndustrial)
            if (rec.value(QStringLiteral("id_recipiente_industrial")) ==
                t.cmbRecipienteIndustrial.valor) {
                // The chosen recipient is looked up in the station's list for its id and weight;
                // with no match both stay unset.
                g.ID_RECIPIENTE_INDUSTRIAL =
                    rec.value(QStringLiteral("id_recipiente_industrial")).toLongLong();
                g.PESO_RECIPIENTE = numero(rec.value(QStringLiteral("peso")));
            }
    g.QTDE_VARA = numero(t.edtVaras.valor);
    g.TARA_TOTAL_VARA = e.peso.vTaraTotalVara;
    g.TARA_BALANCIM = numero(t.edtTaraBalancim.valor);
    if (e.ordem.id_tabela_pcp_tendal != 0)
        g.id_tabela_pcp_tendal = qlonglong(e.ordem.id_tabela_pcp_tendal);

    // o. The record, its hide record and the next number.
    m_registro.PrincipalGrava(g);
    // The id joins m_ids only after PrincipalGrava above, so m_ids lists what was sent for
    // writing; the hide record follows.
    m_ids << p.idPesagem;
    Query capote(n.db(), QString::fromUtf8(confirmacao::sql::Q_PesagemCapote), Query::Reused);
    capote.bind(QStringLiteral("p_id_pesagem_desossa"), p.idPesagem);
    capote.exec();
    // The number advances with each piece. The next id is drawn only between pieces, since the
    // first one came from limites.
    m_totais.AtualizaNumeroCarcaca();
    if (i < p.pecas - 1)
        p.idPesagem =
            Query(n.db(), QString::fromUtf8(confirmacao::sql::ProximaPesagem), Query::Reused)
                .scalar()
                .toLongLong();
    return std::nullopt;
}

// Shows a write refusal after the transaction has ended. In a hook or pallet batch only the
// message is queued in mensagensLote, and the closing, clearing and focus steps are skipped.
void ConfirmacaoPesagem::mostrarRecusaEscrita(const RecusaEscrita& r)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    marcarRecusa();
    if (e.leitura.lendo_gancheira || e.leitura.lendo_pallet) {
        // The batch's transaction is still open: the batch shows it once it is over.
        e.leitura.mensagensLote << r.mensagem;
        return;
    }
    // Order: close the weighing, clear Edit6, move focus, sound, message, then the write error
    // when asked for.
    if (r.fecharPesagem)
        Cliques::chamar(n.cliques.SpeedButton10Click);
    if (r.limparEdit6) {
        t.Edit6.habilitar(true);
        t.Edit6.texto.clear();
        t.focar("Edit6");
        e.leitura.CodBarra.clear();
    }
    if (r.foco)
        t.focar(r.foco);
    n.avisos.TocarSom(1);
    if (r.pesagem) {
        e.setMensagem(r.log);
        mensagemPesagem(r.mensagem.texto, r.mensagem.fonte);
    } else if (r.mensagem.tipo == MensagemAdiada::painel) {
        n.avisos.mensagemPainel(r.mensagem.texto, r.mensagem.fonte);
    } else {
        n.avisos.mensagemLinha(r.mensagem.texto, r.mensagem.fonte);
    }
    // A lot refusal on a hook label also ends with the write error.
    if (r.erroAposMensagem)
        falhaNaEscrita(r.mensagem.texto);
}

// Adds the cancelled-process line to the cause. In a batch it is queued as a line message of size
// 20; otherwise the screen is prepared and an error prompt with only Ok is shown.
void ConfirmacaoPesagem::falhaNaEscrita(const QString& texto)
{
    Estado& e = n.estado;
    const QString completo =
        texto + u'\n' + tr("Problemas ao confirmar processo. Processo cancelado!");
    if (e.leitura.lendo_gancheira || e.leitura.lendo_pallet) {
        e.leitura.mensagensLote << MensagemAdiada{MensagemAdiada::linha, completo, 20};
        return;
    }
    n.avisos.preparar();
    ask({PromptKind::Error, tr(".:: Erro ::."), completo, QMessageBox::Ok, QMessageBox::Ok,
         nullptr});
}

// Runs after every write attempt. It reopens Edit6 for a manual weight with a USB reader, drops
// the hook labels and the barcode, refreshes the totals, and starts the pause for a prix scale;
// fim may then ask that pause to restore Pesando.
void ConfirmacaoPesagem::fechamento()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (t.ChkPesagemManual.marcado && e.leitura.leitor_usb) {
        t.Edit6.habilitar(true);
        t.focar("Edit6");
    }
    e.modo.lendoEtiquetasQuarteio = false;
    e.leitura.qEtq.clear();
    t.Edit6.texto.clear();
    e.leitura.CodBarra.clear();
    // The closing never raises a second error over the first: a session still lost shows its
    // refresh failure on the next action.
    try {
        m_totais.fechamentoPesagem();
    } catch (const Error& erro) {
        qCWarning(lcConfirmacao) << "closing after a writing:" << erro.message();
    }
    if (e.balancas.prix())
        pausaPrix(false);
}

// The tail of a confirmation that was not refused, written or not: OK sound, weight cleared, next
// weighing prepared. gravou decides the last confirmed barcode: empty after a write, the read one
// when nothing was written.
void ConfirmacaoPesagem::caudaSucesso(bool gravou)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    EstadoLeitura& l = e.leitura;
    const int modo = e.formaEntrada();
    n.avisos.TocarSom(0);
    e.peso.Peso_Gravar = 0;
    if (modo == feManual || modoLeitor(modo)) {
        t.focar("Edit2");
        t.B_Confirma.habilitar(true);
        e.modo.Nova_Pesagem = true;
    }
    // On Leitor/Balança the caption is set to F1-E&ncerrar, SpeedButton10's handler runs, then the
    // button is disabled.
    if (modo == feLeitorBalanca) {
        t.SpeedButton10.texto = QStringLiteral("F1-E&ncerrar");
        t.SpeedButton10.temTexto = true;
        Cliques::chamar(n.cliques.SpeedButton10Click);
        t.SpeedButton10.habilitar(false);
    }
    if (modoLeitor(modo) && t.CheckBox2.marcado &&
        e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"))
        l.leitor_usb = true;
    l.LeuEtiquetaRastreabilidade = false;
    l.vUltimoCodigoBarraConfirmado = gravou ? QString() : l.CodBarra;
}

// Runs on every exit of B_ConfirmaClick. An error on a prix scale starts the pause that restores
// Pesando. A reader mode with a type L reader always ends with erroUSB set and Edit6 focused, on
// success too.
void ConfirmacaoPesagem::fim()
{
    Estado& e = n.estado;
    if (e.balancas.prix() && (e.v_erro || e.leitura.erroUSB))
        pausaPrix(true);
    const int modo = e.formaEntrada();
    if (modoLeitor(modo) && e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L")) {
        e.leitura.erroUSB = true;
        e.tela.Edit6.habilitar(true);
        e.tela.focar("Edit6");
    }
}

// Restarts the 3 s pause. The pesando request accumulates until cancelarPausaPrix, so a true
// request followed by a false one still restores Pesando on timeout.
void ConfirmacaoPesagem::pausaPrix(bool pesando)
{
    m_pausaPesando = m_pausaPesando || pesando;
    m_pausa.start();
}

// Stops a pending pause and forgets its pesando request; the timeout's effects on the button and
// label do not run.
void ConfirmacaoPesagem::cancelarPausaPrix()
{
    m_pausa.stop();
    m_pausaPesando = false;
}

} // namespace zeran
