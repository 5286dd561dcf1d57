/*
 * Builds the printer windows on the TF_Single_Form5 template and ties their controls to the port
 * helpers of portasimpressora.h and the package and sending objects of pacotesgrf.h. Each
 * constructor creates and names its widgets, enlarges the client area's font and calls its own
 * retranslateUi for the texts. TF_JanelaImpressora runs FormShow, guarded, on each showing that
 * code requests. The package window redraws its grids from a SelecaoPacotesGrf through mostrar.
 * The sending window owns an EnvioGrf, redraws on each mudou it emits and locks its controls while
 * a batch runs.
 */
#include "forms/impressora/janelasimpressora.h"

#include "forms/impressora/portasimpressora.h"
#include "host/core/dialogs.h"
#include "host/core/guard.h"
#include "host/session/datamodule.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zeran {

namespace {

// The floor reads these windows from a distance: large text in every control of the client area.
constexpr int tamanhoFonte = 14;

// Creates a widget as a child of parent, which takes ownership, and gives it the object name.
template <typename W> W* criar(QWidget* parent, const char* nome)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Sets the point size on the area's font. Children that set no font of their own inherit it, so
// one call covers the whole client area.
void fonteGrande(QWidget* area)
{
    QFont f = area->font();
    f.setPointSize(tamanhoFonte);
    area->setFont(f);
}

QComboBox* comboPortas(QWidget* parent, const char* nome, const QStringList& portas)
{
    auto* combo = criar<QComboBox>(parent, nome);
    // Editable so an unlisted port can be typed. NoInsert keeps typed text out of the item list,
    // and the text is read back through currentText.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(portas);
    // Room for 22 characters, and a row 20 pixels taller than the large font.
    combo->setMinimumContentsLength(22);
    combo->setMinimumHeight(combo->fontMetrics().height() + 20);
    return combo;
}

QTableWidget* grade(QWidget* parent, const char* nome)
{
    auto* g = criar<QTableWidget>(parent, nome);
    // One whole row is selected at a time and there is no in-place editing. The only change a user
    // makes is the check mark, which arrives through itemChanged.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Rows are 14 pixels taller than the font, to fit the 26-pixel indicator set below.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 14);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColors(true);
    // A mark the operator sees and hits from where the station is worked.
    g->setStyleSheet(QStringLiteral("QTableView::indicator { width: 26px; height: 26px; }"));
    return g;
}

QTableWidgetItem* marca(bool marcado)
{
    auto* item = new QTableWidgetItem;
    // Checkable but not editable. Toggling the mark emits itemChanged, which the windows filter to
    // column 0.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem* texto(const QString& t)
{
    auto* item = new QTableWidgetItem(t);
    // Read-only text cell.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Re-inserts B_Sair just before the tool-bar layout's last item, after any buttons the window
// added. The static_cast takes the tool bar's layout to be a QHBoxLayout.
void moverSairParaOFim(TF_Single_Form5* form)
{
    auto* barra = static_cast<QHBoxLayout*>(form->ToolBar1->layout());
    barra->removeWidget(form->B_Sair);
    barra->insertWidget(barra->count() - 1, form->B_Sair);
}

// Serves as both the window's object name and the PORT.INI section it reads and writes.
const QString secaoImpressora = QStringLiteral("F_PesagemQuarteioImpressora");

} // namespace

void TF_JanelaImpressora::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimized window.
    // Only shows requested by code run FormShow.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// ---------------------------------------------------------------- TF_PortaImpressao

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent)
    : TF_JanelaImpressora(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    // B_OK is added first, then B_Sair is moved after it.
    B_OK = addToolButton(QStringLiteral("B_OK"), Glyph::Ok);
    moverSairParaOFim(this);
    fonteGrande(clientArea());
    auto* layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(16, 16, 16, 16);
    Label1 = criar<QLabel>(clientArea(), "Label1");
    ComboBox1 = comboPortas(clientArea(), "ComboBox1", portasUpload());
    Label1->setBuddy(ComboBox1);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1, 1);
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    // Qualified call, so this class's version runs explicitly during construction.
    TF_PortaImpressao::retranslateUi();
    // No item is selected after the texts are set. FormShow fills the edit text on each showing.
    ComboBox1->setCurrentIndex(-1);
    setMinimumWidth(560);
}

