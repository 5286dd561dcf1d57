#pragma once
// The rows a record window works on. Qt's data classes have no cached-updates mode, so
// EditBuffer holds the rows read from one table together with the changes posted to them and
// writes those changes with explicit statements when applied. Applying and committing are
// separate steps: a failed save leaves the changes in the buffer, so the operator can correct and
// save again.

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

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

} // namespace zeran
