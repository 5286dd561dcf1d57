/*
 * Builds and drives the production entry list window. Its parts are a tool bar, filters for line,
 * process, date and situation, the banded grid over OrdensModel with a footer of sums, and the
 * selected order's note. On first show, FormShow loads the lines, picks the company's default
 * line, configures it and runs the first search. After that, a change of line, process, situation
 * box or date (debounced) runs B_LocalizaClick again. B_LocalizaClick clears the list, reads the
 * parameters, searches with filtroAtual and records the filter, line and process the rows came
 * from. The actions open the weighing station with a ContextoEstacao built from that record, or
 * close or deactivate an order. Refusals show a prompt and end the handler by throwing
 * AbortSilently.
 */
#include "production/pesagemdesossa.h"

#include "forms/login.h"
#include "forms/naodisponivel.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "host/core/tcolor.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"
#include "production/pesagemdesossadetalhe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

namespace zeran {

// Points to the live list: set in the constructor and cleared by the destructor only while it
// still points to this instance.
TF_PesagemDesossa* F_PesagemDesossa = nullptr;

namespace {

struct Texto
{
    // Gives tr() in the "zeran" context to the free functions and helper classes below.
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

int col(const char* field)
{
    // Index of the field's column, or -1 when the field is not in colunasOrdem.
    return colunaOrdem(field);
}

} // namespace

// Column titles with their bands above: band 2 is "Quantidade", bands 1 and 3 have no caption.
class BandHeader : public QHeaderView
{
public:
    explicit BandHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setDefaultAlignment(Qt::AlignCenter);
        // Headers cannot be clicked to sort, and they are not highlighted with the selection.
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The upper half holds the band boxes, the lower half the column titles.
        s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QRect lower = rect;
        // Each column title is drawn only in the lower half, leaving the upper half to paintEvent.
        lower.setTop(rect.top() + rect.height() / 2);
        QHeaderView::paintSection(painter, lower, logicalIndex);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        QPainter p(viewport());
        const int half = height() / 2;
        // For each band, the box spans from the leftmost to the rightmost visible section of that
        // band. Example: quantidade at x 500 with width 80 and pesadas at 580 with width 80 give a
        // box from 500 that is 159 wide. A band with no visible section is skipped, and only band
        // 2 gets a caption.
        for (int band = 1; band <= 3; ++band) {
            int left = INT_MAX, right = INT_MIN;
            for (int i = 0; i < count(); ++i) {
                if (isSectionHidden(i) || colunasOrdem()[i].band != band)
                    continue;
                left = qMin(left, sectionViewportPosition(i));
                right = qMax(right, sectionViewportPosition(i) + sectionSize(i));
            }
            if (left > right)
                continue;
            const QRect r(left, 0, right - left - 1, half - 1);
            p.fillRect(r, palette().button());
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            if (band == 2) {
                QFont f = font();
                f.setBold(true);
                p.setFont(f);
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(r, Qt::AlignCenter, Texto::tr("Quantidade"));
            }
        }
    }
};

// The grid's footer: the sums of "Programada" and "Realizada" under their columns, format "0".
class OrdensFooter : public QWidget
{
public:
    OrdensFooter(QTreeView* view, OrdensModel* model, QWidget* parent)
        : QWidget(parent)
        , m_view(view)
        , m_model(model)
    {
        setObjectName(QStringLiteral("cxGrid1Footer"));
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setFixedHeight(fontMetrics().height() + 10);
        // The sums follow the columns, so any resize, change of header geometry, horizontal scroll
        // or new search repaints the footer.
        auto refresh = [this] { update(); };
        connect(view->header(), &QHeaderView::sectionResized, this, refresh);
        connect(view->header(), &QHeaderView::geometriesChanged, this, refresh);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
        connect(model, &QAbstractItemModel::modelReset, this, refresh);
    }