void TF_PortaImpressao::FormShow()
{
    // Clearing the index first means the edit shows only the stored port. An empty stored port
    // leaves the combo empty.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(lerPortaUpload());
    ComboBox1->setFocus();
}

void TF_PortaImpressao::B_OKClick()
{
    // Clearing the focus runs any pending exit handler of the combo (see exithandler.h) before its
    // text is read.
    takeFocusOff();
    // The window closes as accepted only when confirmarPortaUpload returns true. Otherwise it
    // stays open with the text as typed.
    if (confirmarPortaUpload(ComboBox1->currentText()))
        accept();
}

void TF_PortaImpressao::retranslateUi()
{
    TF_JanelaImpressora::retranslateUi();
    setWindowTitle(tr("Porta Impressão"));
    setToolButtonText(B_OK, tr("&OK"), tr("Confirma a Porta de Impressão"));
    Label1->setText(tr("Porta:"));
}

// ---------------------------------------------------------------- TF_PesagemQuarteioImpressora

TF_PesagemQuarteioImpressora::TF_PesagemQuarteioImpressora(QWidget* parent)
    : TF_JanelaImpressora(parent)
{
    setObjectName(secaoImpressora);
    fonteGrande(clientArea());
    auto* layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(16, 16, 16, 16);
    Label1 = criar<QLabel>(clientArea(), "Label1");
    ComboBox1 = comboPortas(clientArea(), "ComboBox1", portasImpressora());
    Label1->setBuddy(ComboBox1);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1, 1);
    TF_PesagemQuarteioImpressora::retranslateUi();
    setMinimumWidth(560);
    // Starts on the first port, then applies the stored PORT value. The combo's current text is
    // the read's default, so a missing key keeps the first item.
    primeiroItem();
    definirPorta(lerValorIni(arquivoPortas(), secaoImpressora, QStringLiteral("PORT"),
                             ComboBox1->currentText()));
}

QString TF_PesagemQuarteioImpressora::porta() const
{
    // Trimmed, so an entry typed with stray spaces still names the port.
    return ComboBox1->currentText().trimmed();
}

void TF_PesagemQuarteioImpressora::primeiroItem()
{
    ComboBox1->setCurrentIndex(0);
}

void TF_PesagemQuarteioImpressora::definirPorta(const QString& porta)
{
    // A listed port is selected as its item. Any other text, such as a port missing from
    // portasImpressora(), goes into the edit as typed.
    const int i = ComboBox1->findText(porta);
    if (i >= 0)
        ComboBox1->setCurrentIndex(i);
    else
        ComboBox1->setEditText(porta);
}

void TF_PesagemQuarteioImpressora::FormClose()
{
    // Writes the text untrimmed, as shown in the combo.
    gravarValorIni(arquivoPortas(), secaoImpressora, QStringLiteral("PORT"),
                   ComboBox1->currentText());
}

void TF_PesagemQuarteioImpressora::done(int result)
{
    // Saved on every ending, accept or reject, before the base closes the dialog. A write that
    // throws goes through guarded, and the window still closes.
    guarded([this] { FormClose(); });
    TF_JanelaImpressora::done(result);
}

void TF_PesagemQuarteioImpressora::retranslateUi()
{
    TF_JanelaImpressora::retranslateUi();
    setWindowTitle(tr("Impressora"));
    Label1->setText(tr("Porta:"));
}

// ---------------------------------------------------------------- TF_QuarteioImpressora

TF_QuarteioImpressora::TF_QuarteioImpressora(QWidget* parent)
    : TF_JanelaImpressora(parent)
{
    setObjectName(QStringLiteral("F_QuarteioImpressora"));
    fonteGrande(clientArea());
    auto* layout = new QVBoxLayout(clientArea());
    GroupBox1 = criar<QGroupBox>(clientArea(), "GroupBox1");
    auto* grupo = new QVBoxLayout(GroupBox1);
    cmbPortaImpressora = comboPortas(GroupBox1, "cmbPortaImpressora", portasImpressora());
    grupo->addWidget(cmbPortaImpressora);
    layout->addWidget(GroupBox1);
    TF_QuarteioImpressora::retranslateUi();
}

