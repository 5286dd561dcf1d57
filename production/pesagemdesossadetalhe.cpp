/*
 * Builds the weighing station's detail window and binds it to an EstacaoPesagem that it owns and
 * that holds every decision and all state. Each control writes what the operator enters into the
 * station's estado.tela. Each click, exit or key runs a station handler through agir, which then
 * calls renderizar. renderizar walks the state's per-component displays by object name
 * (m_componentes), applies them to the widgets with their signals blocked, and then redraws the
 * totals, the grid's current row, the entry mode and any requested focus. ModeloPrincipal and
 * PainelTotal present the state's query rows, and aplicarAtalhos and ajustarFontes keep captions
 * and sizes readable as texts, visibility and window size change.
 */
#include "production/pesagemdesossadetalhe.h"

#include "forms/exithandler.h"
#include "forms/habilitacontroles.h"
#include "forms/impressora/janelasimpressora.h"
#include "forms/impressora/portasimpressora.h"
#include "forms/naodisponivel.h"
#include "forms/numedit.h"
#include "host/core/dialogs.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "production/atividadeoperador.h"
#include "production/estacao/estacaopesagem.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace zeran {

// Set in FormShow. The destructor clears it only while it still points at this window, so a newer
// window's pointer is never wiped.
TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe = nullptr;

namespace {

// Gives tr() the form's translation context from free functions and helper classes that are not
// the form itself, so their texts are translated alongside the form's own.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran::TF_PesagemDesossaDetalhe)
};

// A null count gives an empty text, so a missing total shows blank instead of a zero-padded
// figure.
QString contagem(const QVariant& v)
{
    return v.isNull() ? QString() : formatFloat(QStringLiteral("0000"), v.toDouble());
}

// Totals use two decimals, while the grid's weight column uses three.
QString pesoTotal(const QVariant& v)
{
    return v.isNull() ? QString() : formatFloat(QStringLiteral("##,###,##0.00"), v.toDouble());
}

// Declared here because renderizar and ajustarFontes call it before its definition further down in
// the same unnamed namespace.
void ajustarBarraTeclas(QWidget* barra, const QFont& base);

// The on/off switch of the weighing: a check box painted as a sliding switch, readable from afar.
class Interruptor : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    // A fixed hint makes layouts reserve room for the switch instead of a small check box with
    // text.
    QSize sizeHint() const override { return {84, 40}; }

protected:
    // Replaces the check box's drawing entirely, so no caption or focus frame is painted. With the
    // hinted 84x40 size, r is 80x36 at (2,2). The track radius is 18, making a pill shape, and the
    // knob is 30 across. The knob's left edge is at x=49 when checked and x=5 when not.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        const bool on = isChecked();
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(0x2e, 0x7d, 0x32) : QColor(0x9e, 0x9e, 0x9e));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const double d = r.height() - 6;
        const QRectF knob(on ? r.right() - d - 3 : r.left() + 3, r.top() + 3, d, d);
        p.setBrush(Qt::white);
        p.drawEllipse(knob);
    }
};

// A description that does not fit ends in "…" instead of being cut in the middle of a letter,
// so the operator sees there is more of it.
class RotuloElidido : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Draws one elided line within the contents rectangle. It passes isEnabled so a disabled label
    // is drawn in the style's disabled colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString t = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), t, foregroundRole());
    }
};

} // namespace

// ---------------------------------------------------------------- the grid and the totals

// The order's weighings (Q_Principal) as the grid shows them; the rows are the state's.
class ModeloPrincipal : public QAbstractTableModel
{
public:
    // campo names a field that is looked up by name in every row, so the row records may hold
    // their fields in any order. formato chooses both the alignment and the number pattern.
    struct Coluna
    {
        const char* titulo; // a source text of TF_PesagemDesossaDetalhe
        const char* campo;
        enum Formato
        {
            Texto,
            Numero,
            Peso
        } formato;
    };

    // Keeps only a reference to the state and copies no rows. The state must outlive the model,
    // which is why the destructor detaches and deletes the model explicitly.
    ModeloPrincipal(const Estado& estado, QObject* parent)
        : QAbstractTableModel(parent)
        , m_estado(estado)
    {}

    // Nine columns; the last has no titulo. Its header is the state's tituloEtiquetaGrid,
    // translated in ContextoTela, and construir sizes that last column to its contents by taking
    // size()-1.
    static const QList<Coluna>& colunas()
    {
        static const QList<Coluna> c = {
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Produto"), "descricao_produto",
             Coluna::Texto},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Espécie"), "especie",
             Coluna::Texto},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Número"), "numero",
             Coluna::Numero},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Peso"), "peso", Coluna::Peso},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Tipificação"), "tipificacao",
             Coluna::Texto},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Qualidade"), "qualidade",
             Coluna::Texto},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Lote"), "lote", Coluna::Texto},
            {QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Entrada"), "entrada",
             Coluna::Texto},
            {nullptr, "etiqueta_rastreabilidade", Coluna::Texto},
        };
        return c;
    }

    // True when the rows were read again (the grid lost its current row).
    bool atualizar()
    {
        // Nothing is reset while both the row version and the label column's title are unchanged.
        // Since m_versao starts at all ones, the first call resets unless the state's counter
        // holds that same value.
        if (m_versao == m_estado.consultas.versaoPrincipal &&
            m_titulo == m_estado.tela.tituloEtiquetaGrid)
            return false;
        // A whole reset, because only a version number says the rows changed. A reset drops the
        // view's current index, so renderizar sets the state's row again whenever this returns
        // true.
        beginResetModel();
        m_versao = m_estado.consultas.versaoPrincipal;
        m_titulo = m_estado.tela.tituloEtiquetaGrid;
        endResetModel();
        return true;
    }
    // Makes the view read every column title again after a language change.
    void retraduzir() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: any valid parent has no children.
        return parent.isValid() ? 0 : static_cast<int>(m_estado.consultas.Q_Principal.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(colunas().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Also rejects a row beyond the current Q_Principal, as can happen when the rows shrank
        // before the next reset.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Coluna& c = colunas()[index.column()];
        // Alignment is returned for every row, including cells whose field is missing, so empty
        // number columns still line up to the right.
        if (role == Qt::TextAlignmentRole)
            return c.formato == Coluna::Texto ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                              : int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const QSqlRecord& r = m_estado.consultas.Q_Principal[index.row()];
        // A field the row lacks, or a null one, shows as an empty cell rather than zero.
        const int i = r.indexOf(QString::fromLatin1(c.campo));
        if (i < 0 || r.isNull(i))
            return {};
        switch (c.formato) {
        case Coluna::Numero:
            return formatFloat(QStringLiteral("0000"), r.value(i).toDouble());
        case Coluna::Peso:
            return formatFloat(QStringLiteral("##,###,##0.000"), r.value(i).toDouble());
        case Coluna::Texto:
            break;
        }
        return r.value(i).toString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Only horizontal display titles; the vertical header is hidden by construir.
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount())
            return {};
        const char* titulo = colunas()[section].titulo;
        if (!titulo)
            return QCoreApplication::translate(ContextoTela, m_titulo.toUtf8().constData());
        return QCoreApplication::translate("zeran::TF_PesagemDesossaDetalhe", titulo);
    }

private:
    const Estado& m_estado;
    quint64 m_versao = ~quint64(0);
    QString m_titulo;
};

// One of the three total panels: what was registered and what remains, in quantity and weight.
class PainelTotal : public QGroupBox
{
public:
    // Names the four Q_Total fields this panel reads: registered and remaining, in quantity and
    // weight. All three panels read the same record through different names.
    struct Colunas
    {
        const char* quantidade;
        const char* peso;
        const char* quantidadeRestante;
        const char* pesoRestante;
    };

    // nome becomes the object name, so construir's scan puts the panel into m_componentes. titulo
    // is stored as a pointer and translated on each retraduzir, so it must be a string that lives
    // as long as the panel, such as the QT_TRANSLATE_NOOP literals passed in construir.
    PainelTotal(const char* nome, const char* titulo, Colunas colunas, QWidget* parent)
        : QGroupBox(parent)
        , m_titulo(titulo)
        , m_colunas(colunas)
    {
        setObjectName(QString::fromLatin1(nome));
        auto* g = new QGridLayout(this);
        g->setContentsMargins(8, 4, 8, 4);
        g->setHorizontalSpacing(10);
        g->setVerticalSpacing(2);
        // Row 0 holds the registered figures and row 1 the remaining ones. Each row has a caption,
        // a count, the pieces mark, a weight and a unit.
        for (int i = 0; i < 2; ++i) {
            m_legenda[i] = new QLabel(this);
            m_quantidade[i] = new QLabel(this);
            m_pecas[i] = new QLabel(this);
            m_peso[i] = new QLabel(this);
            // The unit starts as KG; mostrar replaces it with the product's unit when quantities
            // are off.
            m_unidade[i] = new QLabel(QStringLiteral("KG"), this);
            for (QLabel* l : {m_quantidade[i], m_peso[i]}) {
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                QFont f = l->font();
                f.setPointSize(f.pointSize() + 6);
                f.setBold(true);
                l->setFont(f);
            }
            g->addWidget(m_legenda[i], i, 0);
            g->addWidget(m_quantidade[i], i, 1);
            g->addWidget(m_pecas[i], i, 2);
            g->addWidget(m_peso[i], i, 3);
            g->addWidget(m_unidade[i], i, 4);
        }
        // The weight column takes the spare width, so the figures stay right-aligned against their
        // unit.
        g->setColumnStretch(3, 1);
        retraduzir();
    }