    QString texto(const char* field) const
    {
        return formatFloat(QStringLiteral("0"), m_model->soma(field));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        // The viewport's left edge in footer coordinates, so each sum lines up under its column.
        const int offset = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
        for (const char* field : {"quantidade", "pesadas"}) {
            const int c = col(field);
            // quantidade is hidden on lines that do not show the planned amount, and then its sum
            // is not drawn.
            if (m_view->isColumnHidden(c))
                continue;
            const QRect r(offset + m_view->header()->sectionViewportPosition(c), 0,
                          m_view->header()->sectionSize(c) - 6, height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, texto(field));
        }
    }

private:
    QTreeView* m_view;
    OrdensModel* m_model;
};

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent)
    : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    // Set here and cleared in the destructor.
    F_PesagemDesossa = this;
    QFont big = font();
    big.setPointSize(13);
    setFont(big);

    // Tool bar, from the left: Iniciar, Parar, divider, Sair, divider, Localizar, Imprime.
    pnlIniciar = new QFrame(ToolBar1);
    pnlIniciar->setObjectName(QStringLiteral("pnlIniciar"));
    pnlIniciar->setStyleSheet(QStringLiteral("QFrame#pnlIniciar { background: rgb(0,150,0); }"));
    btnIniciar = new QPushButton(pnlIniciar);
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    pnlParar = new QFrame(ToolBar1);
    pnlParar->setObjectName(QStringLiteral("pnlParar"));
    pnlParar->setStyleSheet(QStringLiteral("QFrame#pnlParar { background: rgb(200,0,0); }"));
    btnParar = new QPushButton(pnlParar);
    btnParar->setObjectName(QStringLiteral("btnParar"));
    for (auto [panel, button] :
         {std::pair{pnlIniciar, btnIniciar}, std::pair{pnlParar, btnParar}}) {
        auto* l = new QHBoxLayout(panel);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(button);
        // The buttons never take focus, so a click leaves keyboard focus on the grid, and Enter
        // never triggers them.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(120, 46);
        QFont f = button->font();
        f.setBold(true);
        f.setPointSize(14);
        button->setFont(f);
    }
    B_Encerra = addToolButton(QStringLiteral("B_Encerra"), Glyph::Ok);
    B_EncerrarOP = addToolButton(QStringLiteral("B_EncerrarOP"), Glyph::Cancel);
    // The Iniciar button and a double click run the detail action, so its own tool button is
    // hidden.
    b_detalhe->hide();
    auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
    // Empties the inherited bar. Only the vertical divider frames are deleted; the other widgets
    // keep ToolBar1 as parent and are added back in the new order below.
    while (QLayoutItem* item = bar->takeAt(0)) {
        if (auto* line = qobject_cast<QFrame*>(item->widget());
            line && line->frameShape() == QFrame::VLine)
            delete line;
        delete item;
    }
    auto separator = [this] {
        auto* line = new QFrame(ToolBar1);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    for (QWidget* w : {static_cast<QWidget*>(pnlIniciar), static_cast<QWidget*>(pnlParar),
                       static_cast<QWidget*>(separator()), static_cast<QWidget*>(B_Sair),
                       static_cast<QWidget*>(separator()), static_cast<QWidget*>(B_Localiza),
                       static_cast<QWidget*>(b_imprime), static_cast<QWidget*>(B_Encerra),
                       static_cast<QWidget*>(B_EncerrarOP), static_cast<QWidget*>(b_detalhe),
                       static_cast<QWidget*>(b_grafico)})
        bar->addWidget(w);
    // The stretch keeps every button packed to the left.
    bar->addStretch(1);

    // Filters.
    auto* layout = new QVBoxLayout(clientArea());
    auto* filtros = new QFrame(clientArea());
    filtros->setObjectName(QStringLiteral("pnlFiltros"));
    auto* grid = new QGridLayout(filtros);
    lblLinha = new QLabel(filtros);
    DBLookupComboBox2 = new QComboBox(filtros);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setMinimumWidth(340);
    lblProcesso = new QLabel(filtros);
    cmbProcessos = new QComboBox(filtros);
    cmbProcessos->setObjectName(QStringLiteral("cmbProcessos"));
    lblData = new QLabel(filtros);
    AdrockDateTimeEdit1 = new QDateEdit(filtros);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setDisplayFormat(formatSettings().shortDateFormat);
    AdrockDateTimeEdit1->setCalendarPopup(true);
    lblTerminal = new QLabel(filtros);
    lblTerminal->setObjectName(QStringLiteral("lblTerminal"));
    txtTerminal = new QLabel(filtros);
    txtTerminal->setObjectName(QStringLiteral("txtTerminal"));
    QFont bold = txtTerminal->font();
    bold.setBold(true);
    txtTerminal->setFont(bold);
    pnlFiltraSituacao = new QFrame(filtros);
    pnlFiltraSituacao->setObjectName(QStringLiteral("pnlFiltraSituacao"));
    auto* situacoes = new QHBoxLayout(pnlFiltraSituacao);
    chkProgramada = new QCheckBox(pnlFiltraSituacao);
    chkProgramada->setObjectName(QStringLiteral("chkProgramada"));
    chkIniciado = new QCheckBox(pnlFiltraSituacao);
    chkIniciado->setObjectName(QStringLiteral("chkIniciado"));
    // The default check states match SituacoesFiltro's defaults: Programada off, Ativa and
    // Desativada on.
    chkIniciado->setChecked(true);
    chkEncerrada = new QCheckBox(pnlFiltraSituacao);
    chkEncerrada->setObjectName(QStringLiteral("chkEncerrada"));
    chkEncerrada->setChecked(true);
    for (QCheckBox* c : {chkProgramada, chkIniciado, chkEncerrada})
        situacoes->addWidget(c);
    grid->addWidget(lblLinha, 0, 0);
    grid->addWidget(DBLookupComboBox2, 0, 1);
    grid->addWidget(lblTerminal, 0, 2);
    grid->addWidget(txtTerminal, 0, 3);
    grid->addWidget(pnlFiltraSituacao, 0, 4);
    grid->addWidget(lblData, 1, 0);
    grid->addWidget(AdrockDateTimeEdit1, 1, 1, Qt::AlignLeft);
    // The process row appears only when ConfiguraLinha finds a line with stages.
    lblProcesso->hide();
    cmbProcessos->hide();
    grid->setColumnStretch(5, 1);
    layout->addWidget(filtros);

    // The banded grid with its footer, the memo, the (hidden) legend.
    cxGrid1DBBandedTableView1 = new QTreeView(clientArea());
    cxGrid1DBBandedTableView1->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    Q_PesagemDesossa = new OrdensModel(this);
    Q_PesagemDesossa->setObjectName(QStringLiteral("Q_PesagemDesossa"));
    m_header = new BandHeader(cxGrid1DBBandedTableView1);
    cxGrid1DBBandedTableView1->setHeader(m_header);
    cxGrid1DBBandedTableView1->setModel(Q_PesagemDesossa);
    cxGrid1DBBandedTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBBandedTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBBandedTableView1->setUniformRowHeights(true);
    cxGrid1DBBandedTableView1->setAllColumnsShowFocus(true);
    // Groups cannot be collapsed; Q_PesagemDesossaAfterOpen expands them after each search.
    cxGrid1DBBandedTableView1->setItemsExpandable(false);
    // Codes and quantities take what they need; the descriptions share the rest.
    m_header->setStretchLastSection(false);
    // Every column fits its content with at least 70 pixels; the three description columns stretch
    // below to share the rest.
    m_header->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_header->setMinimumSectionSize(70);
    QPalette pal = cxGrid1DBBandedTableView1->palette();
    // The same highlight is set for the active and inactive groups, so the selected row looks the
    // same when focus leaves the grid.
    pal.setColor(QPalette::Highlight, fromTColor(6956042));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, fromTColor(6956042));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    cxGrid1DBBandedTableView1->setPalette(pal);
    layout->addWidget(cxGrid1DBBandedTableView1, 1);
    m_footer = new OrdensFooter(cxGrid1DBBandedTableView1, Q_PesagemDesossa, clientArea());
    layout->addWidget(m_footer);
    DBMemo1 = new QPlainTextEdit(clientArea());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(70);
    layout->addWidget(DBMemo1);
    Panel3 = new QFrame(clientArea());
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* legenda = new QHBoxLayout(Panel3);
    legenda->addWidget(new QLabel(Texto::tr("Legenda:"), Panel3));
    legenda->addWidget(new QLabel(Texto::tr("Finalizada"), Panel3));
    lblLegendaIniciada = new QLabel(Texto::tr("Iniciada"), Panel3);
    legenda->addWidget(lblLegendaIniciada);
    Label7 = new QLabel(Texto::tr("Programada"), Panel3);
    Label7->setObjectName(QStringLiteral("Label7"));
    legenda->addWidget(Label7);
    // The legend is built but stays hidden; FormShow only adjusts its texts.
    Panel3->hide();
    layout->addWidget(Panel3);

    for (const char* field : {"descricao_local", "descricao_tabela_pcp", "descricao_produto"})
        m_header->setSectionResizeMode(col(field), QHeaderView::Stretch);
    // desc_quebra is shown as the group title instead. id_tabela_pcp is shown again by
    // Q_PesagemDesossaAfterOpen on lines that are not industrialised.
    cxGrid1DBBandedTableView1->setColumnHidden(col("id_tabela_pcp"), true);
    cxGrid1DBBandedTableView1->setColumnHidden(col("situacao"), true);
    cxGrid1DBBandedTableView1->setColumnHidden(col("desc_quebra"), true);

    // Each date change restarts the 400 ms timer, so stepping through several dates runs one
    // search after the last change. Changes made while m_filling is set start no search.
    m_dateDebounce = new QTimer(this);
    m_dateDebounce->setSingleShot(true);
    m_dateDebounce->setInterval(400);
    connectGuarded(m_dateDebounce, &QTimer::timeout, this,
                   [this] { AdrockDateTimeEdit1PropertiesChange(); });
    connect(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling)
            m_dateDebounce->start();
    });
    // Leaving the date only checks it against the server date; the search comes from the timer.
    connectGuarded(AdrockDateTimeEdit1, &QDateEdit::editingFinished, this,
                   [this] { AdrockDateTimeEdit1Exit(); });
    connectGuarded(DBLookupComboBox2, &QComboBox::activated, this,
                   [this] { DBLookupComboBox2CloseUp(); });
    connectGuarded(cmbProcessos, &QComboBox::activated, this, [this] { cmbProcessosCloseUp(); });
    for (QCheckBox* c : {chkProgramada, chkIniciado, chkEncerrada})
        connectGuarded(c, &QCheckBox::clicked, this, [this] { chkProgramadaClick(); });
    // Iniciar and a double click on the grid both open the weighing station.
    connectGuarded(btnIniciar, &QPushButton::clicked, this, [this] { b_detalheClick(); });
    connectGuarded(btnParar, &QPushButton::clicked, this, [this] { btnPararClick(); });
    connectGuarded(B_Encerra, &QToolButton::clicked, this, [this] { B_EncerraClick(); });
    connectGuarded(B_EncerrarOP, &QToolButton::clicked, this, [this] { B_EncerrarOPClick(); });
    connectGuarded(cxGrid1DBBandedTableView1, &QTreeView::doubleClicked, this,
                   [this] { b_detalheClick(); });
    // A new current row refreshes the note and whether printing is allowed.
    connectGuarded(cxGrid1DBBandedTableView1->selectionModel(),
                   &QItemSelectionModel::currentChanged, this,
                   [this] { Q_PesagemDesossaAfterScroll(); });

    resize(1280, 760);
    TF_PesagemDesossa::retranslateUi();
}