// Reads the port under the caller's section. The combo's current text, its first item after
// addItems, is the default.
void TF_QuarteioImpressora::carregar(const QString& secao)
{
    const QString porta =
        lerValorIni(arquivoPortaImpressora(), secao, QStringLiteral("PORTIMPRESSORA"),
                    cmbPortaImpressora->currentText());
    const int i = cmbPortaImpressora->findText(porta);
    if (i >= 0)
        cmbPortaImpressora->setCurrentIndex(i);
    else
        cmbPortaImpressora->setEditText(porta);
}

// Writes the untrimmed text under the caller's section.
void TF_QuarteioImpressora::salvar(const QString& secao) const
{
    gravarValorIni(arquivoPortaImpressora(), secao, QStringLiteral("PORTIMPRESSORA"),
                   cmbPortaImpressora->currentText());
}

QString TF_QuarteioImpressora::porta() const
{
    return cmbPortaImpressora->currentText().trimmed();
}

void TF_QuarteioImpressora::retranslateUi()
{
    TF_JanelaImpressora::retranslateUi();
    setWindowTitle(tr("Impressora"));
    GroupBox1->setTitle(tr("Porta Impressora"));
}

// ---------------------------------------------------------------- TF_ImpressaoEtiquetaInternaGRF

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(impressao::CanalImpressora& canal,
                                                               QWidget* parent)
    : TF_JanelaImpressora(parent)
    , m_canal(canal)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    // B_Arquivos and B_Porta are added before B_Sair is moved after them.
    B_Arquivos = addToolButton(QStringLiteral("B_Arquivos"), Glyph::Export);
    B_Porta = addToolButton(QStringLiteral("B_Porta"), Glyph::Print);
    moverSairParaOFim(this);
    fonteGrande(clientArea());

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = criar<QTabWidget>(clientArea(), "PageControl1");
    TabSheet1 = criar<QWidget>(PageControl1, "TabSheet1");
    TabSheet2 = criar<QWidget>(PageControl1, "TabSheet2");
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    layout->addWidget(PageControl1);

    auto* pacotes = new QVBoxLayout(TabSheet1);
    DBGrid1 = grade(TabSheet1, "DBGrid1");
    DBGrid1->setColumnCount(3);
    pacotes->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    btnSelecionarTodos = criar<QPushButton>(TabSheet1, "btnSelecionarTodos");
    btnDesmarcarTodos = criar<QPushButton>(TabSheet1, "btnDesmarcarTodos");
    btnInverterSelecao = criar<QPushButton>(TabSheet1, "btnInverterSelecao");
    for (QPushButton* b : {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao}) {
        b->setMinimumHeight(44);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    pacotes->addLayout(botoes);

    auto* layouts = new QVBoxLayout(TabSheet2);
    DBGrid2 = grade(TabSheet2, "DBGrid2");
    DBGrid2->setColumnCount(2);
    layouts->addWidget(DBGrid2);

    connectGuarded(B_Arquivos, &QToolButton::clicked, this, [this] { B_ArquivosClick(); });
    connectGuarded(B_Porta, &QToolButton::clicked, this, [this] { B_PortaClick(); });
    // Each bulk button changes the selection first, then redraws the whole grid from it.
    connectGuarded(btnSelecionarTodos, &QPushButton::clicked, this, [this] {
        m_selecao.selecionarTodos();
        mostrar();
    });
    connectGuarded(btnDesmarcarTodos, &QPushButton::clicked, this, [this] {
        m_selecao.desmarcarTodos();
        mostrar();
    });
    connectGuarded(btnInverterSelecao, &QPushButton::clicked, this, [this] {
        m_selecao.inverterSelecao();
        mostrar();
    });
    // m_mostrando is true while mostrar fills the grid, so changes made there are not written
    // back. Only column 0, the mark, maps to a package, and grid row i is pacotes()[i] because
    // mostrar fills the rows in that order.
    connectGuarded(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_mostrando && item->column() == 0)
            m_selecao.marcar(item->row(), item->checkState() == Qt::Checked);
    });
    TF_ImpressaoEtiquetaInternaGRF::retranslateUi();
    resize(760, 520);
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    // Reloads packages and layouts on each showing, so marks from the previous showing are
    // replaced.
    m_selecao.carregar(database());
    mostrar();
    // Always opens on the package tab.
    PageControl1->setCurrentWidget(TabSheet1);
}

