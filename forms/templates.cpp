/*
 * Provides the base Qt dialog windows for the forms. TF_Global_Form5 puts a white toolbar panel
 * above a client area; with key preview on, its application-wide event filter hands key presses
 * meant for its window to the virtual FormKeyPress. TF_Single_Form5 and TF_Print_Form5 build on it
 * with an exit button and Enter/Escape handling, and TF_Consult_Form5 adds consult buttons and
 * sorting by rewriting SQL through CliqueTituloSql. TFilter5 is a separate OK/Cancel dialog with
 * its own key filter. Toolbar buttons are inserted before the layout's trailing stretch, so they
 * sit at the left in the order they are added.
 */
#include "forms/templates.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <xlsxwriter.h>

namespace zeran {

namespace {

const QColor kNavy(0, 0, 128);

// Gives tr() with the translation context "zeran" to the free code in this file.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// The out parameters hand back the inner widgets; the buttons layout ends with a stretch, so
// callers insert before it rather than append.
QFrame* makeToolBarPanel(QWidget* owner, QHBoxLayout*& buttons, QWidget*& top, QFrame*& bevel,
                         QWidget*& toolBar)
{
    auto* panel = new QFrame(owner);
    panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    top = new QWidget(panel);
    top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    toolBar = new QWidget(top);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    buttons = new QHBoxLayout(toolBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    buttons->addStretch(1);
    topLayout->addWidget(toolBar, 1);
    bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    v->addWidget(top);
    v->addWidget(bevel);
    return panel;
}

QToolButton* makeToolButton(QWidget* parent, const QString& objectName, Glyph g)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    // NoFocus means a click leaves keyboard focus on the control being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(glyph(g));
    b->setIconSize(QSize(28, 28));
    b->setMinimumSize(76, 54);
    QFont f = b->font();
    f.setBold(true);
    // pointSize() is -1 for a pixel-sized font, so qMax then gives 10 points.
    f.setPointSize(qMax(f.pointSize(), 10));
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, kNavy);
    b->setPalette(pal);
    return b;
}

// A multi-line editor, where Enter is expected to insert a line break.
bool isMemo(QWidget* w)
{
    return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// Enter in a data grid: the next visible column of the same row, from the last back to the first.
bool nextGridColumn(QAbstractItemView* view)
{
    QAbstractItemModel* model = view->model();
    const QModelIndex current = view->currentIndex();
    // Returns true even with nothing to move to, so the Enter is still consumed.
    if (!model || !current.isValid())
        return true;
    const int columns = model->columnCount(current.parent());
    const auto* table = qobject_cast<QTableView*>(view);
    int column = current.column();
    // The loop is bounded by the column count, so hidden columns cannot make it spin. With 4
    // columns, current 3 and column 0 hidden, it wraps to 0, skips it and stops at 1. If every
    // other column is hidden, it comes back to the current one. Views that are not tables never
    // skip.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!table || !table->isColumnHidden(column))
            break;
    }
    view->setCurrentIndex(model->index(current.row(), column, current.parent()));
    return true;
}

} // namespace

// ---------------------------------------------------------------- TF_Global_Form5

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Global_Form5"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar widgets are stored in members so subclasses and addToolButton can reach them.
    Panel_ToolBar = makeToolBarPanel(this, m_toolLayout, Panel_TopToolBar, Bevel_Panel, ToolBar1);
    layout->addWidget(Panel_ToolBar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(m_client, 1);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // A filter on the whole application sees a key press before the focused child does. It must be
    // removed in the destructor so the application keeps no pointer to a destroyed form.
    qApp->installEventFilter(this);
}

TF_Global_Form5::~TF_Global_Form5()
{
    qApp->removeEventFilter(this);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& objectName, Glyph g)
{
    QToolButton* b = makeToolButton(ToolBar1, objectName, g);
    // count() - 1 is the position of the trailing stretch, so the new button goes just before it.
    m_toolLayout->insertWidget(m_toolLayout->count() - 1, b);
    return b;
}