TF_PesagemDesossa::~TF_PesagemDesossa()
{
    if (F_PesagemDesossa == this)
        F_PesagemDesossa = nullptr;
}

void TF_PesagemDesossa::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(Texto::tr("Entrada Produção"));
    btnIniciar->setText(Texto::tr("I&niciar"));
    btnParar->setText(Texto::tr("&Parar"));
    setToolButtonText(B_Encerra, Texto::tr("Encerrar Ordem"), QString());
    setToolButtonText(B_EncerrarOP, Texto::tr("Finalizar"), QString());
    lblLinha->setText(Texto::tr("Linha"));
    lblProcesso->setText(Texto::tr("Processo"));
    lblData->setText(Texto::tr("Data"));
    lblTerminal->setText(Texto::tr("Terminal"));
    chkProgramada->setText(Texto::tr("Programada"));
    chkIniciado->setText(Texto::tr("Ativa"));
    chkEncerrada->setText(Texto::tr("Desativada"));
}

// ---------------------------------------------------------------- context

QSqlRecord TF_PesagemDesossa::ordemAtual() const
{
    // A copy of the current order, or an empty record for a group row or when nothing is selected.
    const QSqlRecord* r = Q_PesagemDesossa->registro(cxGrid1DBBandedTableView1->currentIndex());
    return r ? *r : QSqlRecord();
}

