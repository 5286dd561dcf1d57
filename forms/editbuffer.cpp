/*
 * Holds the rows of one table in memory and writes the operator's changes back with explicit
 * DELETE, UPDATE and INSERT statements. Values typed into the current record live in m_editValues
 * until post() copies them into the row's current list and marks it posted. applyUpdates() turns
 * the posted rows into statements inside the caller's transaction; commitUpdates() then makes them
 * the new originals, while undoApply() and cancelUpdates() handle a rolled-back or abandoned save.
 * The current row counts only rows not marked deleted, and storageIndex() maps it to a position in
 * m_rows. Calls that change the buffer emit changed().
 */
#include "forms/editbuffer.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace zeran {

namespace {

// "schema.table" as the server names it: plain parts fold to lower case like unquoted
// identifiers, then every part is quoted.
QString quoteQualified(const QString& name)
{
    // A part made only of letters, digits and underscores is lowered before quoting, so
    // "Vendas.Pedido" names the parts vendas and pedido; any other part keeps its case.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList parts = name.split(u'.');
    for (QString& part : parts) {
        if (plain.match(part).hasMatch())
            part = part.toLower();
        part = quoteIdentifier(part);
    }
    return parts.join(u'.');
}

// Case-insensitive search that returns the first match or -1; callers turn -1 into an error.
qsizetype indexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Null only matches null; otherwise values also match by their text, so the integer 5 and the
// string "5" count as the same.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

} // namespace

EditBuffer::EditBuffer(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns,
                       QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_table(table)
    , m_keyRequested(keyColumns)
{
    // Without a key there is no WHERE clause for updates and deletions.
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
    // Each requested key column is resolved to its position in the result, whatever its case.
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
    // The members change only after the query, the key lookup and the sort have succeeded, so a
    // throwing open() leaves the previous rows in place.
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
    // Deleted rows stay in m_rows until commitUpdates() but are not counted.
    int n = 0;
    for (const Row& r : m_rows)
        n += r.deleted ? 0 : 1;
    return n;
}

// Skips deleted rows: with A, B (deleted) and C stored, visible row 1 is storage index 2. Out of
// range gives -1.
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
    // The range is checked against the visible rows, before any pending edit is posted.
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

// The new row is all nulls and goes at the end, so its visible index is rowCount() - 1.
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
    // Marks the row as never posted, so cancel() and deleteRecord() remove it outright.
    m_insertUnposted = true;
    m_state = Insert;
    emit changed();
}

void EditBuffer::edit()
{
    // A second edit() while editing or inserting keeps the values typed so far.
    if (m_state == Edit || m_state == Insert)
        return;
    if (m_state == Inactive || m_current < 0)
        throw Error(QStringLiteral("Não há registro para alterar"));
    m_editValues = m_rows[size_t(storageIndex(m_current))].current;
    m_state = Edit;
    emit changed();
}

// A post with no real change still sets posted; updatesPending() and applyUpdates() compare values
// again.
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
    // An insert never posted is removed: with 4 visible rows and the new one at index 3, the
    // current row becomes 2, or -1 if it was the only row.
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
    // An unposted insert is only discarded; otherwise a pending edit is cancelled, not saved,
    // before the deletion.
    if (m_insertUnposted) {
        cancel();
        return;
    }
    cancel();
    if (m_current < 0)
        throw Error(QStringLiteral("Não há registro para excluir"));
    const int index = storageIndex(m_current);
    // A posted but uncommitted insert is erased; a row read from the table is only flagged for the
    // DELETE.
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
    // While editing, reads see the unposted values.
    if (m_state == Edit || m_state == Insert)
        return m_editValues[f];
    if (m_current < 0)
        return QVariant();
    return m_rows[size_t(storageIndex(m_current))].current[f];
}

void EditBuffer::setValue(const QString& field, const QVariant& value)
{
    // The field is checked before the state, so an unknown field reports that error even outside
    // an edit.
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
        // Unlike modified(), this uses strict QVariant inequality.
        if (r.deleted || (r.posted && (r.inserted || r.current != r.original)))
            return true;
    }
    return false;
}

// The WHERE clause uses the key values as read, not as edited. A null key needs IS NULL, since =
// NULL matches nothing. Placeholders are k plus the column position (a key in column 0 holding 7
// gives = :k0 with k0 = 7), apart from the v names of SET values, so both share one map.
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
    // With readBack, the first row returned is copied into the row by column position; otherwise
    // exactly one affected row is required.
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
        // Rows inserted in the buffer never reached the table, so only deleted stored rows get a
        // DELETE.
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
            // Only changed columns go into SET; a posted row with no differences produces no
            // statement.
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
            // Null and empty text are left out: fields (id, name, note) holding (null, "Ana", "")
            // give INSERT INTO the table (name) VALUES (:v1) RETURNING *.
            if (row.current[i].isNull() || (row.current[i].typeId() == QMetaType::QString &&
                                            row.current[i].toString().isEmpty()))
                continue;
            const QString name = QStringLiteral("v%1").arg(i);
            columns << quoteIdentifier(m_fields[i]);
            placeholders << u':' + name;
            values.insert(name, row.current[i]);
        }
        // Saved before the statement runs, because the read-back overwrites current with the
        // table's values.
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

// Only the values are restored; the flags stay, so a second save issues the same statements again.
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
    // Walking backwards lets erase() run without shifting rows not yet visited.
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
    // The inner qMax turns -1 into 0 when rows remain; qMin gives -1 when none remain.
    m_current = qMin(qMax(m_current, 0), rowCount() - 1);
    emit changed();
}

void EditBuffer::cancelUpdates()
{
    m_editValues.clear();
    m_insertUnposted = false;
    if (m_state == Edit || m_state == Insert)
        m_state = Browse;
    // Rows added in the buffer disappear and the others return to their values as read or last
    // committed; edits in progress end without being posted.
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

} // namespace zeran
