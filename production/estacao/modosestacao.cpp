/*
 * Switches the station between its entry modes (scale, reader-and-scale, reader only, manual),
 * opens and closes the displayed weighing, follows the chosen order, maps the function keys and
 * runs a few commands. Every handler works on the shared state in n.estado and its screen
 * components, and hands device and tare work to the concern's helpers. A station entry in
 * n.cliques, when present, runs in place of the helper's own handler. The weighing's open state is
 * never stored: it is read back from the F1 caption, so legendaF1 and pesagemAberta must stay in
 * step. A mode change checks the device configuration before it touches anything else.
 */
#include "production/estacao/modosestacao.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>

namespace zeran {

namespace modos::sql {
// Layouts of the materials already entered in the order (the opening lists the same ones).
const char* const Q_EtiquetasMaterial = R"(SELECT DISTINCT M.id_layout_exp
  FROM zeran_pec.pesagem_desossa PD
  JOIN zeran_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  JOIN zeran_mat.material M ON M.codigo_material = P.codigo_material
 WHERE PD.id_ordem_producao = :ID_ORDEM_PRODUCAO
   AND M.id_layout_exp IS NOT NULL)";
} // namespace modos::sql

namespace {

QString tr(const char* texto)
{
    return QCoreApplication::translate("zeran::ModosEstacao", texto);
}

// The captions are kept as untranslated sources: pesagemAberta compares the F1 button's text with
// LegendaEncerrar, so the two captions must stay distinct.
const char* const LegendaAbrir = QT_TRANSLATE_NOOP("zeran::Tela", "F1-&Abrir");
const char* const LegendaEncerrar = QT_TRANSLATE_NOOP("zeran::Tela", "F1-E&ncerrar");

// The key list the GRF package choice reads.
constexpr int chaveGrf = 99;

// The station's entry when it has one (so what the station adds around its handlers runs here
// too), else the concern's handler itself.
template <typename F> void chamarOu(const Cliques::Acao& acao, F&& proprio)
{
    if (acao)
        acao();
    else
        proprio();
}

} // namespace

// ------------------------------------------------------------------------------ helpers

bool ModosEstacao::habilitado(const Exibicao& botao) const
{
    // A locked-down station has every input disabled, whatever the component's own state says.
    return botao.habilitado && !n.estado.modo.bloqueada;
}

// A hidden field takes no focus even when enabled; the Ctrl+F2 and Ctrl+F3 shortcuts rely on this.
bool ModosEstacao::podeFocar(const Exibicao& campo) const
{
    return campo.visivel && habilitado(campo);
}

bool ModosEstacao::pesagemAberta() const
{
    // Open means the F1 button offers to close; only legendaF1(true) puts that caption there.
    return n.estado.tela.SpeedButton10.texto == QLatin1String(LegendaEncerrar);
}

void ModosEstacao::legendaF1(bool aberta)
{
    // While a weighing is open the caption offers to close it in red; while it is closed, it
    // offers to open it in dark green.
    Exibicao& b = n.estado.tela.SpeedButton10;
    b.definirFonte(aberta ? LegendaEncerrar : LegendaAbrir);
    b.corFonte = aberta ? QColor(Qt::red) : QColor(Qt::darkGreen);
}

void ModosEstacao::desmarcarGancheira()
{
    Exibicao& gancheira = n.estado.tela.cbGancheira;
    // An unchecked hook is left alone, so the tare handler runs only on a real uncheck and never
    // removes the hook's tare twice.
    if (!gancheira.marcado)
        return;
    // The hook's tare goes with the hook: its handler runs as for a click.
    gancheira.marcado = false;
    chamarOu(n.cliques.cbGancheiraClick, [this] { m_pesoTaras.cbGancheiraClick(); });
}