QSqlRecord TF_PesagemDesossa::linhaAtual() const
{
    // The combo is filled in m_linhas order, so its index picks the record. An index of -1 gives
    // an empty record.
    return m_linhas.value(DBLookupComboBox2->currentIndex());
}

ContextoEstacao TF_PesagemDesossa::contexto() const
{
    ContextoEstacao c;
    // The station gets the last successful search (its line, process and filter), not what the
    // controls show now, together with all rows in search order and the current position (-1 on a
    // group row).
    c.linha = m_linhaPesquisada;
    c.ordens = Q_PesagemDesossa->registros();
    c.atual = Q_PesagemDesossa->posicao(cxGrid1DBBandedTableView1->currentIndex());
    c.parametros = m_parametros;
    c.parametroBalanca = m_parametroBalanca;
    c.processo = m_processoPesquisado;
    c.filtro = m_filtro;
    c.NomeTerminal = NomeTerminal;
    c.AliasTerminal = AliasTerminal;
    c.LocalProducao = LocalProducao;
    c.UsandoLocalProducao = UsandoLocalProducao;
    c.numero_decimais = numero_decimais;
    c.parametro_balanca = parametro_balanca;
    return c;
}

QSqlRecord TF_PesagemDesossa::processoSelecionado() const
{
    // The process counts only on lines with stages; any other line gets an empty record.
    return m_porEtapas ? m_processos.value(cmbProcessos->currentIndex()) : QSqlRecord();
}