void TF_Global_Form5::addToolSeparator()
{
    auto* line = new QFrame(ToolBar1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_toolLayout->insertWidget(m_toolLayout->count() - 1, line);
}

void TF_Global_Form5::setToolButtonText(QToolButton* button, const QString& text,
                                        const QString& hint)
{
    button->setText(text);
    button->setToolTip(hint);
}

void TF_Global_Form5::takeFocusOff()
{
    // clearFocus sends the focused control its focus-out before an action runs.
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

// The base handler consumes nothing; subclasses override it to claim keys.
bool TF_Global_Form5::FormKeyPress(QKeyEvent*)
{
    return false;
}

// Returns whether Enter was consumed. Only focus inside this window counts: grids move to the next
// column, a memo keeps Enter when memoKeepsEnter is set, and anything else passes focus to the
// next child.
bool TF_Global_Form5::moveOnEnter(bool memoKeepsEnter)
{
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this)
        return false;
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return nextGridColumn(view);
    if (memoKeepsEnter && isMemo(w))
        return false;
    focusNextChild();
    return true;
}

void TF_Global_Form5::retranslateUi() {}

// A language change re-runs the virtual retranslateUi, so every subclass redoes its texts.
void TF_Global_Form5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TF_Global_Form5::eventFilter(QObject* watched, QEvent* event)
{
    // Any key release resets tracking, so the next press is handled as new even if Qt reuses the
    // same event address.
    if (m_keyPreview && event->type() == QEvent::KeyRelease)
        m_previewed = nullptr; // the next press is a new key, wherever its event lives
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() == this) {
            // A key the control ignored, now offered to its parents: the form's handler had it
            // already, and its commands must not run twice.
            if (event == m_previewed && m_previewedAt && w->isAncestorOf(m_previewedAt)) {
                // Tracking moves up to this parent so the next propagation step is recognised too.
                m_previewedAt = w;
                return QDialog::eventFilter(watched, event);
            }
            m_previewed = event;
            m_previewedAt = w;
            bool consumed = false;
            // FormKeyPress runs through guarded; a true result stops delivery to the control.
            guarded([&] { consumed = FormKeyPress(static_cast<QKeyEvent*>(event)); });
            if (consumed)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TF_Single_Form5

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("TF_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Turns on the eventFilter path that routes key presses to FormKeyPress.
    setKeyPreview(true);
    B_Sair = addToolButton(QStringLiteral("B_Sair"), Glyph::Exit);
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    // The qualified call runs this class's override. Each constructor retranslates its own
    // buttons, since a virtual call during construction reaches no subclass override anyway.
    TF_Single_Form5::retranslateUi();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Clicking the button sends Escape through the same connected handler a mouse click uses.
    B_Sair->click();
}

// Enter moves to the next field but a memo keeps it; Escape closes the form.
bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return moveOnEnter(true);
    case Qt::Key_Escape:
        Sair1Click();
        return true;
    default:
        return false;
    }
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setToolButtonText(B_Sair, Texto::tr("&Sair"), Texto::tr("Fechar a tela"));
}

// ---------------------------------------------------------------- TF_Consult_Form5

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("TF_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The exit button stays last.
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), Glyph::Search);
    b_detalhe = addToolButton(QStringLiteral("b_detalhe"), Glyph::Details);
    b_imprime = addToolButton(QStringLiteral("b_imprime"), Glyph::Print);
    b_grafico = addToolButton(QStringLiteral("b_grafico"), Glyph::Chart);
    // The chart button is created and translated but starts hidden.
    b_grafico->hide();
    addToolSeparator();
    // The base constructor added B_Sair first; it is removed and reinserted just before the
    // stretch, using the count taken after the removal.
    ToolBar1->layout()->removeWidget(B_Sair);
    static_cast<QHBoxLayout*>(ToolBar1->layout())
        ->insertWidget(ToolBar1->layout()->count() - 1, B_Sair);
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    connectGuarded(b_detalhe, &QToolButton::clicked, this, [this] { b_detalheClick(); });
    connectGuarded(b_imprime, &QToolButton::clicked, this, [this] { b_imprimeClick(); });
    PrintDialog1 = std::make_unique<QPrinter>(QPrinter::HighResolution);
    TF_Consult_Form5::retranslateUi();
}

void TF_Consult_Form5::B_LocalizaClick()
{
    takeFocusOff();
}

void TF_Consult_Form5::CliqueTitulo(QString& sql, const QString& fieldName,
                                    const std::function<void(const QString&)>& reopen)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor even when reopen throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString sorted = CliqueTituloSql(sql, fieldName);
    reopen(sorted);
    // The caller's sql changes only after reopen returns, so a failed reopen leaves the previous
    // statement in place.
    sql = sorted;
}

void TF_Consult_Form5::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setToolButtonText(B_Localiza, Texto::tr("&Localizar"), Texto::tr("Localiza um registro"));
    setToolButtonText(b_detalhe, Texto::tr("&Detalhes"),
                      Texto::tr("Exibir detalhes do item selecionado"));
    setToolButtonText(b_imprime, Texto::tr("&Imprime"), Texto::tr("Imprimir os dados da consulta"));
    setToolButtonText(b_grafico, Texto::tr("&Gráfico"), QString());
    // This comes after the chained call so the consult tooltip replaces the one TF_Single_Form5
    // set.
    B_Sair->setToolTip(Texto::tr("Fechar a janela"));
}

