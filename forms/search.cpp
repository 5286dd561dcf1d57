/*
 * Implements the modal search dialogs that list the rows of a caller's SELECT statement in a grid,
 * narrow the list by a typed word, reorder it by a clicked column title and return a field of the
 * chosen row. PesquisaBase builds the shared window and routes buttons, menu entries, keys and
 * double clicks to accept or reject. TF_PesquisaGlobal5 turns the column combo, operator combo and
 * case radios into a condition on its SearchStatement and reopens the query model. Its Open runs
 * prepare, shows the dialog modally, reads the current row through rowValue and clears the query
 * on every way out. TF_PesquisaGlobal2 and TF_PesquisaGlobal5Report are variants of it, the latter
 * with a MarkedRowsProxy between query and grid for check marks and an active/inactive filter.
 * TF_PesquisaGlobal instead fills a :WordSearch parameter of the caller's statement;
 * createSearchDialogs and releaseSearchDialogs own one instance of each.
 */
#include "forms/search.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/session/datamodule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace zeran {

// Null until createSearchDialogs() builds the dialog, and set back to null by
// releaseSearchDialogs() before the dialog is deleted.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Gives every string in this file the translation context "zeran", the same context the
// QT_TRANSLATE_NOOP entries below use.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// Case-insensitive, so "rowid" and "RowId" are treated like "ROWID".
bool isRowid(const QString& name)
{
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

// String, char and byte-array fields count as text; the answer goes to setCondition together with
// the field name.
bool isTextual(const QSqlField& field)
{
    const int id = field.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

// A wait cursor for the time a statement runs, restored also on failure.
struct WaitCursor
{
    // Override cursors stack, so each object pushes one level and its destructor pops exactly that
    // level, even when openModel throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The position in this list is what DefaultOperator counts from 1: here 1 picks "Iniciado" and 3
// picks "Contendo".
const QStringList kOperators5 = {
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
// Same operators as kOperators5 with "Contendo" first, so DefaultOperator 1 selects "Contendo" in
// TF_PesquisaGlobal2.
const QStringList kOperators2 = {
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

// "Iniciado" and "Finalizado" are the only operator texts that read differently in other
// languages; the list keeps the source text as item data.
// The captions reach the catalogue through a variable: listed here so that lupdate sees them.
[[maybe_unused]] constexpr const char* kOperatorCaptions[] = {
    QT_TRANSLATE_NOOP("zeran", "Contendo"), QT_TRANSLATE_NOOP("zeran", "Iniciado"),
    QT_TRANSLATE_NOOP("zeran", "Finalizado")};

// Looks the source text up in the "zeran" context; a text with no entry, such as "=" or "<>",
// comes back unchanged.
QString operatorCaption(const QString& op)
{
    return Texto::tr(op.toUtf8().constData());
}

} // namespace

// ---------------------------------------------------------------- the marks of the report search

// The check column over the read-only list (bound to the statement's field SEL) and the
// active/inactive filter. Marks belong to source rows and start from SEL.
class MarkedRowsProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Column of SEL in the proxy, or -1 when there are no marks. No column filter is set, so proxy
    // and source columns share numbers and this index holds for both.
    int selColumn = -1;
    // Column whose value isActive judges; -1 turns the filter off.
    int activeColumn = -1;
    bool showActive = true;
    bool showInactive = true;
    // One flag per source row, so marks survive refiltering: a marked row hidden by the active
    // filter stays marked.
    std::vector<bool> marks;

    // Rebuilt after every opening of the list. A row starts marked only when its SEL converts to
    // the integer 1; for example 1 or "1" mark it, while "S" or null leave it unmarked. Without a
    // SEL column all rows start unmarked.
    void resetMarks()
    {
        const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
        marks.assign(size_t(rows), false);
        if (selColumn >= 0) {
            for (int r = 0; r < rows; ++r)
                marks[size_t(r)] = sourceModel()->index(r, selColumn).data().toInt() == 1;
        }
    }

    // The value is trimmed and upper-cased first, so " sim " counts as active; "0", "N", an empty
    // value and any other text count as inactive.
    static bool isActive(const QVariant& v)
    {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("1") || s == QLatin1String("S") || s == QLatin1String("A") ||
               s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("SIM");
    }

    // invalidateFilter is protected; this gives the dialog a way to rerun filterAcceptsRow after
    // changing the flags.
    void refilter() { invalidateFilter(); }

protected:
    // Without an active column every row passes. With both flags true every row passes; the dialog
    // never lets both be false.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (activeColumn < 0)
            return true;
        const bool active = isActive(sourceModel()->index(row, activeColumn, parent).data());
        return active ? showActive : showInactive;
    }

public:
    // The checkable flag is what makes the view draw a check box in the SEL column and send
    // toggles to setData, even though the grid has no edit triggers.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
        if (index.column() == selColumn)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // The check state is read from marks through the source row, not from the SEL value; the
    // display role is emptied so the raw SEL value is not drawn beside the box.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == selColumn) {
            if (role == Qt::CheckStateRole) {
                const int source = mapToSource(index).row();
                return marks[size_t(source)] ? Qt::Checked : Qt::Unchecked;
            }
            if (role == Qt::DisplayRole)
                return QVariant();
        }
        return QSortFilterProxyModel::data(index, role);
    }

    // Only check-state changes in the SEL column are accepted, and they change marks only, never
    // the query. dataChanged makes the view repaint the box. Checked arrives as its integer value,
    // which is why the comparison is on int.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != selColumn || role != Qt::CheckStateRole)
            return false;
        marks[size_t(mapToSource(index).row())] = value.toInt() == int(Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
};

// ---------------------------------------------------------------- PesquisaBase

PesquisaBase::PesquisaBase(QWidget* parent)
    : TF_Global_Form5(parent)
{
    // A plain dialog frame: title bar, system menu and close button, without minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    setSizeGripEnabled(true);
    QFont f = font();
    // Raises the font to at least 12 points but keeps a larger one; for example 9 becomes 12 and
    // 14 stays 14.
    f.setPointSize(qMax(f.pointSize(), 12));
    setFont(f);
    resize(860, 580);

    B_OK = addToolButton(QStringLiteral("B_OK"), Glyph::Ok);
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), Glyph::Cancel);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), Glyph::Search);
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    // Holds the word box and whatever each subclass adds; prepare or Open hide it when the style
    // is not a word search.
    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1);

    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    QFont big = Word_Search->font();
    big.setPointSize(16);
    Word_Search->setFont(big);
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });

    // Owned by the dialog and shown directly in the grid, except in TF_PesquisaGlobal5Report,
    // which puts a proxy between them.
    Query = new QSqlQueryModel(this);
    Query->setObjectName(QStringLiteral("Query"));
    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Query);
    // Read-only list: rows are chosen whole and one at a time, which currentRow relies on.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(30);
    QFont gridFont = DBGrid1->font();
    gridFont.setPointSize(13);
    DBGrid1->setFont(gridFont);
    layout->addWidget(DBGrid1, 1);
    connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    // The keys live in the key preview; the menu shows them.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    // WidgetShortcut confines the shortcuts to the widget holding the actions, so F3, Enter and
    // Esc pressed in the dialog reach only FormKeyPress and are not handled twice.
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {Pesquisar1, OK1, Cancela1})
        a->setShortcutContext(Qt::WidgetShortcut);
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(); });
    // A right click anywhere in the dialog opens the menu at the cursor.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    // Stays disabled until the word box holds text; Word_SearchChange keeps the two in step.
    B_Localiza->setEnabled(false);
    // Called by its class name. Each constructor sets the texts of the widgets that exist at that
    // point, and each subclass calls its own version again after adding widgets.
    PesquisaBase::retranslateUi();
}