void TF_ImpressaoEtiquetaInternaGRF::mostrar()
{
    // Rows are rebuilt wholesale from the selection's lists, which keeps row indices equal to list
    // indices.
    m_mostrando = true;
    const QList<PacoteGrf>& pacotes = m_selecao.pacotes();
    DBGrid1->setRowCount(int(pacotes.size()));
    for (int i = 0; i < pacotes.size(); ++i) {
        const PacoteGrf& p = pacotes.at(i);
        DBGrid1->setItem(i, 0, marca(p.selecionado));
        DBGrid1->setItem(i, 1, texto(QString::number(p.id)));
        DBGrid1->setItem(i, 2, texto(p.descricao));
    }
    const QList<LayoutGrf>& layouts = m_selecao.layouts();
    DBGrid2->setRowCount(int(layouts.size()));
    for (int i = 0; i < layouts.size(); ++i) {
        DBGrid2->setItem(i, 0, texto(QString::number(layouts.at(i).id)));
        DBGrid2->setItem(i, 1, texto(layouts.at(i).descricao));
    }
    DBGrid1->resizeColumnToContents(0);
    DBGrid1->resizeColumnToContents(1);
    DBGrid2->resizeColumnToContents(0);
    // B_Arquivos follows temPacotes().
    B_Arquivos->setEnabled(m_selecao.temPacotes());
    m_mostrando = false;
}

void TF_ImpressaoEtiquetaInternaGRF::B_ArquivosClick()
{
    takeFocusOff();
    // arquivos returns nothing after it has already told the operator why (no port, or no files),
    // so there is nothing left to do here.
    const std::optional<LoteGrf> lote = m_selecao.arquivos(database());
    if (!lote)
        return;
    // The sending window gets the batch and the same printer channel. It lives on the stack for
    // the duration of execDialog.
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(*lote, m_canal, this);
    execDialog(enviar, enviar.windowTitle());
}

void TF_ImpressaoEtiquetaInternaGRF::B_PortaClick()
{
    takeFocusOff();
    // Edits the upload port that arquivos reads on its next call.
    TF_PortaImpressao porta(this);
    execDialog(porta, porta.windowTitle());
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // A session that cannot empty the key still lets the operator back to the station; the key is
    // emptied again the next time the station fills it.
    guarded([this] { m_selecao.sair(database()); });
    // The base exit runs after the key-clearing attempt, whatever that attempt's outcome.
    TF_JanelaImpressora::B_SairClick();
}

void TF_ImpressaoEtiquetaInternaGRF::retranslateUi()
{
    TF_JanelaImpressora::retranslateUi();
    setWindowTitle(tr("Selecionar Pacotes GRF"));
    setToolButtonText(B_Arquivos, tr("&Arquivos"), tr("Selecionar os arquivos dos pacotes"));
    setToolButtonText(B_Porta, tr("&Porta"), tr("Porta de impressão dos arquivos"));
    PageControl1->setTabText(0, tr("Pacotes"));
    PageControl1->setTabText(1, tr("Layouts Utilizados"));
    DBGrid1->setHorizontalHeaderLabels({tr("Sel."), tr("Pacote"), tr("Descrição")});
    DBGrid2->setHorizontalHeaderLabels({tr("Layout"), tr("Descrição")});
    btnSelecionarTodos->setText(tr("Selecionar Todos"));
    btnDesmarcarTodos->setText(tr("Desmarcar Todos"));
    btnInverterSelecao->setText(tr("Inverter Seleção"));
}