QString CliqueTituloSql(const QString& sql, const QString& fieldName)
{
    static const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
    QStringList lines = sql.split(u'\n');
    qsizetype found = -1;
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        if (lines[i].contains(orderMarker)) {
            found = i;
            break;
        }
    }
    if (found > 0)
        lines.erase(lines.begin() + found, lines.end());
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    lines << orderMarker;
    lines << QStringLiteral("ORDER BY ") + quoteIdentifier(fieldName);
    return lines.join(u'\n');
}

// ---------------------------------------------------------------- TFilter5

TFilter5::TFilter5(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFilter5"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QHBoxLayout* buttons = nullptr;
    QWidget* top = nullptr;
    QFrame* bevel = nullptr;
    QWidget* toolBar = nullptr;
    // Only the panel is stored; the other out parameters are used just to place the two buttons.
    Panel_ToolBar = makeToolBarPanel(this, buttons, top, bevel, toolBar);
    SpeedButton2 = makeToolButton(toolBar, QStringLiteral("SpeedButton2"), Glyph::Ok);
    SpeedButton1 = makeToolButton(toolBar, QStringLiteral("SpeedButton1"), Glyph::Cancel);
    // OK goes at index 0 and Cancel at 1, both ahead of the stretch.
    buttons->insertWidget(0, SpeedButton2);
    buttons->insertWidget(1, SpeedButton1);
    layout->addWidget(Panel_ToolBar);
    m_client = new QWidget(this);
    layout->addWidget(m_client, 1);
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    qApp->installEventFilter(this);
    TFilter5::retranslateUi();
}

void TFilter5::SpeedButton2Click()
{
    // Clearing focus first lets the edited control receive its focus-out before the dialog closes.
    if (QWidget* w = focusWidget())
        w->clearFocus();
    accept();
}

void TFilter5::SpeedButton1Click()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
    reject();
}

void TFilter5::retranslateUi()
{
    SpeedButton2->setText(Texto::tr("&OK"));
    SpeedButton1->setText(Texto::tr("&Cancela"));
}

