#pragma once
// The record window: opens one record of a table for insertion, alteration, deletion or
// consultation, keeps the operator's changes in an edit buffer until they are saved inside a
// transaction, asks before discarding them, and turns read-only when the session may not alter.

#include "forms/editbuffer.h"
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