    void retraduzir()
    {
        setTitle(QCoreApplication::translate("zeran::TF_PesagemDesossaDetalhe", m_titulo));
        m_legenda[0]->setText(Texto::tr("Registrado"));
        m_legenda[1]->setText(Texto::tr("Restante"));
        for (QLabel* l : m_pecas)
            l->setText(Texto::tr("pç"));
    }

    // Counts and kilograms; or, for an industrialised product, only its figures in its own unit.
    void mostrar(const QSqlRecord& total, const QString& unidadeProduto, bool quantidades)
    {
        // A field absent from the record yields an invalid QVariant. contagem and pesoTotal treat
        // that as null, so the label goes blank.
        const auto campo = [&](const char* nome) {
            const int i = total.indexOf(QString::fromLatin1(nome));
            return i < 0 ? QVariant() : total.value(i);
        };
        const QVariant q[2] = {campo(m_colunas.quantidade), campo(m_colunas.quantidadeRestante)};
        QVariant p[2] = {campo(m_colunas.peso), campo(m_colunas.pesoRestante)};
        // Only the product panel can get false, through totalQuantidadesProduto in renderizar. Its
        // counts and pieces marks are then hidden, and its two weights come from the product-unit
        // fields, shown in that unit.
        if (!quantidades) {
            p[0] = campo("registrado_unidade_produto");
            p[1] = campo("restante_unidade_produto");
        }
        for (int i = 0; i < 2; ++i) {
            setTexto(m_quantidade[i], contagem(q[i]));
            setTexto(m_peso[i], pesoTotal(p[i]));
            setTexto(m_unidade[i], quantidades ? QStringLiteral("KG") : unidadeProduto);
            m_quantidade[i]->setVisible(quantidades);
            m_pecas[i]->setVisible(quantidades);
        }
    }

private:
    // Skips setText when the figure is unchanged, so a render that changed nothing causes no
    // repaint or relayout of the label.
    static void setTexto(QLabel* l, const QString& t)
    {
        if (l->text() != t)
            l->setText(t);
    }
    // A source text, translated in retraduzir and never copied.
    const char* m_titulo;
    Colunas m_colunas;
    QLabel* m_legenda[2] = {};
    QLabel* m_quantidade[2] = {};
    QLabel* m_pecas[2] = {};
    QLabel* m_peso[2] = {};
    QLabel* m_unidade[2] = {};
};

// ---------------------------------------------------------------- construction

TCF_PesagemDesossaDetalhe::TCF_PesagemDesossaDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent)
{}

// m_estacao is created in the initialiser because construir hands its state to the grid model. The
// steps run in a fixed order: widgets, then connections (which also install the station's cliques
// callbacks), then the printer form, the station's FormCreate, the captions and a first render
// from the state.
TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(const ContextoEstacao& contexto, QWidget* parent)
    : TCF_PesagemDesossaDetalhe(parent)
    , m_estacao(std::make_unique<EstacaoPesagem>(contexto))
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
    construir();
    conectar();
    m_impressora = std::make_unique<TF_PesagemQuarteioImpressora>(this);
    m_estacao->abertura.FormCreate();
    // Qualified so the call is plainly this class's version; retranslateUi already ends with its
    // own renderizar.
    TF_PesagemDesossaDetalhe::retranslateUi();
    renderizar();
}

// Each station call in this window goes through guarded; here that covers FormDestroy before the
// printer form is released.
TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe()
{
    if (F_PesagemDesossaDetalhe == this)
        F_PesagemDesossaDetalhe = nullptr;
    guarded([this] { m_estacao->abertura.FormDestroy(); });
    m_impressora.reset();
    // The grid's model reads the station's state, which goes before the widgets do.
    DBGrid1->setModel(nullptr);
    // Deleted here rather than by the parent: children are deleted in the base destructor, after
    // m_estacao, and so after the state this model reads.
    delete m_principal;
    m_principal = nullptr;
}