void TFilter5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TFilter5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Only presses delivered to the focus widget or to the dialog itself are handled. Parents
        // receiving a propagated copy are neither, so one key acts only once.
        if (w->window() == this && (w == QApplication::focusWidget() || w == this)) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // No memo exception here, and nothing to do without an active control.
                if (QWidget* f = QApplication::focusWidget(); f && f->window() == this) {
                    if (auto* view = qobject_cast<QAbstractItemView*>(f))
                        nextGridColumn(view);
                    else
                        focusNextChild();
                }
                // Enter is always consumed, even when no control in this dialog has focus.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // Escape cancels the dialog, the same as the Cancel button.
                guarded([this] { SpeedButton1Click(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TF_Print_Form5

TF_Print_Form5::TF_Print_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("TF_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    B_Visualiza = addToolButton(QStringLiteral("B_Visualiza"), Glyph::Preview);
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), Glyph::Print);
    B_Exportar = addToolButton(QStringLiteral("B_Exportar"), Glyph::Export);
    B_Envia = addToolButton(QStringLiteral("B_Envia"), Glyph::Mail);
    B_Sair = addToolButton(QStringLiteral("B_Sair"), Glyph::Exit);
    // Export and mail buttons are created and translated but start hidden.
    B_Exportar->hide();
    B_Envia->hide();
    PrintDialog1 = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Preview and print run their handlers through runGuarded, so only one report runs at a time.
    connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                   [this] { runGuarded(EventoVisualizaFilho); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this,
                   [this] { runGuarded(EventoImprimeFilho); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    TF_Print_Form5::retranslateUi();
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::runGuarded(const std::function<void()>& handler)
{
    takeFocusOff();
    // A second click while a handler is still running is dropped through AbortSilently.
    if (BotaoClicado)
        throw AbortSilently(); // a report is already being produced
    BotaoClicado = true;
    struct Reset
    {
        bool& flag;
        // The destructor clears the flag when the handler returns or throws, so a failed report
        // does not block later clicks.
        ~Reset() { flag = false; }
    } reset{BotaoClicado};
    // An empty handler is allowed and does nothing.
    if (handler)
        handler();
}

void TF_Print_Form5::B_ConfiguraClick()
{
    askPrint(*PrintDialog1, this);
}

void TF_Print_Form5::B_SairClick()
{
    close();
}

void TF_Print_Form5::ToolButton6Click()
{
    close();
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return moveOnEnter(true);
    case Qt::Key_Escape:
        // Escape goes through B_Sair's click, which closes the form.
        B_Sair->click();
        return true;
    default:
        return false;
    }
}

void TF_Print_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(Texto::tr("Relatorio"));
    setToolButtonText(B_Visualiza, Texto::tr("&Visualiza"),
                      Texto::tr("Exibir o relatório em vídeo"));
    setToolButtonText(B_Imprime, Texto::tr("&Imprime"), Texto::tr("Imprimir o relatório"));
    setToolButtonText(B_Exportar, Texto::tr("E&xportar"), QString());
    setToolButtonText(B_Envia, Texto::tr("&Envia"), Texto::tr("Enviar E-mail"));
    setToolButtonText(B_Sair, Texto::tr("&Sair"), Texto::tr("Fechar a tela"));
}

void TF_Print_Form5::writeSpreadsheet(const QAbstractItemModel& model, const QString& caminho)
{
    const QByteArray path = QFile::encodeName(caminho);
    // libxlsxwriter returns null when it cannot create the workbook, and that becomes an Error.
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(caminho));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Relatório");
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    const int columns = model.columnCount();
    // Row 0 holds the horizontal header titles, so data row r is written to sheet row r + 1.
    for (int c = 0; c < columns; ++c) {
        const QByteArray title = model.headerData(c, Qt::Horizontal).toString().toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(c), title.constData(), nullptr);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (int c = 0; c < columns; ++c) {
            const auto col = lxw_col_t(c);
            const QModelIndex index = model.index(r, c);
            const QVariant v = model.data(index, Qt::EditRole);
            // Null values leave the cell empty.
            if (v.isNull())
                continue;
            switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong: // ids arrive as 64-bit integers
            case QMetaType::ULongLong:
                // Every numeric type is written as a double; 64-bit integers above 2^53 lose
                // precision.
                worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                // A QDate converts to a date-time at midnight. Milliseconds become a fraction of a
                // second, so 12 s 500 ms gives 12.5.
                const QDateTime dt = v.toDateTime();
                lxw_datetime value{
                    dt.date().year(),   dt.date().month(),
                    dt.date().day(),    dt.time().hour(),
                    dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                // Plain dates get the day-only format and date-times the format with time.
                worksheet_write_datetime(sheet, row, col, &value,
                                         v.metaType().id() == QMetaType::QDate ? dateFormat
                                                                               : dateTimeFormat);
                break;
            }
            default: {
                // Every other type is written as the model's display text, not the edit value.
                const QByteArray text = model.data(index, Qt::DisplayRole).toString().toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
            }
            }
        }
    }
    // The file is written when the workbook is closed, so write errors show up here and are
    // reported with libxlsxwriter's message.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        throw Error(QString::fromUtf8(lxw_strerror(result)));
}

void TF_Print_Form5::exportar_excel2(const QAbstractItemModel& model, const QString& caminho)
{
    try {
        writeSpreadsheet(model, caminho);
    } catch (const Error&) {
        inform(Texto::tr("Informação"),
               Texto::tr("Erro ao Gerar Arquivo! Por favor verifique se esta "
                         "instalado o programa: Office ou OpenOffice."),
               this);
        return;
    }
    const int answer = ask({PromptKind::Question, Texto::tr(".:: Processo Concluído ::."),
                            Texto::tr("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this});
    if (answer != QMessageBox::Yes)
        return;
    // Offered only when the user answers Yes; the file is opened with the desktop's default
    // handler.
    if (!openWithDesktop(caminho))
        ask({PromptKind::Warning, Texto::tr(".:: Advertência ::."),
             Texto::tr("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique "
                       "se algum "
                       "destes softwares estão instalado!"),
             QMessageBox::Ok, QMessageBox::Ok, this});
}

void TF_Print_Form5::exportar_pdf(const std::function<void(QPagedPaintDevice&)>& render,
                                  const QString& caminho)
{
    // An existing file is overwritten only on an explicit Yes; the default button is No.
    if (QFile::exists(caminho) &&
        ask({PromptKind::Warning, Texto::tr("Atenção"),
             Texto::tr(
                 "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this}) != QMessageBox::Yes)
        return;
    {
        // The inner block destroys the writer before the success message is shown. The page is A4
        // at 300 dpi, and render paints onto it.
        QPdfWriter writer(caminho);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Produção"));
        render(writer);
    }
    inform(Texto::tr("Informação"), Texto::tr("Relatório exportado com sucesso"), this);
}

QString FormatDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // Dates and date-times are formatted by zeran::displayText; every other type uses the
        // locale-based default.
        return zeran::displayText(value);
    default:
        return QStyledItemDelegate::displayText(value, locale);
    }
}

bool openWithDesktop(const QString& path)
{
    // Returns whether the desktop services could open the local file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zeran