// Sets every caption through Texto::tr, so calling it again refreshes them all.
void PesquisaBase::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(Texto::tr("Pesquisa "));
    setToolButtonText(B_OK, Texto::tr("&OK"), QString());
    setToolButtonText(B_Cancela, Texto::tr("&Cancela"), QString());
    setToolButtonText(B_Localiza, Texto::tr("&Localizar"), Texto::tr("Localiza um registro"));
    Pesquisar1->setText(Texto::tr("&Localizar"));
    OK1->setText(Texto::tr("OK"));
    Cancela1->setText(Texto::tr("Cancela"));
}

int PesquisaBase::showModal()
{
    // The result code is compared with QDialog::Accepted by every Open.
    return execDialog(*this, windowTitle());
}

// -1 when the grid has no current cell, for example an empty list. The row is counted in the
// grid's model, which is the proxy in TF_PesquisaGlobal5Report.
int PesquisaBase::currentRow() const
{
    const QModelIndex index = DBGrid1->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// The row is counted in the grid's model, while columns are looked up in Query's record, which the
// proxy shares. A string is a column name: exact match first, then a case-insensitive scan where
// the last match wins. Anything else is a 1-based position, so 1 reads column 0. An out-of-range
// row gives null; an unknown column throws Error. EditRole returns the raw value rather than the
// displayed text.
QVariant PesquisaBase::rowValue(int row, const QVariant& field) const
{
    QAbstractItemModel* model = DBGrid1->model();
    if (row < 0 || row >= model->rowCount())
        return QVariant();
    const QSqlRecord record = Query->record();
    int column = -1;
    if (field.typeId() == QMetaType::QString) {
        column = record.indexOf(field.toString());
        if (column < 0) {
            for (int i = 0; i < record.count(); ++i) {
                if (record.fieldName(i).compare(field.toString(), Qt::CaseInsensitive) == 0)
                    column = i;
            }
        }
    } else {
        column = field.toInt() - 1;
    }
    if (column < 0 || column >= record.count())
        throw Error(
            Texto::tr("Campo de resultado %1 não existe na pesquisa").arg(field.toString()));
    return model->index(row, column).data(Qt::EditRole);
}

// Makes the first row current on its first visible column, so a hidden ROWID in column 0 is
// skipped; with columns ROWID and Código the cell is (0, 1). The scan stops at the last column
// even if that one is hidden.
void PesquisaBase::goFirst()
{
    QAbstractItemModel* model = DBGrid1->model();
    if (model->rowCount() > 0 && model->columnCount() > 0) {
        int column = 0;
        while (column < model->columnCount() - 1 && DBGrid1->isColumnHidden(column))
            ++column;
        DBGrid1->setCurrentIndex(model->index(0, column));
        DBGrid1->selectRow(0);
    }
}

// Hidden state belongs to the view's column positions and outlives a statement, so every column is
// shown again before a subclass hides some. Captions apply by position, and empty entries keep the
// alias. Widths fit the contents but are capped at 420 pixels.
void PesquisaBase::QueryAfterOpen()
{
    const QSqlRecord record = Query->record();
    for (int i = 0; i < record.count(); ++i) {
        DBGrid1->setColumnHidden(i, false);
        if (i < m_captions.size() && !m_captions[i].isEmpty())
            Query->setHeaderData(i, Qt::Horizontal, m_captions[i]);
    }
    DBGrid1->resizeColumnsToContents();
    for (int i = 0; i < record.count(); ++i)
        DBGrid1->setColumnWidth(i, qMin(DBGrid1->columnWidth(i), 420));
    goFirst();
}

// Typing only enables or disables the search button; the list is reopened only on request.
void PesquisaBase::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// Focus goes to the grid after the search unless the search already accepted the dialog (a single
// match) or closed it.
void PesquisaBase::Localizar1Click()
{
    B_LocalizaClick();
    if (isVisible() && result() != QDialog::Accepted)
        DBGrid1->setFocus();
}

// F3 does nothing while the word panel is hidden or the word box is empty.
void PesquisaBase::Pesquisar1Click()
{
    if (Panel1->isVisible() && B_Localiza->isEnabled())
        B_LocalizaClick();
}

void PesquisaBase::B_OKClick()
{
    accept();
}
void PesquisaBase::B_CancelaClick()
{
    reject();
}
void PesquisaBase::OK1Click()
{
    B_OKClick();
}
void PesquisaBase::Cancela1Click()
{
    B_CancelaClick();
}
void PesquisaBase::DBGrid1DblClick()
{
    B_OKClick();
}
// Same effect as Cancela; not connected to any widget in this file.
void PesquisaBase::B_SairClick()
{
    reject();
}

// For a word search the box gets focus with its text selected, so typing replaces the last word;
// otherwise the grid gets focus.
void PesquisaBase::FormShow()
{
    if (m_focusWord) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Only program-made shows, such as opening the dialog, set the focus; a window-system show such as
// restoring from minimised leaves it as it was.
void PesquisaBase::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Ctrl and Alt combinations pass through untouched, so the & mnemonics of the buttons keep
// working. Returning true consumes the key. Key_Enter is the keypad key; Enter inside the word box
// searches when enterInWordBoxSearches() allows it, anywhere else it chooses the current row.
bool PesquisaBase::FormKeyPress(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
        Pesquisar1Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QApplication::focusWidget() == Word_Search && enterInWordBoxSearches())
            Localizar1Click();
        else
            OK1Click();
        return true;
    case Qt::Key_Escape:
        Cancela1Click();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- TF_PesquisaGlobal5

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaGlobal5(parent, kOperators5, true, true)
{
    // Default variant: kOperators5, a single match chooses at once, ROWID columns hidden.
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent, const QStringList& operators,
                                       bool singleMatchChooses, bool hidesRowid)
    : PesquisaBase(parent)
    , m_singleMatchChooses(singleMatchChooses)
    , m_hidesRowid(hidesRowid)
{
    // The widgets must exist before retranslateUi sets their texts.
    build(operators);
    TF_PesquisaGlobal5::retranslateUi();
}

// Panel1 becomes one row: column combo, operator combo, the stretching word box, then the three
// case radios stacked.
void TF_PesquisaGlobal5::build(const QStringList& operators)
{
    auto* grid = new QHBoxLayout(Panel1);
    grid->setContentsMargins(0, 0, 0, 4);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(180);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The caption is the visible text and the source text is item data, so operatorFromText
    // receives the same text in any language.
    for (const QString& op : operators)
        ComboBox2->addItem(operatorCaption(op), op);
    Word_Search->setMinimumWidth(260);
    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Maiúsculas is the case used until the user picks another.
    RadioMaiuscula->setChecked(true);
    for (QRadioButton* r : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        cases->addWidget(r);
    grid->addWidget(ComboBox1);
    grid->addWidget(ComboBox2);
    grid->addWidget(Word_Search, 1);
    grid->addLayout(cases);
    // Clicking a column title reorders the list through the statement, not by sorting the view.
    connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
}

// Operator captions are rebuilt from item data, so the current choice survives a change of
// language.
void TF_PesquisaGlobal5::retranslateUi()
{
    PesquisaBase::retranslateUi();
    RadioMaiuscula->setText(Texto::tr("&Maiúsculas"));
    RadioMinuscula->setText(Texto::tr("Mi&núsculas"));
    RadioIdentico->setText(Texto::tr("&Idêntico"));
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, operatorCaption(ComboBox2->itemData(i).toString()));
}

// Runs the statement's text and bound values into Query on m_db, then lays out the grid. Returns
// the row count openModel reports, which B_LocalizaClick checks for a single match.
int TF_PesquisaGlobal5::reopen()
{
    WaitCursor wait;
    const int rows = openModel(*Query, m_db, m_statement.text(), m_statement.values());
    QueryAfterOpen();
    return rows;
}

// Runs after the base has shown every column. goFirst is called again because the base's call may
// have put the current cell on a ROWID column that is now hidden.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    PesquisaBase::QueryAfterOpen();
    if (!m_hidesRowid)
        return;
    const QSqlRecord record = Query->record();
    for (int i = 0; i < record.count(); ++i) {
        if (isRowid(record.fieldName(i)))
            DBGrid1->setColumnHidden(i, true);
    }
    goFirst();
}

// Order matters: the database and captions come first, the result is reset so an earlier accept
// does not carry over, and the old rows are cleared before the new statement opens.
void TF_PesquisaGlobal5::prepare(const QString& Sql, const QVariantMap& values,
                                 const QString& OrderField, pgStyle Style, int DefaultOperator,
                                 int DefaultField, const QStringList& captions)
{
    m_db = database();
    m_captions = captions;
    setResult(QDialog::Rejected);
    Query->clear();
    m_statement.setSource(Sql, values);
    m_statement.setOrder(OrderField);
    reopen(); // a failing statement raises here: the dialog is not shown

    // Only pgWordSearch shows the search panel and enables F3; pgSingle shows the list alone with
    // the grid focused.
    const bool word = Style == pgWordSearch;
    Panel1->setVisible(word);
    B_Localiza->setVisible(word);
    Pesquisar1->setEnabled(word);
    m_focusWord = word;
    if (word) {
        ComboBox1->clear();
        const QSqlRecord record = Query->record();
        for (int i = 0; i < record.count(); ++i)
            ComboBox1->addItem(record.fieldName(i), i);
        // DefaultField is 1-based and clamped: with three columns, 0 gives entry 0 and 99 gives
        // entry 2. It counts the full column list, before ROWID entries are removed.
        ComboBox1->setCurrentIndex(qBound(0, DefaultField - 1, ComboBox1->count() - 1));
        if (m_hidesRowid) {
            // Walks backwards so each removal leaves the indices still to visit unchanged.
            for (int i = ComboBox1->count() - 1; i >= 0; --i) {
                if (isRowid(ComboBox1->itemText(i)))
                    ComboBox1->removeItem(i);
            }
        }
        ComboBox2->setCurrentIndex(qBound(0, DefaultOperator - 1, ComboBox2->count() - 1));
        // Brings the search button in line with the text left in the word box from an earlier
        // search.
        Word_SearchChange();
    }
}

// Result is null from the start, so it stays null when prepare throws, the user cancels or no row
// is current. The scope guard clears Query on every return, including an Error thrown by rowValue.
bool TF_PesquisaGlobal5::Open(const QString& Sql, const QVariant& ResultField, QVariant& Result,
                              const QString& OrderField, pgStyle Style, int DefaultOperator,
                              int DefaultField, const QVariantMap& values,
                              const QStringList& captions)
{
    Result = QVariant();
    prepare(Sql, values, OrderField, Style, DefaultOperator, DefaultField, captions);
    const auto closeQuery = qScopeGuard([this] { Query->clear(); });
    if (showModal() != QDialog::Accepted)
        return false;
    const int row = currentRow();
    if (row < 0)
        return false;
    Result = rowValue(row, ResultField);
    return true;
}

// Null when nothing was chosen.
QVariant TF_PesquisaGlobal5::Open(const SearchRequest& r)
{
    QVariant result;
    Open(r.sql, r.resultField, result, r.orderField, r.style, r.defaultOperator, r.defaultField,
         r.values, r.captions);
    return result;
}

// The search column comes from item data, never from the combo text. Whitespace-only text clears
// the condition and shows every row again. When exactly one row matches and m_singleMatchChooses
// is set, the dialog accepts it at once: a word matching one product returns that product straight
// away.
void TF_PesquisaGlobal5::B_LocalizaClick()
{
    const int item = ComboBox1->currentIndex();
    if (item < 0)
        return;
    const QSqlRecord record = Query->record();
    const int column = ComboBox1->itemData(item).toInt();
    if (column < 0 || column >= record.count())
        return;
    // The column is the statement's own result column, never the typed text.
    const QSqlField field = record.field(column);
    // Minúsculas wins over Idêntico, and Maiúsculas is the fallback when neither is checked.
    const SearchCase mode = RadioMinuscula->isChecked()  ? SearchCase::Minusculas
                            : RadioIdentico->isChecked() ? SearchCase::Identico
                                                         : SearchCase::Maiusculas;
    const SearchOperator op = operatorFromText(ComboBox2->currentData().toString());
    if (Word_Search->text().trimmed().isEmpty())
        m_statement.clearCondition();
    else
        m_statement.setCondition(field.name(), isTextual(field), op, mode, Word_Search->text());
    const int rows = reopen();
    if (rows == 1 && m_singleMatchChooses)
        B_OKClick();
}

// Orders by the record's field name, which is the column alias.
void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    const QSqlRecord record = Query->record();
    if (column < 0 || column >= record.count())
        return;
    m_statement.setOrder(record.fieldName(column));
    reopen();
}