FiltroOrdens TF_PesagemDesossa::filtroAtual() const
{
    // Built from the controls as they are now; the three boxes are passed in SituacoesFiltro's
    // field order.
    return filtroOrdens(
        linhaAtual(), AdrockDateTimeEdit1->date(), LocalProducao, NomeTerminal, m_parametros,
        processoSelecionado(),
        {chkProgramada->isChecked(), chkIniciado->isChecked(), chkEncerrada->isChecked()});
}

// ---------------------------------------------------------------- show

void TF_PesagemDesossa::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // FormShow runs on the first show only; later shows just reach the base class.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void TF_PesagemDesossa::FormShow()
{
    const QSqlDatabase db = database();
    NomeTerminal = NomeEstacao();

    m_linhas = lerLinhas(db, LerConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")));
    // m_filling is set while the combo is filled by code.
    m_filling = true;
    DBLookupComboBox2->clear();
    for (const QSqlRecord& r : std::as_const(m_linhas))
        DBLookupComboBox2->addItem(r.value(QStringLiteral("descricao")).toString(),
                                   r.value(QStringLiteral("id_linha_producao")));
    m_filling = false;

    m_linhaPadrao = lerLinhaPadrao(db, EmpresaAtual());
    const int index = DBLookupComboBox2->findData(m_linhaPadrao);
    // When the default line is not in the list, the first line is used; with no lines at all the
    // combo stays empty.
    DBLookupComboBox2->setCurrentIndex(index >= 0 ? index : 0);
    Q_LinhaAfterScroll();

    ConfiguraLinha();
    // Both reads use the current line's company, so they come after the line is chosen.
    // LocalProducao stays 0 when places are not used and is -1 when the user has no place.
    UsandoLocalProducao = UsaProducaoPorLocal();
    LocalProducao = UsandoLocalProducao ? LocalProducaoUsuario() : 0;

    // The date is set with m_filling on, so the timer does not start; the search is run once,
    // directly, below.
    m_filling = true;
    AdrockDateTimeEdit1->setDate(QDate::currentDate());
    m_filling = false;
    // The date change runs the search; a refusal there must not stop the rest of the show.
    guarded([this] { AdrockDateTimeEdit1PropertiesChange(); });

    v_utiliza_rendimento = LerConfiguracao(QStringLiteral("utiliza_rendimento"));
    // The button and columns need the setting to be exactly 1, while the row colouring takes any
    // non-zero value.
    const bool rendimento = v_utiliza_rendimento.toInt() == 1 && !v_utiliza_rendimento.isNull();
    Q_PesagemDesossa->setUtilizaRendimento(v_utiliza_rendimento.toInt() != 0);
    B_Encerra->setVisible(!rendimento);
    // This holds only until the next search, which sets the column again by line type in
    // Q_PesagemDesossaAfterOpen.
    cxGrid1DBBandedTableView1->setColumnHidden(col("situacao_tabela_pcp"), !rendimento);
    Label7->setText(rendimento ? Texto::tr("Programado") : Texto::tr("Pendente"));
    lblLegendaIniciada->setVisible(rendimento);

    // m_parametros comes from the search just run; if that search was refused before reading them,
    // the value reads 0 and the panel stays hidden.
    pnlParar->setVisible(m_parametros.value(QStringLiteral("utiliza_controle_paradas")).toInt() ==
                         1);
    // The production stop control attaches here once it exists.
}

// ---------------------------------------------------------------- line and process

void TF_PesagemDesossa::ConfiguraLinha()
{
    const QSqlRecord linha = linhaAtual();
    m_porEtapas = linhaPorEtapas(linha);
    m_industrializado = linhaIndustrializada(linha);
    // The four widgets are taken out before being placed again, so switching lines never leaves a
    // widget in two cells. With stages, the date row moves down under the process row.
    auto* grid = static_cast<QGridLayout*>(lblLinha->parentWidget()->layout());
    grid->removeWidget(lblProcesso);
    grid->removeWidget(cmbProcessos);
    grid->removeWidget(lblData);
    grid->removeWidget(AdrockDateTimeEdit1);
    m_processos.clear();
    cmbProcessos->clear();
    if (!m_porEtapas) {
        lblProcesso->hide();
        cmbProcessos->hide();
        grid->addWidget(lblData, 1, 0);
        grid->addWidget(AdrockDateTimeEdit1, 1, 1, Qt::AlignLeft);
    } else {
        lblProcesso->show();
        cmbProcessos->show();
        grid->addWidget(lblProcesso, 1, 0);
        grid->addWidget(cmbProcessos, 1, 1);
        grid->addWidget(lblData, 2, 0);
        grid->addWidget(AdrockDateTimeEdit1, 2, 1, Qt::AlignLeft);
        m_processos =
            lerProcessos(database(), linha.value(QStringLiteral("id_linha_producao")).toLongLong());
        for (const QSqlRecord& r : std::as_const(m_processos))
            cmbProcessos->addItem(r.value(QStringLiteral("descricao_processo")).toString(),
                                  r.value(QStringLiteral("id_processo")));
        // The first process is selected; with none, the combo has no selection and
        // processoSelecionado gives an empty record.
        cmbProcessos->setCurrentIndex(m_processos.isEmpty() ? -1 : 0);
    }
    // The unit column shows only when the line's gera_materia_prima_produto is 1.
    cxGrid1DBBandedTableView1->setColumnHidden(
        col("codigo_unidade_medida"),
        linha.value(QStringLiteral("gera_materia_prima_produto")).toInt() != 1);
    pnlFiltraSituacao->setVisible(m_industrializado);
}

void TF_PesagemDesossa::Q_LinhaAfterScroll()
{
    ConfiguraLinha();
    // With the production stop control visible, it follows the line (attached once it exists).
}

bool TF_PesagemDesossa::UsaProducaoPorLocal()
{
    // The company is the current line's codigo_empresa.
    return zeran::UsaProducaoPorLocal(database(),
                                      linhaAtual().value(QStringLiteral("codigo_empresa")));
}

int TF_PesagemDesossa::LocalProducaoUsuario()
{
    return zeran::LocalProducaoUsuario(database(),
                                       linhaAtual().value(QStringLiteral("codigo_empresa")));
}

// ---------------------------------------------------------------- search

void TF_PesagemDesossa::dateCheck()
{
    // The limit is the server's date, not the local clock. The date keeps focus and the handler
    // ends.
    if (AdrockDateTimeEdit1->date() > DataHoraServidor().date()) {
        ask({PromptKind::Error, Texto::tr("Erro"),
             Texto::tr("Data ordem não pode ser maior que a atual !"), QMessageBox::Ok,
             QMessageBox::Ok, this});
        AdrockDateTimeEdit1->setFocus();
        throw AbortSilently();
    }
}

void TF_PesagemDesossa::erroLocalProducao()
{
    // Used when production per place is on and the user has no usable place; it always ends the
    // handler.
    ask({PromptKind::Error, Texto::tr("Erro"),
         Texto::tr("Nenhum \"Local de Produção\" cadastrado para o usuário ") + UsuarioBanco() +
             QStringLiteral(".\r") +
             Texto::tr(" Informe o Local de Produção nos Parâmetros para continuar !"),
         QMessageBox::Ok, QMessageBox::Ok, this});
    throw AbortSilently();
}

void TF_PesagemDesossa::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    // The date check and place check come before the list is cleared or searched; a refused date
    // leaves the previous rows in place.
    dateCheck();
    // The list stays closed until a search succeeds: the rows, the memo and the filter they
    // came from go together.
    Q_PesagemDesossa->limpar();
    DBMemo1->clear();
    m_filtro = {};
    m_linhaPesquisada = {};
    m_processoPesquisado = {};
    if (UsandoLocalProducao && LocalProducao == -1)
        erroLocalProducao();

    const QSqlDatabase db = database();
    const QSqlRecord linha = linhaAtual();
    const QVariant empresa = linha.value(QStringLiteral("codigo_empresa"));
    // The parameters are read per search for the line's company; they must precede filtroAtual,
    // which takes the terminal control from them.
    m_parametros = lerParametros(db, empresa);
    const bool controla =
        m_parametros.value(QStringLiteral("controla_producao_terminal")).toInt() != 0;
    lblTerminal->setVisible(controla);
    txtTerminal->setVisible(controla);

    const FiltroOrdens filtro = filtroAtual();
    // The rows are grouped by planning table on industrialised lines.
    Q_PesagemDesossa->carregar(pesquisarOrdens(db, filtro), m_industrializado);
    // The filter, line and process are recorded only after pesquisarOrdens returns, so a failed
    // search leaves them cleared along with the rows.
    m_filtro = filtro;
    m_linhaPesquisada = linha;
    m_processoPesquisado = processoSelecionado();
    // Columns are set for the line type before the first row is made current.
    Q_PesagemDesossaAfterOpen();
    selecionarPrimeira();

    btnIniciar->setEnabled(Q_PesagemDesossa->ordens() > 0);

    // The scale parameters are looked up by this terminal's name. Without them, parametro_balanca
    // is false and numeroDecimais gives 2.
    m_parametroBalanca = lerParametroBalanca(db, empresa, NomeTerminal);
    Q_Parametro_BalancaAfterOpen();
    parametro_balanca = !m_parametroBalanca.isEmpty();
    numero_decimais = numeroDecimais(m_parametroBalanca);
    cxGrid1DBBandedTableView1->setColumnHidden(
        col("quantidade"), linha.value(QStringLiteral("exibir_qntd_prog_ent_prod")).toInt() != 1);
    // Column visibility has just changed, so the sums are redrawn in their new places.
    m_footer->update();
    emit pesquisado();
}