namespace {

// Every widget made here gets a name, because construir's last loop keys m_componentes by object
// name. That map is how the state and renderizar reach each control.
template <typename W> W* criar(QWidget* parent, const char* nome)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QFrame* painel(QWidget* parent, const char* nome)
{
    QFrame* f = criar<QFrame>(parent, nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The decimal count set here also fixes how close aplicar lets the shown value be to the state's
// before it rewrites it.
TNumEdit* numero(QWidget* parent, const char* nome, int decimais)
{
    auto* e = criar<TNumEdit>(parent, nome);
    e->SetDecimals(decimais);
    e->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// A label created without a name stays out of m_componentes, so the state cannot drive it.
QLabel* rotulo(QWidget* parent, const char* nome = nullptr)
{
    auto* l = new QLabel(parent);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

void TF_PesagemDesossaDetalhe::construir()
{
    // The record window's insert and save have no record here.
    B_Novo->hide();
    // Both buttons are hidden and their menu entries disabled; FormKeyPress also swallows Insert
    // and Ctrl+S, so none of the paths to insert or save reaches the base.
    B_Grava->hide();
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);

    // Tool-bar buttons added to the base's bar. aplicarAtalhos walks ToolBar1 first, so these
    // captions claim their letters before the F-key bar does.
    B_ConfLeitor = addToolButton(QStringLiteral("B_ConfLeitor"), Glyph::Details);
    b_Impressora = addToolButton(QStringLiteral("b_Impressora"), Glyph::Print);
    btnRetornarMateriaPrima = addToolButton(QStringLiteral("btnRetornarMateriaPrima"), Glyph::Copy);
    B_CarregarGRF = addToolButton(QStringLiteral("B_CarregarGRF"), Glyph::Export);

    QWidget* area = clientArea();
    auto* raiz = new QVBoxLayout(area);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(6);

    // A provisional size; ajustarFontes sets the area's font again from the window's height.
    QFont grande = font();
    grande.setPointSize(grande.pointSize() + 3);
    area->setFont(grande);

    // Order line.
    auto* linhaOrdem = new QHBoxLayout;
    auto* lblOrdem = rotulo(area, "lblOrdemProducao");
    cmbOrdemProducao = criar<QComboBox>(area, "cmbOrdemProducao");
    // The drop-down list is wider than the combo, so long order descriptions can be read while the
    // combo keeps about 20 characters.
    cmbOrdemProducao->view()->setMinimumWidth(500);
    cmbOrdemProducao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbOrdemProducao->setMinimumContentsLength(20);
    txtOrdemProducao = rotulo(area, "txtOrdemProducao");
    lblTerminal = rotulo(area, "lblTerminal");
    txtTerminal = rotulo(area, "txtTerminal");
    QFont negrito = grande;
    negrito.setBold(true);
    txtOrdemProducao->setFont(negrito);
    txtTerminal->setFont(negrito);
    linhaOrdem->addWidget(lblOrdem);
    linhaOrdem->addWidget(cmbOrdemProducao, 1);
    linhaOrdem->addWidget(txtOrdemProducao);
    linhaOrdem->addSpacing(16);
    linhaOrdem->addWidget(lblTerminal);
    linhaOrdem->addWidget(txtTerminal);
    raiz->addLayout(linhaOrdem);

    auto* meio = new QHBoxLayout;
    meio->setObjectName(QStringLiteral("meio"));
    raiz->addLayout(meio, 0);

    // Left: what is being entered.
    auto* esquerda = new QVBoxLayout;
    meio->addLayout(esquerda, 5);

    auto* produto = new QGridLayout;
    auto* lblProduto = rotulo(area, "lblProduto");
    Edit3 = criar<QLineEdit>(area, "Edit3");
    Edit3->setMaxLength(produto::tamanhoCodigo);
    SpeedButton1 = criar<QToolButton>(area, "SpeedButton1");
    // A button that never takes focus leaves the focus in the field, so clicking it does not run
    // that field's exit handler before the search.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setText(QStringLiteral("…"));
    Label13 = criar<RotuloElidido>(area, "Label13");
    Label13->setFont(negrito);
    // Long descriptions are cut, never widen the window beyond the screen.
    Label13->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lblLote = rotulo(area, "lblLote");
    Edit4 = criar<QLineEdit>(area, "Edit4");
    Edit4->setMaxLength(produto::tamanhoLote);
    SpeedButton12 = criar<QToolButton>(area, "SpeedButton12");
    SpeedButton12->setFocusPolicy(Qt::NoFocus);
    SpeedButton12->setText(QStringLiteral("…"));
    Label16 = criar<RotuloElidido>(area, "Label16");
    // Like Label13, the lot's description never widens the window; RotuloElidido ends it in "…".
    Label16->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    produto->addWidget(lblProduto, 0, 0);
    produto->addWidget(Edit3, 0, 1);
    produto->addWidget(SpeedButton1, 0, 2);
    produto->addWidget(Label13, 0, 3);
    produto->addWidget(lblLote, 1, 0);
    produto->addWidget(Edit4, 1, 1);
    produto->addWidget(SpeedButton12, 1, 2);
    produto->addWidget(Label16, 1, 3);
    produto->setColumnStretch(3, 1);
    produto->setColumnMinimumWidth(1, 140);
    esquerda->addLayout(produto);

    auto* modo = new QHBoxLayout;
    Label24 = rotulo(area, "Label24");
    cxRadioGroup1 = criar<QGroupBox>(area, "cxRadioGroup1");
    // The button group gives the four radios ids 0 to 3, which are the entry-mode indexes.
    // idClicked passes the id to setFormaEntrada, and renderizar checks the radio whose id equals
    // formaEntrada().
    cxRadioGroup1Itens = new QButtonGroup(cxRadioGroup1);
    auto* radios = new QHBoxLayout(cxRadioGroup1);
    radios->setContentsMargins(6, 2, 6, 2);
    // retranslateUi captions the radios by id in the same order: Balança, Manual, Leitor, Leitor e
    // Balança.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(cxRadioGroup1);
        r->setObjectName(QStringLiteral("cxRadioGroup1_%1").arg(i));
        cxRadioGroup1Itens->addButton(r, i);
        radios->addWidget(r);
    }
    modo->addWidget(Label24);
    modo->addWidget(cxRadioGroup1, 1);
    esquerda->addLayout(modo);

    auto* balanca = new QHBoxLayout;
    lblBalanca = rotulo(area, "lblBalanca");
    cmbBalanca = criar<QComboBox>(area, "cmbBalanca");
    balanca->addWidget(lblBalanca);
    balanca->addWidget(cmbBalanca, 1);
    esquerda->addLayout(balanca);

    // Tares.
    Panel3 = painel(area, "Panel3");
    auto* taras = new QVBoxLayout(Panel3);
    taras->setContentsMargins(4, 4, 4, 4);
    pnlTaraGancheira = criar<QFrame>(Panel3, "pnlTaraGancheira");
    auto* tg = new QGridLayout(pnlTaraGancheira);
    tg->setContentsMargins(0, 0, 0, 0);
    NumEdit1 = numero(pnlTaraGancheira, "NumEdit1", 1);
    cbGancheira = criar<QCheckBox>(pnlTaraGancheira, "cbGancheira");
    SpinGancheira = criar<QSpinBox>(pnlTaraGancheira, "SpinGancheira");
    // Starts at 1 to 12; aplicar replaces the maximum with the state's maximo whenever that is
    // positive.
    SpinGancheira->setRange(1, 12);
    edtTaraGancheira = numero(pnlTaraGancheira, "edtTaraGancheira", 1);
    chkBalancim = criar<QCheckBox>(pnlTaraGancheira, "chkBalancim");
    // A computed tare with three decimals; the state can still make it editable through
    // somenteLeitura.
    edtTaraBalancim = numero(pnlTaraGancheira, "edtTaraBalancim", 3);
    edtTaraBalancim->setReadOnly(true);
    tg->addWidget(rotulo(pnlTaraGancheira, "Label25"), 0, 0);
    tg->addWidget(NumEdit1, 1, 0);
    tg->addWidget(cbGancheira, 0, 1);
    tg->addWidget(SpinGancheira, 1, 1);
    tg->addWidget(rotulo(pnlTaraGancheira, "lblTaraGancho"), 0, 2);
    tg->addWidget(edtTaraGancheira, 1, 2);
    tg->addWidget(chkBalancim, 0, 3);
    tg->addWidget(edtTaraBalancim, 1, 3);
    taras->addWidget(pnlTaraGancheira);
    pnlRecipienteIndustrial = criar<QFrame>(Panel3, "pnlRecipienteIndustrial");
    auto* ri = new QGridLayout(pnlRecipienteIndustrial);
    ri->setContentsMargins(0, 0, 0, 0);
    cmbRecipienteIndustrial = criar<QComboBox>(pnlRecipienteIndustrial, "cmbRecipienteIndustrial");
    edtVaras = numero(pnlRecipienteIndustrial, "edtVaras", 0);
    GroupBox2 = criar<QGroupBox>(pnlRecipienteIndustrial, "GroupBox2");
    // The captions sit on their fields, however tall the totals beside them make the rows.
    ri->addWidget(rotulo(pnlRecipienteIndustrial, "lblRecipiente"), 0, 0, Qt::AlignBottom);
    ri->addWidget(cmbRecipienteIndustrial, 1, 0, Qt::AlignTop);
    ri->addWidget(rotulo(pnlRecipienteIndustrial, "lblVaras"), 0, 1, Qt::AlignBottom);
    ri->addWidget(edtVaras, 1, 1, Qt::AlignTop);
    ri->setColumnStretch(0, 3);
    ri->setColumnStretch(1, 1);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->setContentsMargins(6, 2, 6, 2);
    g2->addWidget(rotulo(GroupBox2, "lblCarrinho"), 0, 0);
    // Created through criar so that they have names. The loop below finds them by those names to
    // right-align them, and the state can reach them too.
    g2->addWidget(criar<QLabel>(GroupBox2, "lblTaraCarrinho"), 0, 1);
    g2->addWidget(rotulo(GroupBox2, "lblVara"), 1, 0);
    g2->addWidget(criar<QLabel>(GroupBox2, "lblTaraVara"), 1, 1);
    g2->addWidget(rotulo(GroupBox2, "lblTotalRecipiente"), 2, 0);
    g2->addWidget(criar<QLabel>(GroupBox2, "lblTaraTotalRecipiente"), 2, 1);
    for (const char* nome : {"lblTaraCarrinho", "lblTaraVara", "lblTaraTotalRecipiente"})
        GroupBox2->findChild<QLabel*>(QString::fromLatin1(nome))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GroupBox2->findChild<QLabel*>(QStringLiteral("lblTaraTotalRecipiente"))->setFont(negrito);
    // The recipient's tare box spans both rows beside the combo and the rods field.
    ri->addWidget(GroupBox2, 0, 2, 2, 1);
    taras->addWidget(pnlRecipienteIndustrial);
    esquerda->addWidget(Panel3);

    // Weighing data.
    auto* dados = new QGridLayout;
    Edit1 = criar<QLineEdit>(area, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    // Shown for reading only: the operator cannot focus or type in it, and the grey background
    // marks it as such.
    Edit1->setStyleSheet(QStringLiteral("background: #d9d9d9;"));
    // The weight edit has three decimals. Its value goes to the state on each keystroke and to the
    // station's Edit2Exit on leaving.
    Edit2 = numero(area, "Edit2", 3);
    pnlQtdManual = criar<QFrame>(area, "pnlQtdManual");
    auto* qm = new QHBoxLayout(pnlQtdManual);
    qm->setContentsMargins(0, 0, 0, 0);
    nEdtQtdManual = numero(pnlQtdManual, "nEdtQtdManual", 0);
    qm->addWidget(rotulo(pnlQtdManual, "lblQtdManual"));
    qm->addWidget(nEdtQtdManual);
    dados->addWidget(rotulo(area, "lblNumero"), 0, 0);
    dados->addWidget(Edit1, 1, 0);
    dados->addWidget(rotulo(area, "lblPeso"), 0, 1);
    dados->addWidget(Edit2, 1, 1);
    dados->addWidget(pnlQtdManual, 1, 2);
    esquerda->addLayout(dados);

    pnlDadosEspecie = criar<QFrame>(area, "pnlDadosEspecie");
    auto* de = new QGridLayout(pnlDadosEspecie);
    de->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox1 = criar<QComboBox>(pnlDadosEspecie, "DBLookupComboBox1");
    DBLookupComboBox2 = criar<QComboBox>(pnlDadosEspecie, "DBLookupComboBox2");
    DBLookupComboBox3 = criar<QComboBox>(pnlDadosEspecie, "DBLookupComboBox3");
    de->addWidget(rotulo(pnlDadosEspecie, "lblEspecie"), 0, 0);
    de->addWidget(DBLookupComboBox1, 1, 0);
    de->addWidget(rotulo(pnlDadosEspecie, "lblTipificacao"), 0, 1);
    de->addWidget(DBLookupComboBox2, 1, 1);
    de->addWidget(rotulo(pnlDadosEspecie, "lblQualidade"), 0, 2);
    de->addWidget(DBLookupComboBox3, 1, 2);
    esquerda->addWidget(pnlDadosEspecie);

    Panel_Etiqueta = painel(area, "Panel_Etiqueta");
    auto* pe = new QHBoxLayout(Panel_Etiqueta);
    pe->setContentsMargins(4, 2, 4, 2);
    Edit6 = criar<QLineEdit>(Panel_Etiqueta, "Edit6");
    Edit6->setValidator(nullptr);
    CheckBox2 = criar<QCheckBox>(Panel_Etiqueta, "CheckBox2");
    btnOp = criar<QToolButton>(Panel_Etiqueta, "btnOp");
    btnOp->setFocusPolicy(Qt::NoFocus);
    pe->addWidget(rotulo(Panel_Etiqueta, "lblEtiqueta"));
    pe->addWidget(Edit6, 1);
    pe->addWidget(CheckBox2);
    pe->addWidget(btnOp);
    esquerda->addWidget(Panel_Etiqueta);

    Panel_Enderecamento = criar<QFrame>(area, "Panel_Enderecamento");
    auto* pen = new QHBoxLayout(Panel_Enderecamento);
    pen->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox4 = criar<QComboBox>(Panel_Enderecamento, "DBLookupComboBox4");
    pen->addWidget(rotulo(Panel_Enderecamento, "lblEnderecamento"));
    pen->addWidget(DBLookupComboBox4, 1);
    esquerda->addWidget(Panel_Enderecamento);
    esquerda->addStretch(1);

    // Right: the weight, the confirmation and the totals.
    auto* direita = new QVBoxLayout;
    meio->addLayout(direita, 7);

    Panel9 = painel(area, "Panel9");
    // The rules are scoped to #Panel9 and its labels, so the dark panel does not restyle anything
    // else. Disabled labels on it are dimmed.
    Panel9->setStyleSheet(QStringLiteral(
        "#Panel9 { background: #101820; border-radius: 6px; } #Panel9 QLabel { color: #f0f0f0; } "
        "#Panel9 QLabel:disabled { color: #5f6b78; }"));
    auto* pg = new QGridLayout(Panel9);
    pg->setContentsMargins(12, 6, 12, 6);
    Label8 = rotulo(Panel9, "Label8");
    Label19 = rotulo(Panel9, "Label19");
    Label22 = rotulo(Panel9, "Label22");
    for (QLabel* l : {Label8, Label19, Label22}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The weights change up to 20 times a second: labels that paint their own background
        // repaint alone, not the panel and the window behind them.
        QPalette fundo = l->palette();
        // The same colour as the panel's style-sheet background, so the filled labels blend in.
        fundo.setColor(QPalette::Window, QColor(0x10, 0x18, 0x20));
        l->setPalette(fundo);
        l->setAutoFillBackground(true);
    }
    auto* lblBruto = rotulo(Panel9, "lblBruto");
    auto* lblTara = rotulo(Panel9, "lblTara");
    auto* lblLiquido = rotulo(Panel9, "lblLiquido");
    lblAguardandoPesagem = rotulo(Panel9, "lblAguardandoPesagem");
    lblAguardandoPesagem->setStyleSheet(QStringLiteral("color: #ffd54f;"));
    lblAguardandoPesagem->setAlignment(Qt::AlignCenter);
    pg->addWidget(lblBruto, 0, 0);
    pg->addWidget(Label8, 0, 1);
    pg->addWidget(lblTara, 1, 0);
    pg->addWidget(Label19, 1, 1);
    pg->addWidget(lblLiquido, 2, 0);
    pg->addWidget(Label22, 2, 1);
    pg->addWidget(lblAguardandoPesagem, 3, 0, 1, 2);
    // A lost scale says so where the weight is read, in place of the weight.
    auto* lblSemComunicacao = rotulo(Panel9, "lblSemComunicacao");
    lblSemComunicacao->setAlignment(Qt::AlignCenter);
    lblSemComunicacao->setWordWrap(true);
    lblSemComunicacao->setStyleSheet(
        QStringLiteral("color: #ffffff; background: #c62828; border-radius: 6px; padding: 6px;"));
    lblSemComunicacao->hide();
    pg->addWidget(lblSemComunicacao, 4, 0, 1, 2);
    pg->setColumnStretch(1, 1);
    direita->addWidget(Panel9, 3);

    auto* confirma = new QHBoxLayout;
    B_Confirma = criar<QPushButton>(area, "B_Confirma");
    B_Confirma->setMinimumHeight(48);
    B_Confirma->setFont(negrito);
    // Starts disabled; the state's display for b_Liga enables it through aplicar.
    b_Liga = new Interruptor(area);
    b_Liga->setObjectName(QStringLiteral("b_Liga"));
    b_Liga->setEnabled(false);
    CheckBox1 = criar<QCheckBox>(area, "CheckBox1");
    ChkPesagemManual = criar<QCheckBox>(area, "ChkPesagemManual");
    confirma->addWidget(B_Confirma, 2);
    confirma->addWidget(b_Liga);
    confirma->addWidget(CheckBox1);
    confirma->addWidget(ChkPesagemManual);
    direita->addLayout(confirma);

    pnlMensagem = painel(area, "pnlMensagem");
    auto* pm = new QHBoxLayout(pnlMensagem);
    lblMensagem = rotulo(pnlMensagem, "lblMensagem");
    lblMensagem->setFont(negrito);
    pm->addWidget(lblMensagem);
    // Its text and visibility come from the state's display; retranslateUi only sets the source
    // caption.
    Label28 = rotulo(area, "Label28");
    Label28->setAlignment(Qt::AlignCenter);
    Label28->setStyleSheet(QStringLiteral("color: #1b5e20; font-weight: bold;"));
    direita->addWidget(pnlMensagem);
    direita->addWidget(Label28);

    auto* totais = new QHBoxLayout;
    pnlTotalOP = new PainelTotal(
        "pnlTotalOP", QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "O.P."),
        {"qtde_registrada_op", "peso_registrado_op", "qtde_restante_op", "peso_restante_op"}, area);
    pnlTotalProduto = new PainelTotal(
        "pnlTotalProduto", QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Produto"),
        {"qtde_registrada_produto", "peso_registrado_produto", "qtde_restante_produto",
         "restantes"},
        area);
    pnlTotalDIA = new PainelTotal(
        "pnlTotalDIA", QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Dia"),
        {"qtde_registrada_dia", "peso_registrado_dia", "qtde_restante_dia", "peso_restante_dia"},
        area);
    totais->addWidget(pnlTotalOP);
    totais->addWidget(pnlTotalProduto);
    totais->addWidget(pnlTotalDIA);
    raiz->addLayout(totais);

    // The order's weighings.
    DBGrid1 = criar<QTableView>(area, "DBGrid1");
    // The model reads the state directly. The connection copies the operator's row choice back to
    // atualPrincipal, and an invalid index such as the one after a reset leaves the stored row
    // alone.
    m_principal = new ModeloPrincipal(m_estacao->estado, this);
    DBGrid1->setModel(m_principal);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid())
                    m_estacao->estado.consultas.atualPrincipal = atual.row();
            });
    // Read-only, whole rows, no focus: keys stay with the entry fields and the F-key handling.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->setMinimumHeight(60);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The label column's long title is shown whole, not cut at both ends.
    DBGrid1->horizontalHeader()->setSectionResizeMode(int(ModeloPrincipal::colunas().size()) - 1,
                                                      QHeaderView::ResizeToContents);
    // The grid takes the spare height at stretch 2 below the fixed entry area.
    raiz->addWidget(DBGrid1, 2);

