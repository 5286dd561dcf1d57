#pragma once
// The search dialogs: a modal list over any SELECT statement of the caller, narrowed by a typed
// word, sorted by a column title, returning a field of the chosen row. One instance of each
// lives from createSearchDialogs() to releaseSearchDialogs(), so a search does not pay for
// building its window.
//
// Calling them (the weighing station's look-ups):
//
//   SearchRequest r;
//   r.sql = "SELECT codigo_produto \"Código\", descricao \"Descrição\" FROM zeran_ven.produto "
//           "WHERE id_grupo = :grupo";
//   r.values = {{"grupo", 1}};          // the statement's own values, bound
//   r.resultField = 1;                  // position (1-based) or column name
//   r.defaultField = 2;                 // search the description
//   r.defaultOperator = 3;              // "Contendo"
//   const QVariant codigo = pesquisar(r); // null when cancelled
//
// Column aliases become the grid titles (or captions, when given). A column named ROWID, in any
// case, is hidden and not offered as a search column: callers that need a row identity select
// the primary key as "ROWID".

#include "forms/searchsql.h"
#include "forms/templates.h"

#include <QVariant>
#include <QVariantMap>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSqlQueryModel;
class QSortFilterProxyModel;
class QTableView;

namespace zeran {

enum pgStyle
{
    pgSingle,
    pgWordSearch
};

struct SearchRequest
{
    QString sql;
    QVariantMap values;
    QVariant resultField = 1; // 1-based position in the statement's columns, or a column name
    QString orderField;       // initial order (a column name), none when empty
    pgStyle style = pgWordSearch;
    int defaultOperator = 1; // 1-based in the operator list ("Iniciado" first)
    int defaultField = 1;    // 1-based search column
    QStringList captions;    // grid titles in column order; the aliases when empty
};

// What the search windows share: the grid over the statement, OK / Cancel / search buttons and
// the keys (F3 search, Enter chooses, Esc cancels, double click chooses).
class PesquisaBase : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit PesquisaBase(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QTableView* DBGrid1 = nullptr;
    QSqlQueryModel* Query = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr; // F3
    QAction* OK1 = nullptr;        // Enter
    QAction* Cancela1 = nullptr;   // Esc

    virtual void B_LocalizaClick() = 0;
    void Localizar1Click(); // Enter in the word box: search, then the grid
    void Pesquisar1Click(); // F3
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void DBGrid1DblClick();
    void B_SairClick();
    void Word_SearchChange();

    int currentRow() const;
    // The value of a column (1-based position or name) in a row of the list.
    QVariant rowValue(int row, const QVariant& field) const;

protected:
    bool FormKeyPress(QKeyEvent* event) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    virtual void FormShow();
    // After every opening of the list: titles, hidden columns, first row current.
    virtual void QueryAfterOpen();
    virtual bool enterInWordBoxSearches() const { return true; }
    void goFirst();
    int showModal();

    QSqlDatabase m_db;
    QStringList m_captions;
    bool m_focusWord = false;
};

class TF_PesquisaGlobal5 : public PesquisaBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr; // search column
    QComboBox* ComboBox2 = nullptr; // operator
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    // True when a row was chosen; Result is then its ResultField, otherwise null.
    bool Open(const QString& Sql, const QVariant& ResultField, QVariant& Result,
              const QString& OrderField = QString(), pgStyle Style = pgWordSearch,
              int DefaultOperator = 1, int DefaultField = 1, const QVariantMap& values = {},
              const QStringList& captions = {});
    QVariant Open(const SearchRequest& request);

    void B_LocalizaClick() override;
    void DBGrid1TitleClick(int column);

    const SearchStatement& statement() const { return m_statement; }

protected:
    // The differences of the sister dialogs.
    TF_PesquisaGlobal5(QWidget* parent, const QStringList& operators, bool singleMatchChooses,
                       bool hidesRowid);
    void QueryAfterOpen() override;
    // Reopens the list with the current statement; the number of rows.
    int reopen();
    void prepare(const QString& Sql, const QVariantMap& values, const QString& OrderField,
                 pgStyle Style, int DefaultOperator, int DefaultField, const QStringList& captions);
    void retranslateUi() override;

    SearchStatement m_statement;
    bool m_singleMatchChooses = true;
    bool m_hidesRowid = true;

private:
    void build(const QStringList& operators);
};

// The older layout: operators in another order, "&Pesquisar", no single-match choice, no ROWID
// handling, Enter in the grid chooses.
class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    bool Open(const QString& Sql, const QVariant& ResultField, QVariant& Result,
              pgStyle Style = pgWordSearch, int DefaultOperator = 1, int DefaultField = 1,
              const QVariantMap& values = {});

protected:
    void retranslateUi() override;
};

// Input of the multi-select search.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 1;
    QVariant DefaultOperator = 1;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    QVariantMap values; // the statement's own bound values
};

class MarkedRowsProxy;

class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    QToolButton* B_MarcarTodos = nullptr;
    QToolButton* B_DesmarcarTodos = nullptr;
    QToolButton* B_InverterSelecao = nullptr;
    QCheckBox* cbAtivo = nullptr;
    QCheckBox* cbInativo = nullptr;

    TParametrosPesquisa Parametros;

    // The result field of every marked row (or of the chosen row); empty when cancelled.
    QStringList Open(const TParametrosPesquisa& parametros);
    QStringList Open() { return Open(Parametros); }

    void B_MarcarTodosClick();
    void B_DesmarcarTodosClick();
    void B_InverterSelecaoClick();
    void cbSituacaoClick(QCheckBox* changed);

    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    int visibleRowCount() const;
    QStringList chosenValues() const;

protected:
    void QueryAfterOpen() override;
    void retranslateUi() override;

private:
    MarkedRowsProxy* m_proxy = nullptr;
    QString m_campoAtivo;
    QVariant m_resultField;
};

// The oldest search: the caller's statement has the parameter :WordSearch, which the dialog fills
// with the typed word (trimmed, upper case) as "contains", "starts with" or "ends with".
class TF_PesquisaGlobal : public PesquisaBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    QRadioButton* RadioConteudo = nullptr;
    QRadioButton* RadioIniciado = nullptr;
    QRadioButton* RadioFinalizado = nullptr;

    QVariant ResultField = 1;
    bool WordSearch = true;
    QVariantList Results; // every field of the chosen row

    void prepare(const QString& sql, const QVariantMap& values = {});
    bool Open(QVariant& Result);

    void B_LocalizaClick() override;

protected:
    void retranslateUi() override;

private:
    void reopen(const QString& word);
    QString m_sql;
    QVariantMap m_values;
};

// The library-wide instances; null before createSearchDialogs() and after releaseSearchDialogs().
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

// Creates the four in their load order (after the application object exists); a second call
// keeps the existing ones.
void createSearchDialogs();
// Clears each reference, then destroys its dialog, in the same order.
void releaseSearchDialogs();

// The search every flow uses (TF_PesquisaGlobal5); null when nothing was chosen.
QVariant pesquisar(const SearchRequest& request);

} // namespace zeran