// ---------------------------------------------------------------- TF_PesquisaGlobal2

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaGlobal5(parent, kOperators2, false, false)
{
    // Variant with kOperators2, no immediate choice on a single match and ROWID columns left
    // visible.
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    // Run after the base's version so the search button reads "&Pesquisar" instead of
    // "&Localizar".
    TF_PesquisaGlobal2::retranslateUi();
}

void TF_PesquisaGlobal2::retranslateUi()
{
    TF_PesquisaGlobal5::retranslateUi();
    setToolButtonText(B_Localiza, Texto::tr("&Pesquisar"), Texto::tr("Localiza um registro"));
}

bool TF_PesquisaGlobal2::Open(const QString& Sql, const QVariant& ResultField, QVariant& Result,
                              pgStyle Style, int DefaultOperator, int DefaultField,
                              const QVariantMap& values)
{
    // No initial order and no captions: the column aliases become the titles.
    return TF_PesquisaGlobal5::Open(Sql, ResultField, Result, QString(), Style, DefaultOperator,
                                    DefaultField, values);
}

// ---------------------------------------------------------------- TF_PesquisaGlobal5Report

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_PesquisaGlobal5(parent, kOperators5, true, true)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // From here on DBGrid1->model() is the proxy, so currentRow, rowValue and goFirst all work in
    // filtered rows.
    m_proxy = new MarkedRowsProxy(this);
    m_proxy->setSourceModel(Query);
    DBGrid1->setModel(m_proxy);

    B_MarcarTodos = addToolButton(QStringLiteral("B_MarcarTodos"), Glyph::Ok);
    B_DesmarcarTodos = addToolButton(QStringLiteral("B_DesmarcarTodos"), Glyph::Cancel);
    B_InverterSelecao = addToolButton(QStringLiteral("B_InverterSelecao"), Glyph::Details);
    connectGuarded(B_MarcarTodos, &QToolButton::clicked, this, [this] { B_MarcarTodosClick(); });
    connectGuarded(B_DesmarcarTodos, &QToolButton::clicked, this,
                   [this] { B_DesmarcarTodosClick(); });
    connectGuarded(B_InverterSelecao, &QToolButton::clicked, this,
                   [this] { B_InverterSelecaoClick(); });

    // Inserted at position 1 of the base's client layout, between Panel1 and the grid; the cast
    // relies on that layout being the QVBoxLayout the base constructor created.
    auto* situacao = new QWidget(clientArea());
    situacao->setObjectName(QStringLiteral("Panel_Situacao"));
    auto* row = new QHBoxLayout(situacao);
    row->setContentsMargins(0, 0, 0, 0);
    cbAtivo = new QCheckBox(situacao);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    cbInativo = new QCheckBox(situacao);
    cbInativo->setObjectName(QStringLiteral("cbInativo"));
    cbAtivo->setChecked(true);
    cbInativo->setChecked(true);
    row->addWidget(cbAtivo);
    row->addWidget(cbInativo);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(clientArea()->layout())->insertWidget(1, situacao);
    // clicked fires only on user clicks, not on the setChecked calls in Open or in
    // cbSituacaoClick.
    connectGuarded(cbAtivo, &QCheckBox::clicked, this, [this] { cbSituacaoClick(cbAtivo); });
    connectGuarded(cbInativo, &QCheckBox::clicked, this, [this] { cbSituacaoClick(cbInativo); });
    TF_PesquisaGlobal5Report::retranslateUi();
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    TF_PesquisaGlobal5::retranslateUi();
    setToolButtonText(B_MarcarTodos, Texto::tr("Marcar &Todos"),
                      Texto::tr("Marcar todos os registros"));
    setToolButtonText(B_DesmarcarTodos, Texto::tr("&Desmarcar"),
                      Texto::tr("Desmarcar todos os registros"));
    setToolButtonText(B_InverterSelecao, Texto::tr("In&verter"), Texto::tr("Inverter a seleção"));
    cbAtivo->setText(Texto::tr("Ativo"));
    cbInativo->setText(Texto::tr("Inativo"));
}