// ----------------------------------------------------------------
// TF_ImpressaoEtiquetaInternaGRF_Enviar

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(
    LoteGrf lote, impressao::CanalImpressora& canal, QWidget* parent)
    : TF_JanelaImpressora(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    // The EnvioGrf is a child of this window, so it goes with it. The batch's port and files are
    // moved into it.
    m_envio = new EnvioGrf(std::move(lote.porta), std::move(lote.arquivos), canal, this);
    B_Enviar = addToolButton(QStringLiteral("B_Enviar"), Glyph::Print);
    moverSairParaOFim(this);
    fonteGrande(clientArea());

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    DBGrid1 = grade(clientArea(), "DBGrid1");
    DBGrid1->setColumnCount(4);
    layout->addWidget(DBGrid1, 3);
    Memo1 = criar<QPlainTextEdit>(clientArea(), "Memo1");
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 2);

    connectGuarded(B_Enviar, &QToolButton::clicked, this, [this] { B_EnviarClick(); });
    connectGuarded(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_mostrando && item->column() == 0)
            m_envio->marcar(item->row(), item->checkState() == Qt::Checked);
    });
    // Every change in the sending object redraws the window. guarded keeps a failing redraw from
    // escaping the signal.
    connect(m_envio, &EnvioGrf::mudou, this, [this] { guarded([this] { mostrar(); }); });
    TF_ImpressaoEtiquetaInternaGRF_Enviar::retranslateUi();
    // First draw, before any send has run.
    mostrar();
    resize(980, 600);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::mostrar()
{
    m_mostrando = true;
    const QList<ArquivoGrf>& arquivos = m_envio->arquivos();
    DBGrid1->setRowCount(int(arquivos.size()));
    for (int i = 0; i < arquivos.size(); ++i) {
        const ArquivoGrf& a = arquivos.at(i);
        DBGrid1->setItem(i, 0, marca(a.selecionado));
        DBGrid1->setItem(i, 1, texto(a.nome));
        DBGrid1->setItem(i, 2, texto(a.descricaoPacote));
        QTableWidgetItem* status = texto(a.status);
        // Only a filled status is coloured and made bold: red when it equals statusFalhou(), green
        // for any other text.
        if (!a.status.isEmpty()) {
            const bool falhou = a.status == EnvioGrf::statusFalhou();
            status->setForeground(falhou ? QColor(180, 0, 0) : QColor(0, 110, 0));
            QFont f = DBGrid1->font();
            f.setBold(true);
            status->setFont(f);
        }
        DBGrid1->setItem(i, 3, status);
    }
    DBGrid1->resizeColumnToContents(0);
    DBGrid1->resizeColumnToContents(1);
    DBGrid1->resizeColumnToContents(2);
    // Failures in red, so the one that failed stands out among many.
    Memo1->clear();
    // memo() and linhaDeFalha share indices, so line i is red when linhaDeFalha(i). Text is
    // HTML-escaped so names containing < or & show as written.
    const QStringList& memo = m_envio->memo();
    for (int i = 0; i < memo.size(); ++i)
        Memo1->appendHtml(QStringLiteral("<span style=\"color:%1\">%2</span>")
                              .arg(m_envio->linhaDeFalha(i) ? QStringLiteral("#b40000")
                                                            : QStringLiteral("#000000"),
                                   memo.at(i).toHtmlEscaped()));
    // While a batch runs, sending, leaving and changing marks are all locked. They unlock on the
    // mudou that concluir emits.
    const bool livre = !m_envio->emAndamento();
    B_Enviar->setEnabled(livre);
    B_Sair->setEnabled(livre);
    DBGrid1->setEnabled(livre);
    m_mostrando = false;
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::B_EnviarClick()
{
    takeFocusOff();
    m_envio->enviar();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::B_SairClick()
{
    // Ignored while a batch runs, like done and closeEvent.
    if (!m_envio->emAndamento())
        TF_JanelaImpressora::B_SairClick();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::done(int result)
{
    // Ignored while a batch runs, so an accept or reject cannot end the window mid-send.
    if (m_envio->emAndamento())
        return;
    TF_JanelaImpressora::done(result);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::closeEvent(QCloseEvent* event)
{
    // Closing from the window frame is refused the same way while sending.
    if (m_envio->emAndamento()) {
        event->ignore();
        return;
    }
    TF_JanelaImpressora::closeEvent(event);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::retranslateUi()
{
    TF_JanelaImpressora::retranslateUi();
    setWindowTitle(tr("Selecionar Arquivos"));
    setToolButtonText(B_Enviar, tr("&Enviar"), tr("Enviar os arquivos marcados à impressora"));
    DBGrid1->setHorizontalHeaderLabels({tr("Sel."), tr("Arquivo"), tr("Pacote"), tr("Situação")});
}

} // namespace zeran