void ModosEstacao::marcarCheckBox2(bool marcado)
{
    Exibicao& cb = n.estado.tela.CheckBox2;
    // No change, no call: CheckBox2Click runs once per real toggle.
    if (cb.marcado == marcado)
        return;
    // With a keyboard-wedge reader this is what enables and focuses Edit6 in the reader modes.
    cb.marcado = marcado;
    chamarOu(n.cliques.CheckBox2Click, [this] { m_aquisicao.CheckBox2Click(); });
}

bool ModosEstacao::configuracaoValida()
{
    // Only the first missing setting is reported, checked in this order: a serial scale with no
    // port (unless the terminal has no serial port), an IP scale with no IP, then a reader mode
    // with no reader port unless the reader is a keyboard wedge ("L"). For example,
    // reader-and-scale over "I" with a blank IP gets the IP message.
    const int modo = n.estado.formaEntrada();
    const bool balanca = modo == feBalanca || modo == feLeitorBalanca;
    const TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    const char* falta = nullptr;
    if (balanca && p.balancaComunicacao == u"S" && p.PortaComunicacao.trimmed().isEmpty() &&
        p.TerminalSemPortaSerial == 0)
        falta = QT_TRANSLATE_NOOP(
            "zeran::ModosEstacao",
            ". É necessário configurar a porta da Balança em Parâmetros de Produção!!");
    else if (balanca && p.balancaComunicacao == u"I" && p.balancaIP.trimmed().isEmpty())
        falta = QT_TRANSLATE_NOOP(
            "zeran::ModosEstacao",
            ". É necessário configurar o IP da Balança em Parâmetros de Produção!!");
    else if (modoLeitor(modo) && p.PortaComunicacaoLeitor.trimmed().isEmpty() &&
             p.TipoLeitor != u"L")
        falta = QT_TRANSLATE_NOOP(
            "zeran::ModosEstacao",
            ". É necessário configurar a porta do Leitor em Parâmetros de Produção!!");
    if (!falta)
        return true;
    // The translated text starts with ". ", which joins it to the terminal's name.
    n.avisos.erro(tr("Terminal: ") + n.contexto.NomeTerminal + tr(falta));
    return false;
}

// ------------------------------------------------------------------------------ the mode

void ModosEstacao::cxRadioGroup1Click()
{
    // Any pause is cancelled before the configuration check, so it ends even when the mode then
    // stays as it was.
    Cliques::chamar(n.cliques.cancelarPausaPrix);
    Estado& e = n.estado;
    Tela& t = e.tela;
    const int modo = e.formaEntrada();
    const bool balanca = modo == feBalanca || modo == feLeitorBalanca;

    // A device the mode needs is not configured: the mode stays selected, and nothing has moved
    // yet, so the devices and panels stay as they were.
    if (!configuracaoValida())
        return;

    m_dispositivos.ajustarComboBalanca();

    // Without the manual-weighing right the checkbox is left untouched. With it, reader-and-scale
    // shows the checkbox only for a user with the reader right on stock-control version 1; the
    // other scale and reader cases hide and untick it; manual mode leaves it as it is.
    if (e.ordem.direito("permite_pesagem_desossa_manual")) {
        const bool comLeitor = e.ordem.direito("pesagem_desossa_leitor");
        if (modo == feLeitorBalanca && comLeitor && e.ordem.versaoControleEstoque == 1) {
            t.ChkPesagemManual.mostrar(true);
        } else if ((modo == feLeitorBalanca && !comLeitor) || modo == feBalanca ||
                   modo == feLeitor) {
            t.ChkPesagemManual.mostrar(false);
            t.ChkPesagemManual.marcado = false;
        }
    }

    // The label panel and CheckBox2 are reset here, and only the reader branches below show them
    // again.
    t.Panel_Etiqueta.mostrar(false);
    marcarCheckBox2(false);
    // SpeedButton10Click checks the order's state only while this flag is set, so the manual
    // mode's own click skips those checks.
    e.modo.verifica_forma_entrada = modo != feManual;
    t.pnlQtdManual.mostrar(modo == feManual && !e.ordem.Q_Funcionario.isEmpty() &&
                           e.ordem.direito("permite_pesagem_desossa_manual"));
    // Leaving the scale modes also unchecks the hook, which takes its tare off with it.
    t.Panel3.habilitar(balanca);
    t.cbGancheira.habilitar(balanca);
    if (!balanca)
        desmarcarGancheira();

    // When modoBalancaOuManual returns false, the product's mode change has already run
    // cxRadioGroup1Click in full, and going on would overwrite that mode's screen with this one's.
    if (modo != feLeitor) {
        if (!modoBalancaOuManual(modo))
            return; // a nested mode change did the whole work
    } else {
        modoLeitorSomente();
    }

    // With a keyboard-wedge reader CheckBox2 stays checked and hidden, so Edit6 keeps taking the
    // reader's typing and F12 cannot untick it.
    if (modoLeitor(modo) && e.balancas.parametroPeriferico.TipoLeitor == u"L") {
        marcarCheckBox2(true);
        t.CheckBox2.mostrar(false);
        t.Panel_Etiqueta.mostrar(true);
    }

    // Confirm is enabled for manual entry, a ticked manual weighing or a scale read through prix;
    // any other mode waits for a weight.
    t.B_Confirma.habilitar(modo == feManual || t.ChkPesagemManual.marcado || e.balancas.prix());
    e.modo.Nova_Pesagem = true;

    // The tare handlers run last, once the mode's panels and checkboxes are final.
    chamarOu(n.cliques.habilitaPaineisTara, [this] { m_pesoTaras.habilitaPaineisTara(); });
    chamarOu(n.cliques.carregarUltimoRecipiente,
             [this] { m_pesoTaras.carregarUltimoRecipiente(); });
    chamarOu(n.cliques.setTaraRecipiente, [this] { m_pesoTaras.setTaraRecipiente(); });
}