void TF_PesagemDesossa::Q_PesagemDesossaAfterOpen()
{
    const QString tipo = linhaAtual().value(QStringLiteral("tipo_processo")).toString();
    QTreeView* v = cxGrid1DBBandedTableView1;
    // Slaughter date and plate show only on lines whose tipo_processo is 'D'.
    v->setColumnHidden(col("data_abate"), tipo != QLatin1String("D"));
    v->setColumnHidden(col("placa"), tipo != QLatin1String("D"));
    // On industrialised lines, the O.P. number and description give way to the group titles and
    // situacao_op. Deactivating an order (B_EncerrarOP) is offered only on these lines.
    const bool industrializado = m_industrializado;
    v->setColumnHidden(col("id_tabela_pcp"), industrializado);
    v->setColumnHidden(col("descricao_tabela_pcp"), industrializado);
    v->setColumnHidden(col("situacao_op"), !industrializado);
    v->setColumnHidden(col("situacao_tabela_pcp"), industrializado);
    B_EncerrarOP->setVisible(industrializado);
    v->setRootIsDecorated(industrializado);
    if (industrializado) {
        // The header's visual positions are walked left to right, and the first visible column, as
        // a logical index, receives the group title.
        for (int c = 0; c < Q_PesagemDesossa->columnCount(); ++c) {
            if (!v->isColumnHidden(v->header()->logicalIndex(c))) {
                Q_PesagemDesossa->setColunaTituloGrupo(v->header()->logicalIndex(c));
                break;
            }
        }
        // Items cannot be expanded by hand, so the groups are opened here after each search.
        v->expandAll();
    }
}

