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
#include <QSqlField>
#include <QSqlQueryModel>
#include <QToolButton>

namespace zeran {

namespace {

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// "schema.table" as the server names it: plain parts fold to lower case like unquoted
// identifiers, then every part is quoted.
QString quoteQualified(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList parts = name.split(u'.');
    for (QString& part : parts) {
        if (plain.match(part).hasMatch())
            part = part.toLower();
        part = quoteIdentifier(part);
    }
    return parts.join(u'.');
}

qsizetype indexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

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

// ---------------------------------------------------------------- EditBuffer

EditBuffer::EditBuffer(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns,
                       QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_table(table)
    , m_keyRequested(keyColumns)
{
    if (keyColumns.isEmpty())
        throw Error(QStringLiteral("Tabela %1 sem chave para gravação").arg(table));
}

QString EditBuffer::quotedTable() const
{
    return quoteQualified(m_table);
}

void EditBuffer::open(const QString& condition, const QVariantMap& values)
{
    QString sql = QStringLiteral("SELECT * FROM ") + quotedTable();
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    Query q(m_db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();

    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<int> keys;
    for (const QString& key : m_keyRequested) {
        const qsizetype index = indexOfName(fields, key);
        if (index < 0)
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(key));
        keys << int(index);
    }
    std::vector<Row> rows;
    while (q.next()) {
        Row row;
        for (int i = 0; i < record.count(); ++i)
            row.original << q.value(i);
        row.current = row.original;
        rows.push_back(std::move(row));
    }
    // Sorted here rather than in SQL: the key's columns are only known once the table answered.
    std::stable_sort(rows.begin(), rows.end(), [&keys](const Row& a, const Row& b) {
        for (int k : keys) {
            if (a.original[k] == b.original[k])
                continue;
            return QVariant::compare(a.original[k], b.original[k]) == QPartialOrdering::Less;
        }
        return false;
    });
    m_fields = fields;
    m_keys = keys;
    m_rows = std::move(rows);
    m_editValues.clear();
    m_insertUnposted = false;
    m_state = Browse;
    m_current = m_rows.empty() ? -1 : 0;
    emit changed();
}

void EditBuffer::close()
{
    m_rows.clear();
    m_fields.clear();
    m_editValues.clear();
    m_current = -1;
    m_insertUnposted = false;
    m_state = Inactive;
    emit changed();
}

int EditBuffer::rowCount() const
{
    int n = 0;
    for (const Row& r : m_rows)
        n += r.deleted ? 0 : 1;
    return n;
}

int EditBuffer::storageIndex(int visibleRow) const
{
    int seen = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].deleted && ++seen == visibleRow)
            return int(i);
    }
    return -1;
}

void EditBuffer::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        throw Error(QStringLiteral("Registro %1 fora da lista").arg(row + 1));
    if (m_state == Edit || m_state == Insert)
        post();
    m_current = row;
    emit changed();
}

int EditBuffer::fieldIndex(const QString& field) const
{
    const qsizetype index = indexOfName(m_fields, field);
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado").arg(field));
    return int(index);
}

void EditBuffer::insert()
{
    if (m_state == Inactive)
        throw Error(QStringLiteral("Tabela %1 não está aberta").arg(m_table));
    if (m_state == Edit || m_state == Insert)
        post();
    Row row;
    row.inserted = true;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        row.current << QVariant();
    m_rows.push_back(row);
    m_current = rowCount() - 1;
    m_editValues = row.current;
    m_insertUnposted = true;
    m_state = Insert;
    emit changed();
}

void EditBuffer::edit()
{
    if (m_state == Edit || m_state == Insert)
        return;
    if (m_state == Inactive || m_current < 0)
        throw Error(QStringLiteral("Não há registro para alterar"));
    m_editValues = m_rows[size_t(storageIndex(m_current))].current;
    m_state = Edit;
    emit changed();
}

void EditBuffer::post()
{
    if (m_state != Edit && m_state != Insert)
        return;
    Row& row = m_rows[size_t(storageIndex(m_current))];
    row.current = m_editValues;
    row.posted = true;
    m_insertUnposted = false;
    m_editValues.clear();
    m_state = Browse;
    emit changed();
}

void EditBuffer::cancel()
{
    if (m_state != Edit && m_state != Insert)
        return;
    if (m_insertUnposted) {
        m_rows.erase(m_rows.begin() + storageIndex(m_current));
        m_current = qMin(m_current, rowCount() - 1);
    }
    m_insertUnposted = false;
    m_editValues.clear();
    m_state = Browse;
    emit changed();
}

void EditBuffer::deleteRecord()
{
    if (m_insertUnposted) {
        cancel();
        return;
    }
    cancel();
    if (m_current < 0)
        throw Error(QStringLiteral("Não há registro para excluir"));
    const int index = storageIndex(m_current);
    if (m_rows[size_t(index)].inserted)
        m_rows.erase(m_rows.begin() + index); // never written: nothing to delete in the table
    else
        m_rows[size_t(index)].deleted = true;
    m_current = qMin(m_current, rowCount() - 1);
    emit changed();
}