bool ModosEstacao::modoBalancaOuManual(int modo)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    const bool balanca = modo == feBalanca || modo == feLeitorBalanca;

    // Scale and manual modes pause the reader and close it only when it is a serial one ("S"); the
    // other modes reopen and resume it.
    ajustarPainelEnderecamento();
    if (modo == feBalanca || modo == feManual) {
        m_dispositivos.pausarLeitor();
        if (e.balancas.parametroPeriferico.TipoLeitor == u"S")
            m_dispositivos.fecharLeitor();
    } else {
        // Reader-and-scale reads labels too: a reader a scale or manual mode closed opens again
        // (with stock-control version 2 the product switches the station between these modes).
        m_dispositivos.abrirLeitorSerial();
        m_dispositivos.retomarLeitor();
    }

    if (balanca) {
        // With a scale file named for the order, only b_Liga is shown and nothing connects here.
        // Otherwise the first configured scale is selected, the old device is detached before the
        // parameters reload, and the scale connects unless the terminal has no serial port. A
        // generic routine ("G") is configured before that connection.
        if (!e.ordem.arquivo_balanca.trimmed().isEmpty()) {
            t.b_Liga.mostrar(true);
        } else {
            t.b_Liga.mostrar(false);
            EstadoBalancas& b = e.balancas;
            if (!b.qryBalanca.isEmpty()) {
                b.atual = 0;
                t.cmbBalanca.valor =
                    b.qryBalanca.constFirst().value(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
            }
            m_dispositivos.ComDataPacketBalanca.setDevice(nullptr);
            m_dispositivos.carregarParametrizacao();
            const TParametrizacaoPeriferico& p = b.parametroPeriferico;
            if (p.TerminalSemPortaSerial == 0) {
                if (p.TipoRotinaBalanca == u"G")
                    m_dispositivos.configurarBalancaGenerica();
                m_dispositivos.conectarBalanca();
            }
            // The screen follows the scale the station now weighs with: a polled scale chosen
            // before would otherwise leave its waiting text over a continuous one.
            m_dispositivos.exibirProtocolo();
        }
        e.modo.Pesando = false;
    }

    // btnOp is hidden in every mode except reader-and-scale, where the movement check below can
    // show it again.
    if (modo == feLeitorBalanca)
        t.Panel_Etiqueta.mostrar(true);
    else
        t.btnOp.mostrar(false);

    // Movement "L" fills the product from the order and runs the product field's exit handler as
    // if it had been typed.
    if (e.ordem.campo("forma_movimentacao").toString() == u"L") {
        t.Edit3.definirTexto(e.ordem.campo("codigo_produto").toString());
        Cliques::chamar(n.cliques.Edit3Exit);
        // With stock-control version 2 the product may have chosen another mode, whose change
        // has run in full by now.
        if (e.formaEntrada() != modo)
            return false;
        t.btnOp.mostrar(true);
        t.CheckBox2.esquerda = 281;
    }

    // Manual mode, traced: F1 is enabled with the open caption, so the click below finds no open
    // weighing and no scale. It takes the closing path, which makes Edit2 writable, enables
    // Confirm, disables F1, focuses Edit2 and unchecks the hook.
    t.SpeedButton10.habilitar(modo == feBalanca);
    if (modo == feManual) {
        t.Panel9.mostrar(false);
        t.SpeedButton10.habilitar(true);
        legendaF1(false);
        SpeedButton10Click();
        desmarcarGancheira();
    } else {
        t.Panel9.mostrar(true);
        // Scale mode: the click closes the weighing; reader-and-scale: the button is disabled
        // and the click does nothing.
        legendaF1(true);
        SpeedButton10Click();
        t.Edit2.somenteLeitura = true;
        // These settings run after the click, so they replace whatever the click left on Edit2 and
        // Confirm.
        t.B_Confirma.habilitar(t.ChkPesagemManual.marcado || e.balancas.prix());
    }

    // The tare fields can be edited only with a scale and no fixed tare.
    const bool taraEditavel = balanca && !e.peso.tara_fixa;
    t.Label25.habilitar(taraEditavel);
    t.NumEdit1.habilitar(taraEditavel);
    t.edtTaraGancheira.habilitar(taraEditavel);
    return true;
}