void TF_PesagemDesossa::selecionarPrimeira()
{
    const QModelIndex first = Q_PesagemDesossa->primeiraOrdem();
    // On an empty list the current index may not change, so the after-scroll step is also called
    // directly to clear the note.
    cxGrid1DBBandedTableView1->setCurrentIndex(first);
    Q_PesagemDesossaAfterScroll();
}

void TF_PesagemDesossa::Q_PesagemDesossaAfterScroll()
{
    const QSqlRecord ordem = ordemAtual();
    // Printing is enabled only for an order whose situation is 'A'.
    b_imprime->setEnabled(ordem.value(QStringLiteral("situacao")).toString() == QLatin1String("A"));
    DBMemo1->setPlainText(ordem.value(QStringLiteral("observacao_ordem_producao")).toString());
}

void TF_PesagemDesossa::Q_Parametro_BalancaAfterOpen()
{
    // The alias is shown only when the parameters control production per terminal.
    AliasTerminal = m_parametroBalanca.value(QStringLiteral("nome_alias")).toString();
    if (m_parametros.value(QStringLiteral("controla_producao_terminal")).toInt() != 0)
        txtTerminal->setText(AliasTerminal);
}

void TF_PesagemDesossa::DBLookupComboBox2CloseUp()
{
    // A new line first rearranges the filters and processes, then searches with them.
    Q_LinhaAfterScroll();
    B_LocalizaClick();
}

void TF_PesagemDesossa::cmbProcessosCloseUp()
{
    B_LocalizaClick();
}

void TF_PesagemDesossa::AdrockDateTimeEdit1Exit()
{
    // Only validates; the search itself comes from the debounce timer.
    dateCheck();
}

void TF_PesagemDesossa::AdrockDateTimeEdit1PropertiesChange()
{
    B_LocalizaClick();
}

void TF_PesagemDesossa::chkProgramadaClick()
{
    B_LocalizaClick();
}

// ---------------------------------------------------------------- actions

void TF_PesagemDesossa::b_detalheClick()
{
    // Whatever happens, the quantities are searched again afterwards; not when the list itself
    // was closed meanwhile (LibExit under the station: the session is gone with it).
    const auto refresh = qScopeGuard([this] {
        if (isVisible())
            guarded([this] { B_Localiza->click(); });
    });

    const QSqlRecord ordem = ordemAtual();
    // Only an order whose planning table is "Iniciada" may be weighed.
    if (ordem.value(QStringLiteral("situacao_tabela_pcp")).toString() !=
        QLatin1String("Iniciada")) {
        warn(Texto::tr("Atenção"),
             Texto::tr(
                 "Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle "
                 "da Produção. "),
             this);
        throw AbortSilently();
    }
    // With production per place in use, a place of 0 is refused here.
    if (UsandoLocalProducao && LocalProducao == 0)
        erroLocalProducao();

    // The station holds the floor until it is closed; it is released before the search.
    auto estacao = std::make_unique<TF_PesagemDesossaDetalhe>(contexto(), this);
    F_PesagemDesossaDetalhe = estacao.get();
    estacao->setWindowState(estacao->windowState() | Qt::WindowMaximized);
    // Blocks until the station is closed.
    execWindow(*estacao);
}