    // The F-key bar.
    ToolBar2 = criar<QFrame>(area, "ToolBar2");
    auto* tb = new QHBoxLayout(ToolBar2);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(4);
    // An ignored horizontal policy makes the buttons share the bar's width whatever their
    // captions. ajustarBarraTeclas then picks a font in which every caption fits its share.
    const auto botao = [&](const char* nome) {
        auto* b = criar<QToolButton>(ToolBar2, nome);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(44);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 1);
        b->setFont(f);
        tb->addWidget(b);
        return b;
    };
    // Creation order is left-to-right order. It is also the order in which aplicarAtalhos hands
    // out letters after ToolBar1.
    SpeedButton10 = botao("SpeedButton10");
    SpeedButton9 = botao("SpeedButton9");
    SpeedButton8 = botao("SpeedButton8");
    SpeedButton7 = botao("SpeedButton7");
    SpeedButton6 = botao("SpeedButton6");
    SpeedButton5 = botao("SpeedButton5");
    SpeedButton4 = botao("SpeedButton4");
    SpeedButton2 = botao("SpeedButton2");
    SpeedButton11 = botao("SpeedButton11");
    btnEstornarEtiquetas = botao("btnEstornarEtiquetas");
    SpeedButton13 = botao("SpeedButton13");
    // The stop button sits in its own frame. ajustarBarraTeclas counts the frame as one share of
    // the width and sizes the buttons inside it.
    pnlParar = criar<QFrame>(ToolBar2, "pnlParar");
    pnlParar->setStyleSheet(QStringLiteral("#pnlParar { background: #c62828; }"));
    auto* pp = new QHBoxLayout(pnlParar);
    pp->setContentsMargins(2, 2, 2, 2);
    b_parar = criar<QToolButton>(pnlParar, "b_parar");
    b_parar->setFocusPolicy(Qt::NoFocus);
    b_parar->setMinimumHeight(40);
    b_parar->setFont(negrito);
    pp->addWidget(b_parar);
    tb->addWidget(pnlParar);
    raiz->addWidget(ToolBar2);

    // A single 3-second shot, started by the station through cliques.iniciarTimer1; starting it
    // again restarts the 3 seconds. Its timeout runs the totals' Timer1Timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);

    // The map covers every named descendant, including the base's buttons. A later widget with a
    // name already taken replaces the earlier one in the map.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            m_componentes.insert(w->objectName(), w);
    // Sized now for the initial height, which ajustarFontes raises to at least 600.
    ajustarFontes();
}

// ---------------------------------------------------------------- handlers

template <typename F> void TF_PesagemDesossaDetalhe::agir(F&& handler)
{
    // The guard renders after the handler however it leaves, so the screen always ends up showing
    // whatever the handler changed in the state.
    const auto depois = qScopeGuard([this] { guarded([this] { renderizar(); }); });
    guarded(std::forward<F>(handler));
}