void ModosEstacao::modoLeitorSomente()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    ajustarPainelEnderecamento();
    t.Panel_Etiqueta.mostrar(true);
    // No weighing in this mode: F1, CheckBox1 and b_Liga are disabled, acquisition stops and the
    // reader is opened and resumed.
    t.CheckBox1.habilitar(false);
    t.SpeedButton10.habilitar(false);
    e.modo.Pesando = false;
    t.Edit2.somenteLeitura = true;
    t.Panel9.mostrar(false);
    t.b_Liga.habilitar(false);
    m_aquisicao.ligar(false);
    m_dispositivos.abrirLeitorSerial();
    m_dispositivos.retomarLeitor();
}

void ModosEstacao::cxRadioGroup1Editing()
{
    // Runs before the choice changes, so indexFormaEntradaAntigo holds the mode being left.
    n.estado.modo.indexFormaEntradaAntigo = n.estado.formaEntrada();
}

void ModosEstacao::ajustarPainelEnderecamento()
{
    const int modo = n.estado.formaEntrada();
    // The addressing panel belongs only to the scale and manual modes.
    n.estado.tela.Panel_Enderecamento.mostrar(modo == feBalanca || modo == feManual);
}

// ------------------------------------------------------------------------------ open and close

void ModosEstacao::bloquear(const QString& texto)
{
    // Never returns: once locked, habilitado is false for every input and F5 is ignored, and
    // AbortSilently unwinds the caller without a second message.
    n.avisos.atencao(texto);
    n.estado.modo.bloqueada = true;
    throw AbortSilently();
}