// The proxy gets its columns, marks and filter before the base runs, so the base's goFirst picks
// the first row of the filtered list. SEL is found by exact name, then case-insensitively with the
// last match winning, and only in multi-selection mode.
void TF_PesquisaGlobal5Report::QueryAfterOpen()
{
    const QSqlRecord record = Query->record();
    m_proxy->selColumn =
        Parametros.utilizaMultiplasSelecao ? record.indexOf(QStringLiteral("SEL")) : -1;
    if (Parametros.utilizaMultiplasSelecao && m_proxy->selColumn < 0) {
        for (int i = 0; i < record.count(); ++i) {
            if (record.fieldName(i).compare(QLatin1String("SEL"), Qt::CaseInsensitive) == 0)
                m_proxy->selColumn = i;
        }
    }
    m_proxy->activeColumn = -1;
    if (!m_campoAtivo.isEmpty()) {
        for (int i = 0; i < record.count(); ++i) {
            if (record.fieldName(i).compare(m_campoAtivo, Qt::CaseInsensitive) == 0)
                m_proxy->activeColumn = i;
        }
    }
    m_proxy->resetMarks();
    m_proxy->refilter();
    TF_PesquisaGlobal5::QueryAfterOpen();
}

// Parametros is stored before prepare because QueryAfterOpen, which prepare triggers, reads
// utilizaMultiplasSelecao from it.
QStringList TF_PesquisaGlobal5Report::Open(const TParametrosPesquisa& parametros)
{
    Parametros = parametros;
    m_resultField = parametros.ResultField;
    m_campoAtivo = parametros.nomeCampoAtivo;
    // Without an explicit name, any occurrence of "ATIVO" in the statement text, in any case,
    // makes ATIVO the active column; if no column has that name the filter stays off.
    if (m_campoAtivo.isEmpty() &&
        parametros.Sql.contains(QLatin1String("ATIVO"), Qt::CaseInsensitive))
        m_campoAtivo = QStringLiteral("ATIVO");
    cbAtivo->setChecked(true);
    cbInativo->setChecked(true);
    const bool multi = parametros.utilizaMultiplasSelecao;
    for (QToolButton* b : {B_MarcarTodos, B_DesmarcarTodos, B_InverterSelecao})
        b->setVisible(multi);
    // Filled by QueryAfterOpen once the columns are known.
    m_proxy->activeColumn = -1;
    m_proxy->showActive = m_proxy->showInactive = true;

    prepare(parametros.Sql, parametros.values, QString(), parametros.Style,
            parametros.DefaultOperator.toInt(), parametros.DefaultField.toInt(), {});
    // activeColumn is known only after prepare has opened the list, so the status row is shown
    // only when that column was found.
    cbAtivo->parentWidget()->setVisible(m_proxy->activeColumn >= 0);
    const auto closeQuery = qScopeGuard([this] { Query->clear(); });
    if (showModal() != QDialog::Accepted)
        return {};
    return chosenValues();
}