void TF_PesagemDesossa::B_EncerraClick()
{
    // A copy: the release login runs an event loop in which the list may be searched again.
    const QSqlRecord ordem = ordemAtual();
    // A group row or no selection does nothing.
    if (ordem.isEmpty())
        return;
    const QString situacao = ordem.value(QStringLiteral("situacao")).toString();
    const qlonglong idOrdem = ordem.value(QStringLiteral("id_ordem_producao")).toLongLong();
    // The log records the situation the grid showed before closing.
    QString texto = QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: ") + situacao +
                    QStringLiteral(" ");
    QString liberadoPor;
    // Without a release by login, nothing is closed.
    if (!liberarComLogin(this, &liberadoPor))
        return;
    const auto jaEncerrada = [this] {
        inform(Texto::tr("Informação"),
               Texto::tr("Ordem Já Encerrada ou Finalizada Automaticamente!"), this);
    };
    // An order the grid already shows as 'A' is reported without touching the database.
    if (situacao == QLatin1String("A")) {
        jaEncerrada();
        return;
    }
    // The log names who released, within the column's size.
    if (!liberadoPor.isEmpty())
        texto = textoLogLiberacao(texto, liberadoPor);
    // encerrarOrdemManual checks the stored situation itself, so an order closed elsewhere since
    // the search gets the same message.
    if (encerrarOrdemManual(database(), idOrdem, texto) == Encerramento::JaEncerrada)
        jaEncerrada();
}

QString TF_PesagemDesossa::VerificaSituacaoOP(qlonglong idTabelaPcp)
{
    // The planning table's situation is recomputed from the database, or null when there is no
    // row.
    return zeran::VerificaSituacaoOP(database(), idTabelaPcp);
}

void TF_PesagemDesossa::DesativaEntradaProducao(qlonglong idTabelaPcp)
{
    zeran::DesativaEntradaProducao(database(), idTabelaPcp);
}

void TF_PesagemDesossa::B_EncerrarOPClick()
{
    // A copy: the prompts below run event loops in which the list may be searched again.
    const QSqlRecord ordem = ordemAtual();
    if (ordem.isEmpty())
        return;
    // The planning table of the selected row is the order that gets deactivated.
    const qlonglong id = ordem.value(QStringLiteral("id_tabela_pcp")).toLongLong();
    const QString idText = QString::number(id);
    if (!confirm(Texto::tr("Confirmação"),
                 Texto::tr("Deseja desativar a Entrada da Produção da O.P. ") + idText +
                     QStringLiteral(" ? "),
                 this))
        return;
    const QString situacaoGrid = ordem.value(QStringLiteral("situacao_tabela_pcp")).toString();
    // A null result (no row) skips the comparison. A different situation means the grid is out of
    // date: the list is searched again and the handler ends.
    const QString atual = VerificaSituacaoOP(id);
    if (!atual.isNull() && atual != situacaoGrid) {
        warn(Texto::tr("Atenção"),
             Texto::tr("Atenção!") + Texto::tr("A OP ") + idText +
                 Texto::tr(" pode ter sido alterada por outro programa e não está com a situação "
                           "correta! Para prosseguir é necessário atualizar a tela."),
             this);
        B_LocalizaClick();
        throw AbortSilently();
    }
    // Only a planning table that the grid shows as "Iniciada" can have its entry deactivated.
    if (situacaoGrid != QLatin1String("Iniciada")) {
        ask({PromptKind::Error, Texto::tr("Erro"),
             Texto::tr("Atenção! A O. P. ") + idText +
                 Texto::tr(" não esta iniciada. Por favor, verifique!"),
             QMessageBox::Ok, QMessageBox::Ok, this});
        return;
    }
    DesativaEntradaProducao(id);
    // The list is searched again, so the deactivated order shows its new situation.
    B_LocalizaClick();
}

void TF_PesagemDesossa::btnPararClick()
{
    // The production stop control is not available here; the button only says so.
    naoDisponivel(this, Texto::tr("O controle de paradas"));
}

void TF_PesagemDesossa::b_imprimeClick()
{
    // The weighing report is not available here; the button only says so.
    naoDisponivel(this, Texto::tr("O relatório de pesagens"));
}

} // namespace zeran