void ModosEstacao::SpeedButton10Click()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // Each path that must open or close the weighing regardless calls this only while the button
    // is enabled.
    if (!habilitado(t.SpeedButton10))
        return;
    const int modo = e.formaEntrada();
    const bool balanca = modo == feBalanca || modo == feLeitorBalanca;

    // The order checks run whether the click opens or closes. Without production control, a list
    // situation of "A" locks the station. With production control, a PCP table not yet "Iniciada"
    // locks it, and the message names that table.
    if (e.modo.verifica_forma_entrada) {
        const bool controleProducao = e.ordem.utiliza_controle_producao.toInt() == 1;
        if (!controleProducao && n.lista("situacao").toString() == u"A")
            bloquear(tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "));
        const QVariant tabela = n.lista("id_tabela_pcp");
        if (controleProducao && !tabela.isNull() &&
            n.lista("situacao_tabela_pcp").toString() != u"Iniciada")
            bloquear(tr("A Ordem de Produção %1 não foi iniciada pelo Controle de Produção! ")
                         .arg(tabela.toString()));
    }

    // The weighing opens only when it is closed and the mode has a scale; every other click takes
    // the closing path below.
    if (!pesagemAberta() && balanca) {
        m_aquisicao.ligar(true);
        legendaF1(true);
        e.modo.Pesando = true;
        e.modo.fechadaPorTecla = false;
        return;
    }

    m_aquisicao.ligar(false);
    legendaF1(false);
    Cliques::chamar(n.cliques.cancelarPausaPrix);
    e.modo.Pesando = false;
    if (balanca || (modo == feManual && e.ordem.direito("permite_pesagem_desossa_manual"))) {
        t.cbGancheira.habilitar(true);
        t.SpinGancheira.habilitar(true);
    }
    // Manual entry, by mode or by the checkbox, moves the work to Edit2: F1 is disabled and
    // Confirm enabled until a new mode is chosen.
    if (modo == feManual || t.ChkPesagemManual.marcado) {
        t.Edit2.somenteLeitura = false;
        t.B_Confirma.habilitar(true);
        t.SpeedButton10.habilitar(false);
        t.focar("Edit2");
        desmarcarGancheira();
    }
}

void ModosEstacao::fecharPesagemExibida()
{
    // Closing is shared by the field buttons below: acquisition stops, the caption returns to open
    // and any pause is cancelled.
    m_aquisicao.ligar(false);
    legendaF1(false);
    Cliques::chamar(n.cliques.cancelarPausaPrix);
    // Only an open weighing needs the flag: a closed one reads nothing anyway, and a flow that
    // opens it later by setting Pesando must not find a stale flag from the opening's F8.
    if (n.estado.modo.Pesando)
        n.estado.modo.fechadaPorTecla = true;
}

void ModosEstacao::SpeedButton9Click()
{
    fecharPesagemExibida();
    n.estado.tela.focar("Edit3");
}

void ModosEstacao::SpeedButton8Click()
{
    fecharPesagemExibida();
    n.estado.tela.focar("DBLookupComboBox1");
}

void ModosEstacao::SpeedButton7Click()
{
    fecharPesagemExibida();
    n.estado.tela.focar("DBLookupComboBox2");
}

void ModosEstacao::SpeedButton6Click()
{
    fecharPesagemExibida();
    n.estado.tela.focar("DBLookupComboBox3");
}

void ModosEstacao::SpeedButton5Click()
{
    // Unlike the other field buttons, this one only moves the focus and leaves the weighing as it
    // is.
    n.estado.tela.focar("Edit2");
}

void ModosEstacao::SpeedButton13Click()
{
    fecharPesagemExibida();
    n.estado.tela.focar("Edit4");
}

void ModosEstacao::Edit3Enter()
{
    // Stops acquisition only: the caption and Pesando are untouched, so pesagemAberta still
    // reports an open weighing.
    m_aquisicao.ligar(false);
}

// ------------------------------------------------------------------------------ the order