void TF_PesagemDesossaDetalhe::conectar()
{
    EstacaoPesagem& e = *m_estacao;
    // Changes the station makes outside a handler, such as readings, reach the screen through this
    // signal.
    connect(&e, &EstacaoPesagem::alterado, this, [this] { guarded([this] { renderizar(); }); });

    // What the operator types is the state's; the handlers read it from there.
    const auto texto = [this](QLineEdit* edit, Exibicao Tela::*campo) {
        connect(edit, &QLineEdit::textEdited, this, [this, campo](const QString& t) {
            (m_estacao->estado.tela.*campo).definirTexto(t);
        });
    };
    texto(Edit3, &Tela::Edit3);
    texto(Edit4, &Tela::Edit4);
    texto(Edit6, &Tela::Edit6);
    const auto numero = [this](TNumEdit* edit, Exibicao Tela::*campo) {
        // The state holds the parsed value after every keystroke, so a key handler that runs
        // before the field's exit reads what is typed.
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit, campo] { (m_estacao->estado.tela.*campo).valor = edit->Value(); });
    };
    numero(NumEdit1, &Tela::NumEdit1);
    numero(edtTaraGancheira, &Tela::edtTaraGancheira);
    numero(Edit2, &Tela::Edit2);
    numero(nEdtQtdManual, &Tela::nEdtQtdManual);
    numero(edtVaras, &Tela::edtVaras);
    const auto combo = [this](QComboBox* c, Exibicao Tela::*campo) {
        // activated fires only on the operator's choice, never on renderizar's setCurrentIndex.
        // The state gets the item's key, not its text.
        connect(c, &QComboBox::activated, this,
                [this, c, campo] { (m_estacao->estado.tela.*campo).valor = c->currentData(); });
    };
    combo(DBLookupComboBox1, &Tela::DBLookupComboBox1);
    combo(DBLookupComboBox2, &Tela::DBLookupComboBox2);
    combo(DBLookupComboBox3, &Tela::DBLookupComboBox3);
    combo(DBLookupComboBox4, &Tela::DBLookupComboBox4);
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { m_estacao->estado.tela.CheckBox1.marcado = on; });
    // valueChanged would also fire on renderizar's setValue, but the spin box's signals are
    // blocked during a render.
    connect(SpinGancheira, &QSpinBox::valueChanged, this,
            [this](int v) { m_estacao->estado.tela.SpinGancheira.valor = v; });

    // The choice is stored first; cmbBalancaClick then runs the station's handler through agir.
    connect(cmbBalanca, &QComboBox::activated, this, [this] {
        m_estacao->estado.tela.cmbBalanca.valor = cmbBalanca->currentData();
        cmbBalancaClick();
    });
    connect(cmbOrdemProducao, &QComboBox::activated, this, [this] {
        m_estacao->estado.tela.cmbOrdemProducao.valor = cmbOrdemProducao->currentData();
        agir([this] { m_estacao->modos.cmbOrdemProducaoClick(); });
    });
    connect(cmbRecipienteIndustrial, &QComboBox::activated, this, [this] {
        m_estacao->estado.tela.cmbRecipienteIndustrial.valor =
            cmbRecipienteIndustrial->currentData();
        agir([this] { m_estacao->pesoTaras.cmbRecipienteIndustrialCloseUp(); });
    });
    // cxRadioGroup1Editing runs while the state still holds the old mode; cxRadioGroup1Click runs
    // after the new one is stored.
    connect(cxRadioGroup1Itens, &QButtonGroup::idClicked, this, [this](int id) {
        agir([this, id] {
            ModosEstacao& modos = m_estacao->modos;
            modos.cxRadioGroup1Editing();
            m_estacao->estado.setFormaEntrada(id);
            modos.cxRadioGroup1Click();
        });
    });

    // Fields whose exit a handler follows (not editingFinished: see ExitHandler).
    new ExitHandler(Edit3, [this] { Edit3Exit(); });
    new ExitHandler(Edit4, [this] { Edit4Exit(); });
    const auto saida = [this](QWidget* campo, auto handler) {
        new ExitHandler(campo, [this, handler] { agir(handler); });
    };
    saida(NumEdit1, [this] { m_estacao->pesoTaras.NumEdit1Exit(); });
    saida(edtTaraGancheira, [this] { m_estacao->pesoTaras.edtTaraGancheiraExit(); });
    saida(edtVaras, [this] { m_estacao->pesoTaras.edtVarasExit(); });
    saida(Edit2, [this] { m_estacao->aquisicao.Edit2Exit(); });
    saida(nEdtQtdManual, [this] { m_estacao->aquisicao.nEdtQtdManualExit(); });
    // Entering Edit3 runs the station's Edit3Enter from eventFilter.
    Edit3->installEventFilter(this);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    e.cliques.iniciarTimer1 = [this] { Timer1->start(); };
    // Posted, not sent: the stop control counts it once the confirmation is over.
    e.cliques.atividadeOperador = [this] {
        QCoreApplication::postEvent(this, new QEvent(eventoAtividadeOperador()));
    };

    // Buttons: a click does what its key does.
    const auto clique = [this](QAbstractButton* b, auto handler) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { agir(handler); });
    };
    // Captured by reference: they are members of the station, which this window owns for its whole
    // life.
    ModosEstacao& modos = e.modos;
    PesoTaras& taras = e.pesoTaras;
    clique(SpeedButton10, [&modos] { modos.SpeedButton10Click(); });
    clique(SpeedButton9, [&modos] { modos.SpeedButton9Click(); });
    clique(SpeedButton8, [&modos] { modos.SpeedButton8Click(); });
    clique(SpeedButton7, [&modos] { modos.SpeedButton7Click(); });
    clique(SpeedButton6, [&modos] { modos.SpeedButton6Click(); });
    clique(SpeedButton5, [&modos] { modos.SpeedButton5Click(); });
    clique(SpeedButton13, [&modos] { modos.SpeedButton13Click(); });
    clique(SpeedButton4, [&taras] { taras.SpeedButton4Click(true); });
    clique(SpeedButton2, [&taras] { taras.SpeedButton2Click(true); });
    clique(b_parar, [&modos] { modos.b_pararClick(); });
    clique(b_Impressora, [&modos] { modos.b_ImpressoraClick(); });
    clique(B_CarregarGRF, [&modos] { modos.B_CarregarGRFClick(); });
    // Modal. The port the operator leaves in the form is returned to the station.
    e.cliques.mostrarImpressora = [this] {
        execDialog(*m_impressora, m_impressora->windowTitle());
        return m_impressora->porta();
    };
    // A modal dialog that lives only for the call, on the shared printer channel.
    e.cliques.mostrarPacotesGrf = [this] {
        TF_ImpressaoEtiquetaInternaGRF grf(impressao::CanalImpressora::instancia(), this);
        execDialog(grf, grf.windowTitle());
    };
    // Calls whatever B_ConfirmaClick the station holds at that moment, through Cliques::chamar.
    clique(B_Confirma, [&e] { Cliques::chamar(e.cliques.B_ConfirmaClick); });

    // Check boxes: the state follows the box, then its handler runs.
    const auto caixa = [this](QAbstractButton* c, Exibicao Tela::*campo, auto handler) {
        connect(c, &QAbstractButton::clicked, this, [this, campo, handler](bool marcado) {
            agir([this, campo, handler, marcado] {
                (m_estacao->estado.tela.*campo).marcado = marcado;
                handler();
            });
        });
    };
    AquisicaoPeso& aquisicao = e.aquisicao;
    caixa(CheckBox2, &Tela::CheckBox2, [&aquisicao] { aquisicao.CheckBox2Click(); });
    caixa(ChkPesagemManual, &Tela::ChkPesagemManual,
          [&aquisicao] { aquisicao.ChkPesagemManualClick(); });
    caixa(cbGancheira, &Tela::cbGancheira, [&taras] { taras.cbGancheiraClick(); });
    caixa(chkBalancim, &Tela::chkBalancim, [&taras] { taras.chkBalancimClick(); });
    // The switch runs its On and Off effects through the station, which records the change.
    connect(b_Liga, &QAbstractButton::clicked, this,
            [this](bool ligado) { agir([this, ligado] { m_estacao->aquisicao.ligar(ligado); }); });

    // Commands whose handlers are not in this version yet.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             SpeedButton11, btnEstornarEtiquetas, B_ConfLeitor, btnRetornarMateriaPrima, btnOp})
        connect(b, &QAbstractButton::clicked, this, [this, b] { naoDisponivel(b); });
}

// The command is named by its caption without "&", or by its object name when the caption is
// empty. For example, a caption of "F10-&Ultima" is shown as "F10-Ultima".
void TF_PesagemDesossaDetalhe::naoDisponivel(QWidget* comando)
{
    agir([this, comando] {
        QString nome = comando->objectName();
        if (auto* b = qobject_cast<QAbstractButton*>(comando); b && !b->text().isEmpty())
            nome = b->text().remove(u'&');
        zeran::naoDisponivel(this, nome);
    });
}