// Collects the marked rows among the visible ones, in grid order. If nothing is marked, or there
// is no SEL column, the current row alone is returned; with no current row the list is empty.
// Marked rows hidden by the filter are left out.
QStringList TF_PesquisaGlobal5Report::chosenValues() const
{
    QStringList values;
    if (m_proxy->selColumn >= 0) {
        for (int r = 0; r < m_proxy->rowCount(); ++r) {
            if (isMarked(r))
                values << rowValue(r, m_resultField).toString();
        }
        if (!values.isEmpty())
            return values;
    }
    const int row = currentRow();
    if (row >= 0)
        values << rowValue(row, m_resultField).toString();
    return values;
}

int TF_PesquisaGlobal5Report::visibleRowCount() const
{
    return m_proxy->rowCount();
}

bool TF_PesquisaGlobal5Report::isMarked(int row) const
{
    // qMax keeps the index call valid when there is no SEL column; that case, like a row out of
    // range, returns false.
    const QModelIndex index = m_proxy->index(row, qMax(m_proxy->selColumn, 0));
    if (!index.isValid() || m_proxy->selColumn < 0)
        return false;
    return m_proxy->marks[size_t(m_proxy->mapToSource(index).row())];
}

// Goes through setData so the grid repaints the box; without a SEL column nothing changes.
void TF_PesquisaGlobal5Report::setMarked(int row, bool marked)
{
    if (m_proxy->selColumn < 0)
        return;
    m_proxy->setData(m_proxy->index(row, m_proxy->selColumn), marked ? Qt::Checked : Qt::Unchecked,
                     Qt::CheckStateRole);
}