void ModosEstacao::cmbOrdemProducaoClick()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // When the order is not found, the combo goes back to the order held before, or to empty when
    // none was valid.
    const QVariant anterior = e.ordem.valida() ? QVariant(e.ordem.idOrdem()) : QVariant();
    if (!m_ordem.posicionar(t.cmbOrdemProducao.valor.toLongLong())) {
        t.cmbOrdemProducao.valor = anterior;
        n.avisos.mensagemLinha(tr("Ordem de Produção não encontrada na Entrada Produção!"), 20);
        return;
    }
    m_totais.AtualizaGrids();
    m_totais.AtualizaNumeroCarcaca();
    // The carcass number is shown with no decimals, e.g. 125.0 becomes "125".
    t.Edit1.definirTexto(QString::number(e.ordem.numero_carcaca, 'f', 0));

    const QString formaMovimentacao = n.lista("forma_movimentacao").toString();
    // On stock-control version 2 the product comes from the label unless the operation is "R", the
    // movement is "S" or reclassification is set to 1. In that case Edit3 is emptied and
    // read-only, its search is disabled and the label panel is shown.
    if (e.ordem.versaoControleEstoque == 2) {
        const bool produtoDaEtiqueta =
            n.lista("operacao").toString() != u"R" && formaMovimentacao != u"S" &&
            n.parametroLista("reclas_produtos_entr_desossa").toInt() != 1;
        t.Edit3.somenteLeitura = produtoDaEtiqueta;
        t.SpeedButton1.habilitar(!produtoDaEtiqueta);
        if (produtoDaEtiqueta) {
            t.Edit3.definirTexto(QString());
            t.Panel_Etiqueta.mostrar(true);
        } else if (t.CheckBox1.visivel) {
            t.CheckBox1.marcado = false;
        }
    } else {
        t.Edit3.definirTexto(QString());
    }
    // An empty movement keeps the one already held for the product.
    if (!formaMovimentacao.isEmpty())
        e.produto.vFormaMovimentacao = formaMovimentacao;
}

// ------------------------------------------------------------------------------ keys

bool ModosEstacao::FormKeyDown(int key, Qt::KeyboardModifiers modificadores, const QString& foco)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // With the list's situation at "A" no key is handled; false lets the key pass on.
    if (n.lista("situacao").toString() == u"A")
        return false;
    // Only Shift, Ctrl and Alt count, so a keypad or Meta flag does not stop a match.
    const Qt::KeyboardModifiers m =
        modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    if (m == Qt::ControlModifier && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        const bool lote = key == Qt::Key_F2;
        if (podeFocar(lote ? t.Edit4 : t.Edit3))
            t.focar(lote ? "Edit4" : "Edit3");
        // A matched shortcut returns true even when its target is disabled, so the key is consumed
        // either way.
        return true;
    }
    if (m == Qt::AltModifier && key == Qt::Key_F10) {
        if (habilitado(t.btnEstornarEtiquetas))
            n.avisos.naoDisponivel(tr("O estorno de etiquetas"));
        return true;
    }
    if (m == Qt::AltModifier && key == Qt::Key_F12) {
        if (habilitado(t.b_parar))
            b_pararClick();
        return true;
    }
    if (m == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_E) {
        // Outside the reader modes Ctrl+Shift+E is not consumed.
        if (!modoLeitor(e.formaEntrada()))
            return false;
        // A locked-down station reads no label, typed or not.
        if (!e.modo.bloqueada)
            entradaCodigoBarras();
        return true;
    }
    // Any other combination with a modifier is left to the caller.
    if (m != Qt::NoModifier)
        return false;

    switch (key) {
    case Qt::Key_F1:
        SpeedButton10Click();
        return true;
    case Qt::Key_F2:
        if (habilitado(t.SpeedButton9))
            SpeedButton9Click();
        return true;
    case Qt::Key_F3:
        // In the product or lot field F3 searches it: the species would take the focus away.
        if (foco == u"Edit3") {
            if (habilitado(t.SpeedButton1))
                m_produtoLote.SpeedButton1Click();
        } else if (foco == u"Edit4") {
            if (habilitado(t.SpeedButton12))
                m_produtoLote.SpeedButton12Click();
        } else if (habilitado(t.SpeedButton8)) {
            SpeedButton8Click();
        }
        return true;
    case Qt::Key_F4:
        if (habilitado(t.SpeedButton7))
            SpeedButton7Click();
        return true;
    case Qt::Key_F5:
        // The confirmation checks a disabled B_Confirma itself; a locked-down station takes none.
        if (!e.modo.bloqueada)
            Cliques::chamar(n.cliques.B_ConfirmaClick);
        return true;
    case Qt::Key_F6:
        if (habilitado(t.SpeedButton6))
            SpeedButton6Click();
        return true;
    case Qt::Key_F7:
        if (habilitado(t.SpeedButton5))
            SpeedButton5Click();
        return true;
    case Qt::Key_F8:
        if (habilitado(t.SpeedButton4))
            m_pesoTaras.SpeedButton4Click(true);
        return true;
    case Qt::Key_F9:
        if (habilitado(t.SpeedButton2))
            m_pesoTaras.SpeedButton2Click(true);
        return true;
    case Qt::Key_F10:
        if (habilitado(t.SpeedButton11))
            n.avisos.naoDisponivel(tr("O estorno da última pesagem"));
        return true;
    case Qt::Key_F11:
        if (habilitado(t.SpeedButton13))
            SpeedButton13Click();
        return true;
    case Qt::Key_F12:
        // Hidden with a keyboard-wedge reader: toggling it off would take Edit6 from the reader.
        if (t.CheckBox2.visivel && habilitado(t.CheckBox2))
            marcarCheckBox2(!t.CheckBox2.marcado);
        return true;
    default:
        return false;
    }
}