void TF_PesagemDesossaDetalhe::FormShow()
{
    // Set before opening, so code that runs during the opening finds this window through the
    // global.
    F_PesagemDesossaDetalhe = this;
    bool ok = false;
    agir([this, &ok] { ok = m_estacao->abertura.FormShow(); });
    // The port is read only after a successful opening; m_portaLida then allows done to save it.
    if (ok)
        carregarPortaImpressora();
    // A station locked down while it opened (closed lot, order not started) stays on screen with
    // its inputs disabled, so the operator reads why; only the way out works.
    m_aberta = ok || m_estacao->estado.modo.bloqueada;
    // Neither opened nor locked down, so nothing on screen has anything to tell the operator.
    if (!m_aberta)
        fechar();
}

void TF_PesagemDesossaDetalhe::carregarPortaImpressora()
{
    // The opening read PORTIMPRESSORA.INI into the state (its default the form's first item):
    // the form shows that port, and what the form holds is what the labels use.
    m_impressora->primeiroItem();
    m_impressora->definirPorta(m_estacao->estado.ordem.portaImpressora);
    m_estacao->estado.ordem.portaImpressora = m_impressora->porta();
    // Marks that the form now holds a port read from the INI, so gravarPortaImpressora may write
    // it back.
    m_portaLida = true;
}

// A station whose port was never read does not overwrite PORTIMPRESSORA with the form's default.
void TF_PesagemDesossaDetalhe::gravarPortaImpressora()
{
    if (m_portaLida)
        gravarValorIni(arquivoPortaImpressora(), objectName(), QStringLiteral("PORTIMPRESSORA"),
                       m_impressora->porta());
}

void TF_PesagemDesossaDetalhe::fechar()
{
    // A station that could not open gives its ports back at once and closes once the show that
    // failed has returned.
    guarded([this] { m_estacao->dispositivos.fecharTudo(); });
    // reject leads to done, which runs the station's closing sequence once.
    QTimer::singleShot(0, this, [this] { reject(); });
}

void TF_PesagemDesossaDetalhe::Edit3Exit()
{
    agir([this] { m_estacao->produtoLote.Edit3Exit(); });
}

void TF_PesagemDesossaDetalhe::Edit4Exit()
{
    agir([this] { m_estacao->produtoLote.Edit4Exit(); });
}

void TF_PesagemDesossaDetalhe::SpeedButton1Click()
{
    agir([this] { m_estacao->produtoLote.SpeedButton1Click(); });
}

void TF_PesagemDesossaDetalhe::SpeedButton12Click()
{
    agir([this] { m_estacao->produtoLote.SpeedButton12Click(); });
}

void TF_PesagemDesossaDetalhe::cmbBalancaClick()
{
    agir([this] { m_estacao->dispositivos.cmbBalancaClick(); });
}

void TF_PesagemDesossaDetalhe::Timer1Timer()
{
    agir([this] { m_estacao->totais.Timer1Timer(); });
}

void TF_PesagemDesossaDetalhe::B_SairClick()
{
    // Goes through closeEvent, so the station's FormCloseQuery runs.
    close();
}

// Nothing to insert or save; the base's actions do nothing here.
void TF_PesagemDesossaDetalhe::B_NovoClick() {}

void TF_PesagemDesossaDetalhe::B_GravaClick() {}

bool TF_PesagemDesossaDetalhe::FormKeyPress(QKeyEvent* event)
{
    // No record to insert or save here.
    if (event->key() == Qt::Key_Insert ||
        (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier))
        return true;
    // F1 to F12, or E with both Ctrl and Shift (Alt may be held too). Only these reach the
    // station, and only while the window is open or locked down.
    const bool tabela = (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) ||
                        (event->key() == Qt::Key_E &&
                         event->modifiers().testFlags(Qt::ShiftModifier | Qt::ControlModifier));
    if (tabela && m_estacao && m_aberta) {
        // A key held down acts once: a held F1 would flicker open and closed, a held F5 confirm
        // once per repeat.
        if (event->isAutoRepeat())
            return true;
        bool consumida = false;
        // The station decides per field; a key pressed in a combo's inner editor counts as that
        // combo's.
        const QString foco = componenteComFoco();
        // Only Shift, Ctrl and Alt go to the station, so the keypad or Meta flags do not keep a
        // key from matching.
        const Qt::KeyboardModifiers mods =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        agir([&] { consumida = m_estacao->modos.FormKeyDown(event->key(), mods, foco); });
        // A key the station does not take goes on to the base's handling.
        if (consumida)
            return true;
    }
    return TCF_PesagemDesossaDetalhe::FormKeyPress(event);
}

// Walks up from the focused widget to the first one in m_componentes and stops at this window.
// Inner widgets such as a combo's editor or the grid's viewport thus report their owner, and an
// empty name means none.
QString TF_PesagemDesossaDetalhe::componenteComFoco() const
{
    // A combo's line edit, a spin box's editor, the grid's viewport: the component they belong to.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (w == DBGrid1)
            return DBGrid1->objectName();
        if (!w->objectName().isEmpty() && m_componentes.contains(w->objectName()))
            return w->objectName();
    }
    return {};
}

bool TF_PesagemDesossaDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    // Ignored until the station is open, so the focus given while the window is built runs
    // nothing.
    if (watched == Edit3 && event->type() == QEvent::FocusIn && m_aberta) {
        // The focus a handler asked for is given while rendering: entering runs after it.
        if (m_renderizando)
            QTimer::singleShot(0, this,
                               [this] { agir([this] { m_estacao->modos.Edit3Enter(); }); });
        else
            agir([this] { m_estacao->modos.Edit3Enter(); });
    }
    // The event is never consumed; Edit3 still gets its focus.
    return TCF_PesagemDesossaDetalhe::eventFilter(watched, event);
}

// Asking the station here covers closing the window's frame and B_Sair. done asks again because
// accept and reject reach it without a close event.
void TF_PesagemDesossaDetalhe::closeEvent(QCloseEvent* event)
{
    guarded([this] { m_estacao->abertura.FormCloseQuery(); });
    TCF_PesagemDesossaDetalhe::closeEvent(event);
}

void TF_PesagemDesossaDetalhe::done(int result)
{
    // The sequence runs once even if done is called more than once. The station is asked before it
    // is closed, and the printer port is written last.
    if (!m_fechando) {
        m_fechando = true;
        guarded([this] { m_estacao->abertura.FormCloseQuery(); });
        guarded([this] { m_estacao->abertura.FormClose(); });
        guarded([this] { gravarPortaImpressora(); });
    }
    TCF_PesagemDesossaDetalhe::done(result);
}

// ---------------------------------------------------------------- rendering

namespace {

// A label's colour is set through a style sheet and cached in zeranCor, so setStyleSheet (which
// repolishes) runs only when the colour changes. An invalid colour yields an empty sheet, which
// removes a colour given earlier.
void aplicarCor(QWidget* w, const Exibicao& x)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label on a styled panel takes its colour from a style sheet, not from its palette.
        QString css;
        if (x.corFonte.isValid())
            css = QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: #5f6b78; }")
                      .arg(x.corFonte.name());
        if (label->property("zeranCor").toString() != css) {
            label->setProperty("zeranCor", css);
            label->setStyleSheet(css);
        }
        return;
    }
    // A button's caption uses ButtonText and other controls use WindowText; Text is set too so an
    // editor's typed text follows.
    const QPalette::ColorRole texto =
        qobject_cast<QAbstractButton*>(w) ? QPalette::ButtonText : QPalette::WindowText;
    QPalette p = w->palette();
    // Without a colour in the state, the application palette's colour is used, which undoes a
    // colour given earlier.
    const QColor fonte = x.corFonte.isValid() ? x.corFonte : QPalette().color(texto);
    const QColor fundo = x.corFundo.isValid() ? x.corFundo : QPalette().color(QPalette::Base);
    // Already showing these colours: the palette is left untouched, so nothing repaints.
    if (p.color(QPalette::Active, texto) == fonte &&
        (!x.corFundo.isValid() || p.color(QPalette::Base) == fundo))
        return;
    // A disabled control keeps the style's grey: a red caption on a disabled F1 would look live.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, texto, fonte);
        p.setColor(g, QPalette::Text, fonte);
    }
    if (x.corFundo.isValid())
        p.setColor(QPalette::Base, fundo);
    w->setPalette(p);
}

// The list is rebuilt only when keys or texts differ, so an open list and its position survive
// unchanged renders. For example, the same items with the value moving from 3 to 5 only reselect
// with findData(5). A key absent from the list selects nothing, leaving index -1.
void aplicarItens(QComboBox* c, const Exibicao& x)
{
    bool iguais = c->count() == x.itens.size();
    for (int i = 0; iguais && i < c->count(); ++i)
        iguais = c->itemData(i) == x.itens[i].chave && c->itemText(i) == x.itens[i].texto;
    if (!iguais) {
        c->clear();
        for (const ItemLista& item : x.itens)
            c->addItem(item.texto, item.chave);
    }
    const int i = x.valor.isValid() ? c->findData(x.valor) : -1;
    if (c->currentIndex() != i)
        c->setCurrentIndex(i);
}