// Acts on visible rows only; rows hidden by the filter keep their marks.
void TF_PesquisaGlobal5Report::B_MarcarTodosClick()
{
    for (int r = 0; r < visibleRowCount(); ++r)
        setMarked(r, true);
}

void TF_PesquisaGlobal5Report::B_DesmarcarTodosClick()
{
    for (int r = 0; r < visibleRowCount(); ++r)
        setMarked(r, false);
}

// Each visible row flips on its own: marked rows become unmarked and the rest become marked.
void TF_PesquisaGlobal5Report::B_InverterSelecaoClick()
{
    for (int r = 0; r < visibleRowCount(); ++r)
        setMarked(r, !isMarked(r));
}

// At least one of the two boxes must stay checked: clearing the last one re-checks it and warns.
// Otherwise the filter follows the boxes and the first visible row becomes current.
void TF_PesquisaGlobal5Report::cbSituacaoClick(QCheckBox* changed)
{
    if (!cbAtivo->isChecked() && !cbInativo->isChecked()) {
        changed->setChecked(true);
        warn(Texto::tr("Atenção"),
             Texto::tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), this);
        return;
    }
    m_proxy->showActive = cbAtivo->isChecked();
    m_proxy->showInactive = cbInativo->isChecked();
    m_proxy->refilter();
    goFirst();
}

