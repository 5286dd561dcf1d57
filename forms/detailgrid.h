#pragma once
// The record window: opens one record of a table for insertion, alteration, deletion or
// consultation, keeps the operator's changes in an edit buffer until they are saved inside a
// transaction, asks before discarding them, and turns read-only when the session may not alter.
//
// Qt's data classes have no cached-updates mode, so EditBuffer holds the rows read from one table
// together with the changes posted to them and writes those changes with explicit statements
// when applied. Applying and committing are separate steps: a failed save leaves the changes in
// the buffer, so the operator can correct and save again.

#include "forms/templates.h"

#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QLineEdit;
class QMenu;
class QSqlQueryModel;

namespace zeran {

class EditBuffer : public QObject
{
    Q_OBJECT
public:
    enum State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    // table and keyColumns are program constants ("schema.table"); they are checked against the
    // table's own columns and quoted before they reach a statement.
    EditBuffer(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns,
               QObject* parent = nullptr);

    QSqlDatabase database() const { return m_db; }
    const QString& table() const { return m_table; }

    // SELECT * FROM table [WHERE condition] ORDER BY the key. condition is program text whose
    // :name values come from values.
    void open(const QString& condition = QString(), const QVariantMap& values = {});
    void close();
    bool isOpen() const { return m_state != Inactive; }

    const QStringList& fieldNames() const { return m_fields; }
    int rowCount() const;
    int currentRow() const { return m_current; }
    // Moving posts a pending edit first, as a data set does.
    void setCurrentRow(int row);

    State state() const { return m_state; }
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);

    // The current record holds changes not yet posted.
    bool modified() const;
    // Posted changes not yet committed.
    bool updatesPending() const;

    // Writes the posted changes (deletions, then alterations, then insertions) in the caller's
    // transaction. Inserted rows read back what the table filled in (defaults, identities).
    void applyUpdates();
    // The applied changes become the rows as they are in the table.
    // After a failed save: inserted rows get back what the operator typed, without the ids and
    // defaults of the insert that was rolled back, so saving again inserts afresh.
    void undoApply();
    void commitUpdates();
    // Back to the rows as read or last committed; also ends an edit.
    void cancelUpdates();

signals:
    void changed();

private:
    struct Row
    {
        QVariantList original; // as in the table (empty for a row not yet written)
        QVariantList current;  // posted values
        bool inserted = false;
        bool deleted = false;
        bool posted = false;      // current differs from original through a posted change
        QVariantList beforeApply; // an inserted row's values before the database filled it in
    };

    int fieldIndex(const QString& field) const; // Error when absent
    int storageIndex(int visibleRow) const;
    QString quotedTable() const;
    QString keyCondition(const Row& row, QVariantMap& values) const;

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_keyRequested;
    QStringList m_fields;
    QList<int> m_keys;
    std::vector<Row> m_rows;
    QVariantList m_editValues;
    int m_current = -1;
    bool m_insertUnposted = false;
    State m_state = Inactive;
};

// The saved state of one control switched off by the read-only switch.
struct SavedObject
{
    QPointer<QObject> object;
    bool enabled = true;
    int editTriggers = 0; // item views: the triggers before the switch
};

class TF_DetailGrid5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;
    // For descendants' grids; the template gives them no handlers.
    QMenu* PopupMenu2 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;

    EditBuffer* MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    bool SaveObjectsNow = false;
    std::vector<SavedObject> SavedObjects;
    QPointer<QWidget> FirstTabField;

    // Runs inside the transaction after a save (false) or a deletion (true), before the commit.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel; // for descendants; the template never calls it

    // The entry methods show the window modally and return its result.
    int NovoRegistro(EditBuffer& MTable);
    int AlteraRegistro(EditBuffer& MTable);
    // Retorno: the answer to use when not asking (QMessageBox::Yes deletes).
    void ExcluiRegistro(EditBuffer& MTable, bool Pergunta, int Retorno = QMessageBox::Yes);
    int ConsultaRegistro(EditBuffer& MTable);

    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    // Title sorting of a grid over a query, as in the consult windows: sql is rewritten in
    // place and the model reopened with the same values.
    void CliqueTitulo(QSqlQueryModel& model, QString& sql, const QString& fieldName,
                      const QVariantMap& values = {});

    // Reads the session's access rights into NO_Insert, NO_Update and NO_Delete.
    void LerPermissoes(const QSqlDatabase& db);

    // Keeps a line edit and a field of MainTable in step; typing starts an edit.
    void bindField(QLineEdit* edit, const QString& field);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

    // True when the window may close (after the question on pending changes).
    bool FormClose();

    // The translated question texts (IDS_0, IDS_1).
    static QString IDS_0();
    static QString IDS_1();

protected:
    // The descendant's show logic; suppressed while the window is switched to read-only.
    virtual void FormShow();
    void FormActivate();
    bool FormKeyPress(QKeyEvent* event) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

public slots:
    // Esc reaches QDialog::reject() without a close event, and a close event ends in reject():
    // the question on pending changes lives here so that both paths ask it.
    void reject() override;

private:
    void undoReadOnly();
    void applyRights();
    void refreshFields();
    void watchBuffer();
    int showModal();

    struct FieldLink
    {
        QPointer<QLineEdit> edit;
        QString field;
    };
    std::vector<FieldLink> m_links;
    QMetaObject::Connection m_bufferConnection;
    QPointer<EditBuffer> m_watched;
    bool m_showLogicSuppressed = false;
};

} // namespace zeran