void ModosEstacao::entradaCodigoBarras()
{
    // The hook runs before the modal box opens; only a code that is not blank reaches the notice.
    if (n.avisos.antesDeMostrar)
        n.avisos.antesDeMostrar();
    const std::optional<QString> codigo = askText(
        {.title = tr("Entrada da Desossa - Código de Barras"), .label = tr("Código de Barras:")});
    if (codigo && !codigo->trimmed().isEmpty())
        n.avisos.naoDisponivel(tr("A leitura de etiquetas"));
}

// ------------------------------------------------------------------------------ commands

void ModosEstacao::b_pararClick()
{
    const Tela& t = n.estado.tela;
    // Nothing happens unless both the button and its panel are visible; an open weighing is closed
    // before the notice.
    if (!t.b_parar.visivel || !t.pnlParar.visivel)
        return;
    if (pesagemAberta())
        SpeedButton10Click();
    n.avisos.naoDisponivel(tr("O controle de paradas da produção"));
}

void ModosEstacao::b_ImpressoraClick()
{
    // Without a station printer form there is nothing to show and the port stays as it is.
    if (!n.cliques.mostrarImpressora)
        return;
    n.avisos.preparar();
    // Every later label goes to the port the operator leaves in the form.
    n.estado.ordem.portaImpressora = n.cliques.mostrarImpressora();
}

void ModosEstacao::B_CarregarGRFClick()
{
    const Estado& e = n.estado;
    QVariantList layouts;
    // The list holds the order's layout, then the materials' layouts, then the station's
    // entry-label layout; empty and zero ids are skipped when the list is stored.
    layouts << e.ordem.FpLayout;
    {
        Query q(n.db(), QString::fromUtf8(modos::sql::Q_EtiquetasMaterial));
        q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), e.ordem.idOrdem());
        q.exec();
        while (q.next())
            layouts << q.value(0);
    }
    layouts << n.linha("id_layout_etq_entrada_desossa");

    // The key is the session's own; emptied and filled as one, and closed before any form opens.
    {
        Transaction transacao(n.db());
        LimpaClausulaIN(chaveGrf);
        for (const QVariant& layout : std::as_const(layouts))
            if (!layout.isNull() && layout.toLongLong() != 0)
                InsereClausulaIN(chaveGrf, layout.toLongLong());
        transacao.commit();
    }
    n.avisos.preparar();
    // The package form reads the layouts stored under chaveGrf.
    Cliques::chamar(n.cliques.mostrarPacotesGrf);
}

} // namespace zeran
