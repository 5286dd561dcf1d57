/*
 * A modal form that inserts, edits, deletes or shows one record of an EditBuffer held in
 * MainTable. Each entry method points MainTable at the caller's buffer, reads the session's rights
 * from the database, prepares the buffer and runs the dialog; when the dialog ends, an Edit or
 * Insert still open is canceled. Saving and deleting each run in a Transaction, where OnCommit is
 * called before the commit and EditBuffer's undoApply or commitUpdates finish the job. Without the
 * update right, FormActivate switches the window to read-only by recording and disabling its
 * buttons, actions and views in SavedObjects, and undoReadOnly gives them back. Line edits joined
 * by bindField write typed text into the buffer and are refilled from the buffer's changed signal.
 */
#include "forms/detailgrid.h"

#include "forms/searchsql.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QToolButton>

namespace zeran {

namespace {

struct Texto
{
    // Translation context for the strings below.
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// A 32x32 navy icon drawn in code: a disk for save, or a sheet with a green plus for new.
QIcon drawnIcon(bool save)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0, 0, 128);
    p.setPen(QPen(navy, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (save) {
        // a disk
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.setBrush(navy);
        p.drawRect(QRectF(10, 18, 12, 9));
    } else {
        // a sheet with a plus
        p.drawPolyline(QPolygonF({QPointF(20, 4), QPointF(7, 4), QPointF(7, 28), QPointF(25, 28),
                                  QPointF(25, 9), QPointF(20, 4)}));
        p.setPen(QPen(QColor(0, 110, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 12), QPointF(16, 24));
        p.drawLine(QPointF(10, 18), QPointF(22, 18));
    }
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------- TF_DetailGrid5

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("TF_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    QFont f = font();
    // Font at least 12 points; a larger inherited size is kept.
    f.setPointSize(qMax(f.pointSize(), 12));
    setFont(f);

    B_Novo = addToolButton(QStringLiteral("B_Novo"), Glyph::Details);
    B_Novo->setIcon(drawnIcon(false));
    B_Grava = addToolButton(QStringLiteral("B_Grava"), Glyph::Ok);
    B_Grava->setIcon(drawnIcon(true));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), Glyph::Exit);
    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    connectGuarded(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    // The shortcuts are shown in the menus and handled by the key preview (FormKeyPress): as
    // window shortcuts they would take Enter and Esc from the controls before the preview.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addAction(QString());
    Novo1->setObjectName(QStringLiteral("Novo1"));
    Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addAction(QString());
    Grava1->setObjectName(QStringLiteral("Grava1"));
    Grava1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // As widget shortcuts they fire only while the menu itself has focus, so the keys appear in
    // the menus but FormKeyPress handles them.
    for (QAction* a : {Novo1, Grava1, Sair1})
        a->setShortcutContext(Qt::WidgetShortcut);
    connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(); });
    connectGuarded(Grava1, &QAction::triggered, this, [this] { Grava1Click(); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addAction(QString());
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addAction(QString());
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addAction(QString());
    Exclui1->setObjectName(QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setShortcutContext(Qt::WidgetShortcut);

    // Default handlers that do nothing, so saving and deleting can call OnCommit and OnCancel
    // without a null check.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Qualified call: only this class's version can run from the constructor, and it sets the
    // texts of the buttons and actions created above.
    TF_DetailGrid5::retranslateUi();
}

QString TF_DetailGrid5::IDS_0()
{
    return Texto::tr("Deseja excluir registro?");
}
QString TF_DetailGrid5::IDS_1()
{
    return Texto::tr("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setToolButtonText(B_Novo, Texto::tr("&Novo"), Texto::tr("Gravar e inserir um registro"));
    setToolButtonText(B_Grava, Texto::tr("&Grava"), Texto::tr("Gravar e fechar a tela"));
    setToolButtonText(B_Sair, Texto::tr("&Sair"), Texto::tr("Fechar a janela"));
    Novo1->setText(Texto::tr("&Novo"));
    Grava1->setText(Texto::tr("&Grava"));
    Sair1->setText(Texto::tr("&Sair"));
    Adiciona1->setText(Texto::tr("&Adiciona"));
    Modifica1->setText(Texto::tr("&Modifica"));
    Exclui1->setText(Texto::tr("&Exclui"));
}

// Reads the three permissions as flags equal to 1; a null is coalesced to 0, which allows the
// action. With no row, the earlier flags stay.
void TF_DetailGrid5::LerPermissoes(const QSqlDatabase& db)
{
    // The aliases come back in lower case; the layer reads them case-insensitively.
    Query q(db, QStringLiteral("SELECT coalesce(pkg_zeran.get_no_insert(), 0) AS no_insert, "
                               "coalesce(pkg_zeran.get_no_update(), 0) AS no_update, "
                               "coalesce(pkg_zeran.get_no_delete(), 0) AS no_delete"));
    q.exec();
    if (!q.next())
        return;
    NO_Insert = q.value(QStringLiteral("NO_INSERT")).toInt() == 1;
    NO_Update = q.value(QStringLiteral("NO_UPDATE")).toInt() == 1;
    NO_Delete = q.value(QStringLiteral("NO_DELETE")).toInt() == 1;
}

// Enables new only with the insert right. While the window is read-only, it only changes the state
// to be restored later for B_Novo and Novo1.
void TF_DetailGrid5::applyRights()
{
    // Over a live read-only switch the controls stay disabled; the right decides what the
    // switch gives back when it is undone.
    if (!SavedObjects.empty()) {
        for (SavedObject& saved : SavedObjects) {
            if (saved.object == B_Novo || saved.object == Novo1)
                saved.enabled = !NO_Insert;
        }
        return;
    }
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TF_DetailGrid5::undoReadOnly()
{
    // Skips objects already destroyed. A view is a QWidget, so it is tested first and gets only
    // its edit triggers back, not its enabled state.
    for (const SavedObject& saved : SavedObjects) {
        if (!saved.object)
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(saved.object.data()))
            view->setEditTriggers(QAbstractItemView::EditTriggers(saved.editTriggers));
        else if (auto* w = qobject_cast<QWidget*>(saved.object.data()))
            w->setEnabled(saved.enabled);
        else if (auto* a = qobject_cast<QAction*>(saved.object.data()))
            a->setEnabled(saved.enabled);
    }
    SavedObjects.clear();
    m_showLogicSuppressed = false;
    SaveObjectsNow = false;
}

int TF_DetailGrid5::showModal()
{
    return execDialog(*this, windowTitle());
}

// Clears any read-only state left from an earlier alteration before inserting. Without the insert
// right it throws before the dialog shows.
int TF_DetailGrid5::NovoRegistro(EditBuffer& MTable)
{
    MainTable = &MTable;
    LerPermissoes(MTable.database());
    undoReadOnly();
    applyRights();
    if (NO_Insert)
        throw Error(Texto::tr("Usuário sem permissão para incluir registros."));
    Novo();
    const int result = showModal();
    // An insert not saved when the dialog closes is canceled, so the buffer never stays in Insert
    // or Edit.
    if (MainTable &&
        (MainTable->state() == EditBuffer::Edit || MainTable->state() == EditBuffer::Insert))
        MainTable->cancel();
    return result;
}

// The edit starts even without the update right; SaveObjectsNow then makes the next activation
// switch the window to read-only.
int TF_DetailGrid5::AlteraRegistro(EditBuffer& MTable)
{
    MainTable = &MTable;
    LerPermissoes(MTable.database());
    m_showLogicSuppressed = false;
    applyRights();
    SaveObjectsNow = NO_Update;
    Altera();
    const int result = showModal();
    if (MainTable &&
        (MainTable->state() == EditBuffer::Edit || MainTable->state() == EditBuffer::Insert))
        MainTable->cancel();
    return result;
}

void TF_DetailGrid5::ExcluiRegistro(EditBuffer& MTable, bool Pergunta, int Retorno)
{
    // Without a prompt, Retorno decides; only QMessageBox::Yes deletes.
    if (Pergunta)
        Retorno = ask({PromptKind::Question, Texto::tr("Confirmação"), IDS_0(),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this});
    if (Retorno != QMessageBox::Yes)
        return;
    MainTable = &MTable;
    LerPermissoes(MTable.database());
    // Checked after the confirmation, so the user is asked first and then refused.
    if (NO_Delete)
        throw Error(Texto::tr("Usuário sem permissão para excluir registros."));
    try {
        Transaction tr(MTable.database());
        MTable.deleteRecord();
        MTable.applyUpdates();
        // Runs inside the transaction, so work done by the handler commits or rolls back with the
        // delete.
        OnCommit(true);
        tr.commit();
    } catch (...) {
        // The transaction (or, inside a caller's, the savepoint) is rolled back by now.
        MTable.undoApply();
        Cancela();
        throw;
    }
    // Only after the commit does the buffer drop its pending delete; a failure above leaves it to
    // undoApply.
    MTable.commitUpdates();
}

int TF_DetailGrid5::ConsultaRegistro(EditBuffer& MTable)
{
    MainTable = &MTable;
    // Save and new are disabled while viewing; the earlier states are taken first so the guard can
    // restore them.
    const bool grava = B_Grava->isEnabled();
    const bool novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled();
    const bool novo1 = Novo1->isEnabled();
    for (QWidget* w : {static_cast<QWidget*>(B_Grava), static_cast<QWidget*>(B_Novo)})
        w->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // Restores the states even when showModal throws.
    const auto restore = qScopeGuard([=, this] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    });
    return showModal();
}

void TF_DetailGrid5::Novo()
{
    // Reconnects the field refresh to the current buffer before changing it, so the bound edits
    // show the new record.
    watchBuffer();
    if (!MainTable)
        return;
    if (NO_Insert)
        throw Error(Texto::tr("Usuário sem permissão para incluir registros."));
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    watchBuffer();
    if (MainTable)
        MainTable->edit();
}

// Posts the edit, applies it and commits. On failure, the buffer's apply is undone and it goes
// back into Edit so the user can correct and save again.
void TF_DetailGrid5::Grava()
{
    watchBuffer();
    if (!MainTable)
        return;
    // Whatever the buttons say: a session without the right never updates a record.
    if (NO_Update && MainTable->state() == EditBuffer::Edit)
        throw Error(Texto::tr("Usuário sem permissão para alterar registros."));
    try {
        // Owns the transaction only when none is open; inside a caller's transaction it works
        // in a savepoint, so a failure undoes only this save and the caller's commit stays
        // the caller's.
        Transaction tr(MainTable->database());
        MainTable->post();
        MainTable->applyUpdates();
        // OnCommit(false) marks a save, while ExcluiRegistro passes true for a delete.
        OnCommit(false);
        tr.commit();
    } catch (...) {
        MainTable->undoApply();
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

// Discards the buffer's pending changes.
void TF_DetailGrid5::Cancela()
{
    watchBuffer();
    if (MainTable)
        MainTable->cancelUpdates();
}

// Moves focus off the focused control of this window and gives it back if it can still take it, so
// its edit ends before a save or close. Focus in another window is left alone.
void TF_DetailGrid5::ExecutaOnExit()
{
    // QPointer because the control can be destroyed while focus moves.
    QPointer<QWidget> active = QApplication::focusWidget();
    if (!active || active->window() != this)
        return;
    takeFocusOff();
    if (active && active->isEnabled() && active->isVisible() &&
        active->focusPolicy() != Qt::NoFocus)
        active->setFocus();
}

// Reopens the model sorted by the clicked column, with a wait cursor restored on every way out.
// sql is replaced only after openModel returns.
void TF_DetailGrid5::CliqueTitulo(QSqlQueryModel& model, QString& sql, const QString& fieldName,
                                  const QVariantMap& values)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString sorted = CliqueTituloSql(sql, fieldName);
    openModel(model, MainTable ? MainTable->database() : database(), sorted, values);
    sql = sorted;
}

// Typing puts a browsing buffer into Edit and stores the text in field; with no buffer or an
// inactive one, typing is not stored. The edit is filled at once.
void TF_DetailGrid5::bindField(QLineEdit* edit, const QString& field)
{
    m_links.push_back({edit, field});
    connectGuarded(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString& text) {
        if (!MainTable || MainTable->state() == EditBuffer::Inactive)
            return;
        if (MainTable->state() == EditBuffer::Browse)
            MainTable->edit();
        MainTable->setValue(field, text);
    });
    refreshFields();
}

// Keeps one connection to the changed signal, moved only when MainTable points at another buffer.
void TF_DetailGrid5::watchBuffer()
{
    if (m_watched == MainTable)
        return;
    disconnect(m_bufferConnection);
    m_watched = MainTable;
    if (MainTable)
        m_bufferConnection =
            connect(MainTable, &EditBuffer::changed, this, [this] { refreshFields(); });
}

// An edit with no current row shows empty text. setText runs only on a difference, so an edit
// being typed in keeps its caret.
void TF_DetailGrid5::refreshFields()
{
    watchBuffer();
    for (const FieldLink& link : m_links) {
        if (!link.edit)
            continue;
        QString text;
        if (MainTable && MainTable->isOpen() && MainTable->currentRow() >= 0)
            guarded([&] { text = MainTable->value(link.field).toString(); });
        if (link.edit->text() != text)
            link.edit->setText(text);
    }
}

// Saves the current record, starts a new one and focuses the first field, unless the read-only
// switch suppresses the show logic.
void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (!m_showLogicSuppressed)
        FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

// The menu items go through click, so they act only through the buttons' handlers.
void TF_DetailGrid5::Novo1Click()
{
    B_Novo->click();
}
void TF_DetailGrid5::Grava1Click()
{
    B_Grava->click();
}
void TF_DetailGrid5::Sair1Click()
{
    B_Sair->click();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

// Does nothing unless an alteration without the update right asked for read-only. Exit stays
// usable, and views keep their enabled state but lose their edit triggers.
void TF_DetailGrid5::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    // The descendant's show logic must not run again while the window is read-only.
    m_showLogicSuppressed = true;
    SaveObjectsNow = false;
    // Still switched from an earlier alteration: recording again would save the disabled
    // states and lose the ones to give back.
    if (!SavedObjects.empty())
        return;
    for (QToolButton* b : findChildren<QToolButton*>()) {
        if (b == B_Sair)
            continue;
        SavedObjects.push_back({b, b->isEnabled(), 0});
        b->setEnabled(false);
    }
    for (QAction* a : findChildren<QAction*>()) {
        // Separators and submenu actions are skipped, so only command actions are disabled.
        if (a == Sair1 || a->isSeparator() || a->menu())
            continue;
        SavedObjects.push_back({a, a->isEnabled(), 0});
        a->setEnabled(false);
    }
    for (QAbstractItemView* v : findChildren<QAbstractItemView*>()) {
        SavedObjects.push_back({v, v->isEnabled(), int(v->editTriggers())});
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    SaveObjectsNow = false;
}

bool TF_DetailGrid5::FormClose()
{
    // Without the update right, nothing can be saved, so the window closes without asking.
    if (!MainTable || NO_Update)
        return true;
    if (MainTable->state() == EditBuffer::Edit || MainTable->state() == EditBuffer::Insert)
        ExecutaOnExit();
    // Nothing pending and nothing modified closes without a question.
    if (!MainTable->updatesPending() && !MainTable->modified())
        return true;
    const int answer =
        ask({PromptKind::Question, Texto::tr("Confirmação"), IDS_1(),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, this});
    // Yes saves, No discards, and Cancel returns false to keep the window open.
    if (answer == QMessageBox::Yes)
        Grava();
    else if (answer == QMessageBox::No)
        Cancela();
    else
        return false;
    return true;
}

void TF_DetailGrid5::reject()
{
    bool mayClose = false;
    // mayClose stays false unless FormClose returned true, so the dialog closes only then.
    guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        QDialog::reject();
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter move between controls instead of pressing the dialog's default button.
        return moveOnEnter(true);
    case Qt::Key_Escape:
        // Esc goes to the exit button whatever its state, and from there to reject and FormClose.
        Sair1Click();
        return true;
    case Qt::Key_Insert:
        // The key is consumed even when the action is disabled, so the controls never see it.
        if (event->modifiers() != Qt::NoModifier)
            return false;
        if (Novo1->isEnabled())
            Novo1Click();
        return true;
    case Qt::Key_S:
        if (event->modifiers() != Qt::ControlModifier)
            return false;
        if (Grava1->isEnabled())
            Grava1Click();
        return true;
    default:
        return false;
    }
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // A show sent by the window system, such as a restore from minimized, does not rerun the show
    // logic.
    if (event->spontaneous())
        return;
    refreshFields();
    if (!m_showLogicSuppressed)
        guarded([this] { FormShow(); });
    // Runs after FormShow, so the first field is focused before a possible read-only switch.
    guarded([this] { FormActivate(); });
}

void TF_DetailGrid5::changeEvent(QEvent* event)
{
    TF_Global_Form5::changeEvent(event);
    // Activation runs FormActivate too, though it acts only while SaveObjectsNow is set.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { FormActivate(); });
}

void TF_DetailGrid5::contextMenuEvent(QContextMenuEvent* event)
{
    // The form's own context menu is always PopupMenu1.
    PopupMenu1->popup(event->globalPos());
}

} // namespace zeran