// True when a caption or a visibility changed (the "&" letters are shared out again).
bool aplicar(QWidget* w, const Exibicao& x, bool bloqueada)
{
    // Every property is compared before it is set, so a render in which the state changed nothing
    // touches no widget.
    bool textoMudou = false;
    // Hidden when the state says visible, or shown when it says hidden.
    if (w->isHidden() == x.visivel) {
        w->setHidden(!x.visivel);
        // A hidden control's letter is free for the next one.
        textoMudou = true;
    }
    // A locked-down station disables and write-protects every control whatever its display says.
    const bool habilitado = x.habilitado && !bloqueada;
    if (w->isEnabled() != habilitado)
        w->setEnabled(habilitado);
    const bool somenteLeitura = x.somenteLeitura || bloqueada;
    // Tested before QLineEdit, which a TNumEdit also is (its textEdited is connected as a
    // QLineEdit's). Otherwise numbers would be set as plain text.
    if (auto* num = qobject_cast<TNumEdit*>(w)) {
        if (num->isReadOnly() != somenteLeitura)
            num->setReadOnly(somenteLeitura);
        // What the operator is typing is not overwritten; a read-only weight follows the scale.
        // Compared as shown: a weight of more decimals than the edit's would be set again (and
        // the window laid out again) at every frame.
        if (x.valor.isValid() && (!num->hasFocus() || num->isReadOnly()) &&
            std::abs(num->Value() - x.valor.toDouble()) >= 0.5 * std::pow(10.0, -num->Decimals()))
            num->SetValue(x.valor.toDouble());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly() != somenteLeitura)
            edit->setReadOnly(somenteLeitura);
        // A line edit always mirrors the state's text. A label changes only when the state holds a
        // text, so otherwise it keeps its translated caption.
        const QString t = x.textoExibido();
        if (edit->text() != t)
            edit->setText(t);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (x.temTexto && label->text() != x.textoExibido())
            label->setText(x.textoExibido());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        aplicarItens(combo, x);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Only a positive maximo changes the range, and never below 1.
        if (x.maximo > 0 && spin->maximum() != int(x.maximo))
            spin->setMaximum(qMax(1, int(x.maximo)));
        if (x.valor.isValid() && spin->value() != x.valor.toInt())
            spin->setValue(x.valor.toInt());
    } else if (auto* botao = qobject_cast<QAbstractButton*>(w)) {
        // zeranTexto holds the caption with its "&". Comparing against it rather than text()
        // ignores the letters that aplicarAtalhos removed, and it is the original that
        // aplicarAtalhos reads.
        if (x.temTexto && botao->property("zeranTexto").toString() != x.textoExibido()) {
            botao->setProperty("zeranTexto", x.textoExibido());
            botao->setText(x.textoExibido());
            textoMudou = true;
        }
        if (botao->isCheckable() && botao->isChecked() != x.marcado)
            botao->setChecked(x.marcado);
    }
    // Colour is also applied to a widget that was coloured before, so removing a colour from the
    // state restores the default.
    if (x.corFonte.isValid() || x.corFundo.isValid() || w->testAttribute(Qt::WA_SetPalette) ||
        w->property("zeranCor").isValid())
        aplicarCor(w, x);
    return textoMudou;
}

} // namespace

void TF_PesagemDesossaDetalhe::renderizar()
{
    // Setting values or focus may run code that renders again; the nested call returns at once and
    // the outer one finishes the screen.
    if (m_renderizando)
        return;
    m_renderizando = true;
    const auto fim = qScopeGuard([this] { m_renderizando = false; });

    Estado& e = m_estacao->estado;
    // Signals of every named widget and of the radio group are blocked until the vector is
    // destroyed at the end, so the values set here do not fire handlers. Focus events are not
    // signals, which is why eventFilter checks m_renderizando.
    std::vector<QSignalBlocker> bloqueios;
    bloqueios.reserve(m_componentes.size() + 1);
    for (QWidget* w : std::as_const(m_componentes))
        bloqueios.emplace_back(w);
    bloqueios.emplace_back(cxRadioGroup1Itens);

    const bool bloqueada = e.modo.bloqueada;
    // State displays whose name matches no widget are skipped.
    e.tela.paraCada([this, bloqueada](const QString& nome, const Exibicao& x) {
        if (QWidget* w = m_componentes.value(nome))
            m_textosMudaram |= aplicar(w, x, bloqueada);
    });
    // Runs after each display is applied, so the blanket disable has the last word.
    if (bloqueada)
        aplicarBloqueio();
    // The flag collects changes across renders until aplicarAtalhos clears it.
    if (m_textosMudaram) {
        aplicarAtalhos();
        ajustarBarraTeclas(ToolBar2, font());
    }

    // The entry modes: the index and the items an operator may not choose.
    const int indice = e.formaEntrada();
    for (QAbstractButton* b : cxRadioGroup1Itens->buttons()) {
        const int id = cxRadioGroup1Itens->id(b);
        b->setEnabled(!bloqueada && !e.tela.cxRadioGroup1.itensDesabilitados.contains(id));
        if (id == indice && !b->isChecked())
            b->setChecked(true);
    }

    // Totals and grid.
    const EstadoConsultas& c = e.consultas;
    // Panels are redrawn only when the totals' version moves, not on every weight frame.
    if (m_versaoTotal != c.versaoTotal) {
        m_versaoTotal = c.versaoTotal;
        pnlTotalOP->mostrar(c.Q_Total, c.unidadeProduto, true);
        pnlTotalProduto->mostrar(c.Q_Total, c.unidadeProduto, c.totalQuantidadesProduto);
        pnlTotalDIA->mostrar(c.Q_Total, c.unidadeProduto, true);
    }
    // The grid's current row is the state's: the log of a refusal names its weighing.
    const int atual = c.atualPrincipal;
    // After a reset, or when the view's row differs from the state's, the state's row is set
    // again. A row outside the grid leaves the view without one.
    if (m_principal->atualizar() || DBGrid1->currentIndex().row() != atual) {
        if (atual >= 0 && atual < m_principal->rowCount())
            DBGrid1->setCurrentIndex(m_principal->index(atual, 0));
    }

    // The focus asked for, once the controls can take it.
    if (!e.tela.foco.isEmpty()) {
        QWidget* alvo = m_componentes.value(e.tela.foco);
        e.tela.foco.clear();
        // Only a control the operator can see and use takes it: a hidden one would swallow keys.
        if (alvo && alvo->isEnabled() && alvo->isVisibleTo(this))
            alvo->setFocus(Qt::OtherFocusReason);
    }
}

// Applied once and never undone in this window; a locked station stays locked until it is closed
// and opened again.
void TF_PesagemDesossaDetalhe::aplicarBloqueio()
{
    if (m_bloqueioAplicado)
        return;
    m_bloqueioAplicado = true;
    // Until the station is closed and opened again: only the way out stays.
    HabilitaControles(clientArea(), false);
    HabilitaControles(ToolBar1, false);
    B_Sair->setEnabled(true);
}

namespace {

// The letter after a single "&" (none for "&&" or no "&"), lower-cased; its position in pos.
QChar letraAtalho(const QString& texto, qsizetype& pos)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != u'&')
            continue;
        if (texto[i + 1] == u'&') {
            ++i;
            continue;
        }
        pos = i;
        return texto[i + 1].toLower();
    }
    pos = -1;
    return {};
}

// Collects buttons in layout order, descending into nested layouts and into the layouts of
// non-button widgets such as pnlParar. A null layout adds nothing.
void botoesEmOrdem(QLayout* layout, QList<QAbstractButton*>& saida)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                saida << b;
            else
                botoesEmOrdem(w->layout(), saida);
        } else {
            botoesEmOrdem(item->layout(), saida);
        }
    }
}

// The F-key bar shares the window's width among the buttons on show; their captions take the
// largest bold size up to a point over the window's that fits every one of them, so none is cut
// on a narrow screen.
void ajustarBarraTeclas(QWidget* barra, const QFont& base)
{
    QList<QAbstractButton*> botoes;
    int partes = 0;
    for (QWidget* w : barra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(barra->window()))
            continue;
        ++partes;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            botoes << b;
        else
            botoes << w->findChildren<QAbstractButton*>();
    }
    if (partes == 0)
        return;
    const int espaco = barra->layout() ? barra->layout()->spacing() : 0;
    // The window's width less the client area's 6-pixel margins on each side.
    const int largura = barra->window()->width() - 12;
    // The style's frame and margins around a tool button's text.
    const int livre = (largura - (partes - 1) * espaco) / partes - 16;
    QFont f = base;
    f.setBold(true);
    for (int tamanho = base.pointSize() + 1; tamanho >= 7; --tamanho) {
        f.setPointSize(tamanho);
        const QFontMetrics m(f);
        int maior = 0;
        for (const QAbstractButton* b : std::as_const(botoes))
            maior = qMax(maior, m.horizontalAdvance(QString(b->text()).remove(u'&')));
        if (maior <= livre)
            break;
    }
    for (QAbstractButton* b : std::as_const(botoes))
        if (b->font() != f)
            b->setFont(f);
}

} // namespace