QVariant EditBuffer::value(const QString& field) const
{
    const int f = fieldIndex(field);
    if (m_state == Edit || m_state == Insert)
        return m_editValues[f];
    if (m_current < 0)
        return QVariant();
    return m_rows[size_t(storageIndex(m_current))].current[f];
}

void EditBuffer::setValue(const QString& field, const QVariant& value)
{
    const int f = fieldIndex(field);
    if (m_state != Edit && m_state != Insert)
        throw Error(QStringLiteral("O registro não está em edição"));
    m_editValues[f] = value;
    emit changed();
}

bool EditBuffer::modified() const
{
    if (m_state != Edit && m_state != Insert)
        return false;
    const Row& row = m_rows[size_t(storageIndex(m_current))];
    for (qsizetype i = 0; i < m_editValues.size(); ++i) {
        if (!sameValue(m_editValues[i], row.current[i]))
            return true;
    }
    return false;
}

bool EditBuffer::updatesPending() const
{
    for (const Row& r : m_rows) {
        if (r.deleted || (r.posted && (r.inserted || r.current != r.original)))
            return true;
    }
    return false;
}

QString EditBuffer::keyCondition(const Row& row, QVariantMap& values) const
{
    QStringList parts;
    for (int k : m_keys) {
        const QString name = QStringLiteral("k%1").arg(k);
        if (row.original[k].isNull()) {
            parts << quoteIdentifier(m_fields[k]) + QStringLiteral(" IS NULL");
        } else {
            parts << quoteIdentifier(m_fields[k]) + QStringLiteral(" = :") + name;
            values.insert(name, row.original[k]);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void EditBuffer::applyUpdates()
{
    if (m_state == Edit || m_state == Insert)
        post();
    auto run = [this](const QString& sql, const QVariantMap& values, Row* readBack) {
        Query q(m_db, sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        if (readBack) {
            if (!q.next())
                throw Error(QStringLiteral("O registro não foi gravado em %1").arg(m_table));
            for (qsizetype i = 0; i < m_fields.size(); ++i)
                readBack->current[i] = q.value(int(i));
        } else if (q.numRowsAffected() != 1) {
            // The row changed or vanished since it was read: writing blindly would lose
            // someone else's work or silently do nothing.
            throw Error(QStringLiteral("O registro foi alterado ou excluído por outro usuário. "
                                       "Consulte-o novamente."));
        }
    };
    for (const Row& row : m_rows) {
        if (!row.deleted || row.inserted)
            continue;
        QVariantMap values;
        const QString where = keyCondition(row, values);
        run(QStringLiteral("DELETE FROM ") + quotedTable() + QStringLiteral(" WHERE ") + where,
            values, nullptr);
    }
    for (const Row& row : m_rows) {
        if (row.deleted || row.inserted || !row.posted)
            continue;
        QStringList sets;
        QVariantMap values;
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            if (sameValue(row.current[i], row.original[i]))
                continue;
            const QString name = QStringLiteral("v%1").arg(i);
            sets << quoteIdentifier(m_fields[i]) + QStringLiteral(" = :") + name;
            values.insert(name, row.current[i]);
        }
        if (sets.isEmpty())
            continue;
        const QString where = keyCondition(row, values);
        run(QStringLiteral("UPDATE ") + quotedTable() + QStringLiteral(" SET ") +
                sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
            values, nullptr);
    }
    for (Row& row : m_rows) {
        if (row.deleted || !row.inserted || !row.posted)
            continue;
        // Columns left empty take the table's defaults (identities, sequences, stamps).
        QStringList columns;
        QStringList placeholders;
        QVariantMap values;
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            if (row.current[i].isNull() || (row.current[i].typeId() == QMetaType::QString &&
                                            row.current[i].toString().isEmpty()))
                continue;
            const QString name = QStringLiteral("v%1").arg(i);
            columns << quoteIdentifier(m_fields[i]);
            placeholders << u':' + name;
            values.insert(name, row.current[i]);
        }
        row.beforeApply = row.current;
        QString sql = QStringLiteral("INSERT INTO ") + quotedTable();
        if (columns.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES RETURNING *");
        else
            sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) +
                   QStringLiteral(") RETURNING *");
        run(sql, values, &row);
    }
    emit changed();
}

void EditBuffer::undoApply()
{
    for (Row& row : m_rows) {
        if (row.inserted && !row.beforeApply.isEmpty())
            row.current = row.beforeApply;
        row.beforeApply.clear();
    }
    emit changed();
}

void EditBuffer::commitUpdates()
{
    for (size_t i = m_rows.size(); i-- > 0;) {
        Row& row = m_rows[i];
        if (row.deleted) {
            m_rows.erase(m_rows.begin() + qsizetype(i));
            continue;
        }
        row.beforeApply.clear();
        if (row.posted) {
            row.original = row.current;
            row.inserted = false;
            row.posted = false;
        }
    }
    m_current = qMin(qMax(m_current, 0), rowCount() - 1);
    emit changed();
}

void EditBuffer::cancelUpdates()
{
    m_editValues.clear();
    m_insertUnposted = false;
    if (m_state == Edit || m_state == Insert)
        m_state = Browse;
    for (size_t i = m_rows.size(); i-- > 0;) {
        Row& row = m_rows[i];
        if (row.inserted) {
            m_rows.erase(m_rows.begin() + qsizetype(i));
            continue;
        }
        row.current = row.original;
        row.deleted = false;
        row.posted = false;
    }
    m_current = qMin(qMax(m_current, 0), rowCount() - 1);
    emit changed();
}

// ---------------------------------------------------------------- TF_DetailGrid5

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("TF_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    QFont f = font();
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

    OnCommit = [](bool) {};
    OnCancel = [] {};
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

void TF_DetailGrid5::applyRights()
{
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TF_DetailGrid5::undoReadOnly()
{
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
    if (MainTable &&
        (MainTable->state() == EditBuffer::Edit || MainTable->state() == EditBuffer::Insert))
        MainTable->cancel();
    return result;
}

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
    if (Pergunta)
        Retorno = ask({PromptKind::Question, Texto::tr("Confirmação"), IDS_0(),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this});
    if (Retorno != QMessageBox::Yes)
        return;
    MainTable = &MTable;
    LerPermissoes(MTable.database());
    if (NO_Delete)
        throw Error(Texto::tr("Usuário sem permissão para excluir registros."));
    try {
        Transaction tr(MTable.database());
        MTable.deleteRecord();
        MTable.applyUpdates();
        OnCommit(true);
        tr.commit();
    } catch (...) {
        // The transaction (or, inside a caller's, the savepoint) is rolled back by now.
        MTable.undoApply();
        Cancela();
        throw;
    }
    MTable.commitUpdates();
}

int TF_DetailGrid5::ConsultaRegistro(EditBuffer& MTable)
{
    MainTable = &MTable;
    const bool grava = B_Grava->isEnabled();
    const bool novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled();
    const bool novo1 = Novo1->isEnabled();
    for (QWidget* w : {static_cast<QWidget*>(B_Grava), static_cast<QWidget*>(B_Novo)})
        w->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Restore
    {
        TF_DetailGrid5* w;
        bool grava, novo, grava1, novo1;
        ~Restore()
        {
            w->B_Grava->setEnabled(grava);
            w->B_Novo->setEnabled(novo);
            w->Grava1->setEnabled(grava1);
            w->Novo1->setEnabled(novo1);
        }
    } restore{this, grava, novo, grava1, novo1};
    return showModal();
}

void TF_DetailGrid5::Novo()
{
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

void TF_DetailGrid5::Grava()
{
    watchBuffer();
    if (!MainTable)
        return;
    try {
        // Owns the transaction only when none is open; inside a caller's transaction it works
        // in a savepoint, so a failure undoes only this save and the caller's commit stays
        // the caller's.
        Transaction tr(MainTable->database());
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        tr.commit();
    } catch (...) {
        MainTable->undoApply();
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    watchBuffer();
    if (MainTable)
        MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QPointer<QWidget> active = QApplication::focusWidget();
    if (!active || active->window() != this)
        return;
    takeFocusOff();
    if (active && active->isEnabled() && active->isVisible() &&
        active->focusPolicy() != Qt::NoFocus)
        active->setFocus();
}

void TF_DetailGrid5::CliqueTitulo(QSqlQueryModel& model, QString& sql, const QString& fieldName,
                                  const QVariantMap& values)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor
    {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QString sorted = CliqueTituloSql(sql, fieldName);
    openModel(model, MainTable ? MainTable->database() : database(), sorted, values);
    sql = sorted;
}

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
    if (!MainTable || NO_Update)
        return true;
    if (MainTable->state() == EditBuffer::Edit || MainTable->state() == EditBuffer::Insert)
        ExecutaOnExit();
    if (!MainTable->updatesPending() && !MainTable->modified())
        return true;
    const int answer =
        ask({PromptKind::Question, Texto::tr("Confirmação"), IDS_1(),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, this});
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
    guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        QDialog::reject();
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return moveOnEnter(true);
    case Qt::Key_Escape:
        Sair1Click();
        return true;
    case Qt::Key_Insert:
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
    if (event->spontaneous())
        return;
    refreshFields();
    if (!m_showLogicSuppressed)
        guarded([this] { FormShow(); });
    guarded([this] { FormActivate(); });
}

void TF_DetailGrid5::changeEvent(QEvent* event)
{
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { FormActivate(); });
}

void TF_DetailGrid5::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

} // namespace zeran