// ---------------------------------------------------------------- TF_PesquisaGlobal

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : PesquisaBase(parent)
{
    // Panel1 holds only the word box and three radios; Conteúdo is the default match.
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 4);
    RadioConteudo = new QRadioButton(Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioIniciado = new QRadioButton(Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioConteudo->setChecked(true);
    row->addWidget(Word_Search, 1);
    for (QRadioButton* r : {RadioConteudo, RadioIniciado, RadioFinalizado})
        row->addWidget(r);
    TF_PesquisaGlobal::retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi()
{
    PesquisaBase::retranslateUi();
    RadioConteudo->setText(Texto::tr("Conteúdo"));
    RadioIniciado->setText(Texto::tr("Iniciado por"));
    RadioFinalizado->setText(Texto::tr("Finalizado por"));
}

// Only stores the statement and its values; Open runs them.
void TF_PesquisaGlobal::prepare(const QString& sql, const QVariantMap& values)
{
    m_sql = sql;
    m_values = values;
}

// The word is trimmed and upper-cased, then wrapped: " abc " gives "ABC%" with Iniciado, "%ABC"
// with Finalizado and "%ABC%" with Conteúdo; an empty word gives "%" or "%%". The caller's values
// are copied, so m_values stays unchanged, and a caller value named WordSearch is replaced.
void TF_PesquisaGlobal::reopen(const QString& typed)
{
    const QString word = typed.trimmed().toUpper();
    QString pattern;
    if (RadioIniciado->isChecked())
        pattern = word + u'%';
    else if (RadioFinalizado->isChecked())
        pattern = u'%' + word;
    else
        pattern = u'%' + word + u'%';
    QVariantMap values = m_values;
    values.insert(QStringLiteral("WordSearch"), pattern);
    WaitCursor wait;
    openModel(*Query, m_db, m_sql, values);
    QueryAfterOpen();
}

// ResultField and WordSearch are read from the public fields, so callers set them before calling.
// The list first opens with an empty word.
bool TF_PesquisaGlobal::Open(QVariant& Result)
{
    Result = QVariant();
    Results.clear();
    m_db = database();
    setResult(QDialog::Rejected);
    Panel1->setVisible(WordSearch);
    B_Localiza->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    m_focusWord = WordSearch;
    Word_Search->clear();
    reopen(QString());
    const auto closeQuery = qScopeGuard([this] { Query->clear(); });
    if (showModal() != QDialog::Accepted)
        return false;
    const int row = currentRow();
    if (row < 0)
        return false;
    Result = rowValue(row, ResultField);
    // There is no proxy here, so the grid row is also the row in Query; Results receives every
    // field of it in column order.
    const QSqlRecord record = Query->record(row);
    for (int i = 0; i < record.count(); ++i)
        Results << record.value(i);
    return true;
}

void TF_PesquisaGlobal::B_LocalizaClick()
{
    // The raw text is passed on; reopen trims and upper-cases it.
    reopen(Word_Search->text());
}

// ---------------------------------------------------------------- the library-wide instances

void createSearchDialogs()
{
    // Only missing instances are created, so a second call keeps the existing ones; each dialog is
    // a top-level window without a parent.
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = new TF_PesquisaGlobal;
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    if (!F_PesquisaGlobal5Report)
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
}

void releaseSearchDialogs()
{
    // Each reference is cleared before its dialog goes, so nothing reaches a dying window.
    auto release = [](auto*& reference) {
        auto* dialog = reference;
        reference = nullptr;
        delete dialog;
    };
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
}

QVariant pesquisar(const SearchRequest& request)
{
    // Builds the instances on first use, so a search works even before the application calls
    // createSearchDialogs.
    createSearchDialogs();
    return F_PesquisaGlobal5->Open(request);
}

} // namespace zeran