void TF_PesagemDesossaDetalhe::aplicarAtalhos()
{
    m_textosMudaram = false;
    // Several captions share a letter (in every language, on different letters). Qt activates
    // neither of two clashing mnemonics; the letter belongs to the first control of the form:
    // the top tool bar, then the F-key bar from the left, then the rest in the order they were
    // built. The others show their caption without it.
    QList<QAbstractButton*> ordem;
    // The letter order: the top bar first, then the F-key bar, then any other button in the order
    // findChildren returns it.
    botoesEmOrdem(ToolBar1->layout(), ordem);
    botoesEmOrdem(ToolBar2->layout(), ordem);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (!ordem.contains(b))
            ordem << b;
    QSet<QChar> tomadas;
    for (QAbstractButton* b : std::as_const(ordem)) {
        // Only a control the operator can see holds its letter.
        const bool ativo = b->isVisibleTo(this);
        // The first time a button is seen its current caption becomes its original. retranslateUi
        // clears the property so the new language's captions become the originals.
        QVariant original = b->property("zeranTexto");
        if (!original.isValid()) {
            original = b->text();
            b->setProperty("zeranTexto", original);
        }
        QString texto = original.toString();
        qsizetype pos = -1;
        const QChar letra = letraAtalho(texto, pos);
        // A caption that loses its letter keeps its text without the "&". For example,
        // "F4-&Tipif." comes before "F9-&Tara" in the bar, so F9 shows "F9-Tara". A hidden button
        // claims no letter, and captions are rebuilt from the original each time, so a lost letter
        // returns once the clashing control is hidden.
        if (!letra.isNull() && ativo) {
            if (tomadas.contains(letra))
                texto.remove(pos, 1);
            else
                tomadas.insert(letra);
        }
        if (b->text() != texto)
            b->setText(texto);
    }
}

void TF_PesagemDesossaDetalhe::ajustarFontes()
{
    // The net weight is read from two metres: about a ninth of the window's height.
    const int h = qMax(height(), 600);
    // The entry controls a size smaller on a low screen, so the grid keeps a few rows.
    QFont area = font();
    // For example, a 1080-pixel window makes the net weight 120 pixels, gross and tare 63, their
    // captions 27 and the notices 45. A 768-pixel window makes them 85, 45, 19 and 32, with the
    // entry area one point over the window's font instead of three.
    area.setPointSize(font().pointSize() + (h >= 900 ? 3 : 1));
    if (clientArea()->font() != area)
        clientArea()->setFont(area);
    QFont liquido = Label22->font();
    liquido.setBold(true);
    liquido.setPixelSize(qBound(40, h / 9, 130));
    Label22->setFont(liquido);
    QFont bruto = liquido;
    bruto.setPixelSize(qBound(28, h / 17, 72));
    Label8->setFont(bruto);
    Label19->setFont(bruto);
    QFont legenda = font();
    legenda.setPixelSize(qBound(16, h / 40, 30));
    for (const char* nome : {"lblBruto", "lblTara", "lblLiquido"})
        if (QWidget* w = m_componentes.value(QString::fromLatin1(nome)))
            w->setFont(legenda);
    // Waiting for the polled scale and a lost scale are read from afar like the weights.
    QFont aviso = font();
    aviso.setBold(true);
    aviso.setPixelSize(qBound(20, h / 24, 46));
    for (const char* nome : {"lblAguardandoPesagem", "lblSemComunicacao"})
        if (QWidget* w = m_componentes.value(QString::fromLatin1(nome)))
            w->setFont(aviso);
    // On a narrow screen the entry side takes half: the weight still fits its panel, and the
    // product's description is not cut.
    if (auto* meio = clientArea()->findChild<QBoxLayout*>(QStringLiteral("meio"))) {
        // Below 1600 pixels the two sides split evenly. Wider windows keep construir's 5 to 7.
        const bool estreita = width() < 1600;
        meio->setStretch(0, estreita ? 1 : 5);
        meio->setStretch(1, estreita ? 1 : 7);
    }
    // The bar's share per button changes with the width.
    ajustarBarraTeclas(ToolBar2, font());
}

void TF_PesagemDesossaDetalhe::resizeEvent(QResizeEvent* event)
{
    TCF_PesagemDesossaDetalhe::resizeEvent(event);
    // Fonts and proportions follow every resize.
    ajustarFontes();
}

void TF_PesagemDesossaDetalhe::retranslateUi()
{
    TCF_PesagemDesossaDetalhe::retranslateUi();
    setWindowTitle(Texto::tr("Detalhes Entrada Produção"));
    setToolButtonText(B_ConfLeitor, Texto::tr("&Leitor"), QString());
    setToolButtonText(b_Impressora, Texto::tr("&Impressora"), QString());
    setToolButtonText(btnRetornarMateriaPrima, Texto::tr("&Retornar Matéria-Prima"), QString());
    setToolButtonText(B_CarregarGRF, Texto::tr("&Carregar GRF"), QString());

    // Captions are set by object name on labels, buttons and group boxes; other widget types are
    // left alone.
    const auto texto = [this](const char* nome, const QString& t) {
        if (QWidget* w = m_componentes.value(QString::fromLatin1(nome))) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(t);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(t);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(t);
        }
    };
    texto("lblOrdemProducao", Texto::tr("O.P."));
    texto("lblTerminal", Texto::tr("Terminal"));
    texto("lblProduto", Texto::tr("Produto <Ctrl+F3>"));
    texto("lblLote", Texto::tr("Lote<Ctrl+F2>"));
    texto("Label24", Texto::tr("Forma Entrada"));
    texto("lblBalanca", Texto::tr("Balança"));
    texto("lblBruto", Texto::tr("Bruto"));
    texto("lblTara", Texto::tr("Tara"));
    texto("lblLiquido", Texto::tr("Líquido"));
    texto("lblAguardandoPesagem", Texto::tr("Aguardando Pesagem ..."));
    texto("Label25", Texto::tr("Tara Carretilha"));
    texto("cbGancheira", Texto::tr("Gancheira"));
    texto("lblTaraGancho", Texto::tr("Tara Gancheira"));
    texto("GroupBox2", Texto::tr("Tara Recipiente"));
    texto("lblCarrinho", Texto::tr("Recipiente"));
    texto("lblVara", Texto::tr("Varas"));
    texto("lblTotalRecipiente", Texto::tr("Total"));
    texto("chkBalancim", Texto::tr("Balancim"));
    texto("lblRecipiente", Texto::tr("Recipiente"));
    texto("lblVaras", Texto::tr("Varas"));
    texto("lblNumero", Texto::tr("Número"));
    texto("lblPeso", Texto::tr("Peso"));
    texto("lblQtdManual", Texto::tr("Quantidade"));
    texto("lblEspecie", Texto::tr("Espécie"));
    texto("lblTipificacao", Texto::tr("Tipificação"));
    texto("lblQualidade", Texto::tr("Qualidade"));
    texto("B_Confirma", Texto::tr("F5 - &Confirma"));
    texto("CheckBox1", Texto::tr("&Pesagem Automática"));
    texto("ChkPesagemManual", Texto::tr("Pesagem Manual"));
    texto("lblEtiqueta", Texto::tr("Etiqueta"));
    texto("CheckBox2", Texto::tr("F12 - Manual "));
    texto("btnOp", Texto::tr("OP"));
    texto("lblEnderecamento", Texto::tr("Endereçamento"));
    texto("lblMensagem", Texto::tr("Mensagem de Leitura"));
    texto("Label28", Texto::tr("Peso Confirmado!"));
    texto("SpeedButton10", Texto::tr("F1-&Abrir"));
    texto("SpeedButton9", Texto::tr("F2-P&roduto"));
    texto("SpeedButton8", Texto::tr("F3-&Espécie"));
    texto("SpeedButton7", Texto::tr("F4-&Tipif."));
    texto("SpeedButton6", Texto::tr("F6-&Qual."));
    texto("SpeedButton5", Texto::tr("F7-Pe&so"));
    texto("SpeedButton4", Texto::tr("F8-&Gancheira"));
    texto("SpeedButton2", Texto::tr("F9-&Tara"));
    texto("SpeedButton11", Texto::tr("F10-&Ultima"));
    texto("btnEstornarEtiquetas", Texto::tr("Alt+F10-Et&iq."));
    texto("SpeedButton13", Texto::tr("F11-&Lote"));
    texto("b_parar", Texto::tr("Alt+F12-Parar"));
    const char* const modos[] = {
        QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Balança"),
        QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Manual"),
        QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Leitor"),
        QT_TRANSLATE_NOOP("zeran::TF_PesagemDesossaDetalhe", "Leitor e Balança")};
    // Radio captions by id, in the order the entry modes are numbered.
    for (int i = 0; i < 4; ++i)
        cxRadioGroup1Itens->button(i)->setText(
            QCoreApplication::translate("zeran::TF_PesagemDesossaDetalhe", modos[i]));
    for (PainelTotal* p : {pnlTotalOP, pnlTotalProduto, pnlTotalDIA})
        p->retraduzir();
    // Group titles and the label column's title are read again in the new language.
    m_principal->retraduzir();
    // The captions just set are the originals now; the state's own (a handler changed them)
    // come back in the new language, and the "&" letters are shared out again.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setProperty("zeranTexto", QVariant());
    // Forces aplicarAtalhos in the render below, even if no state caption changed.
    m_textosMudaram = true;
    // Brings the state's own captions and colours back over the source captions just set.
    renderizar();
}

} // namespace zeran
