/*
 * Backs the production entry list's grid with a two-level item model over the rows one search
 * returned. carregar takes the rows. When grouping, it builds groups keyed by desc_quebra in the
 * order each key first appears, and each group holds positions into the flat row list. Every index
 * carries its group in the internal id, so parent, rowIndex and registro can map any index back to
 * one record. data reads the field named in the colunasOrdem table and formats quantities and
 * dates. Row colour comes from corTextoOrdem. setUtilizaRendimento and setColunaTituloGrupo only
 * change presentation, so they signal dataChanged instead of resetting the model.
 */
#include "production/ordensmodel.h"

#include "host/core/formatsettings.h"

#include <QCoreApplication>
#include <QFont>

namespace zeran {

// The situation decides first. 'A' is always grey, and any situation other than 'P' keeps the
// grid's colour. For 'P', black is used without yield. With yield, the planning table's situation
// decides: "Programada" is black, "Iniciada" is green and anything else keeps the grid's colour.
// Example: "P" with yield and "Encerrada" gives nullopt.
std::optional<QColor> corTextoOrdem(const QString& situacao, const QString& situacaoTabelaPcp,
                                    bool utilizaRendimento)
{
    static const QColor cinza(128, 128, 128);
    static const QColor verde(0, 128, 0);
    if (situacao == QLatin1String("A"))
        return cinza;
    if (situacao != QLatin1String("P"))
        return std::nullopt;
    if (!utilizaRendimento)
        return QColor(Qt::black);
    if (situacaoTabelaPcp == QLatin1String("Programada"))
        return QColor(Qt::black);
    if (situacaoTabelaPcp == QLatin1String("Iniciada"))
        return verde;
    return std::nullopt;
}

const QList<ColunaOrdem>& colunasOrdem()
{
    // Built once on first use and returned by reference. The list order is the model's column
    // order, the field names are unique, and the band value feeds BandHeader and the quantity
    // formatting in data.
    static const QList<ColunaOrdem> columns = {
        {"cxGrid1DBBandedTableView1ID_TABELA_PCP", QT_TRANSLATE_NOOP("zeran", "O. P."),
         "id_tabela_pcp", 1},
        {"cxGrid1DBBandedTableView1DESCRICAO_LOCAL", QT_TRANSLATE_NOOP("zeran", "Procedência"),
         "descricao_local", 1},
        {"cxGrid1DBBandedTableView1SITUACAO", "", "situacao", 1},
        {"cxGrid1DBBandedTableView1ID_ORDEM_PRODUCAO", QT_TRANSLATE_NOOP("zeran", "Descrição OP"),
         "descricao_tabela_pcp", 1},
        {"cxGrid1DBBandedTableView1CODIGO_PRODUTO", QT_TRANSLATE_NOOP("zeran", "Produto"),
         "codigo_produto", 1},
        {"cxGrid1DBBandedTableView1DESCRICAO_PRODUTO", QT_TRANSLATE_NOOP("zeran", "Descrição"),
         "descricao_produto", 1},
        {"cxGrid1DBBandedTableView1DESC_QUEBRA", QT_TRANSLATE_NOOP("zeran", "O. P."), "desc_quebra",
         1},
        {"cxGrid1DBBandedTableView1QUANTIDADE", QT_TRANSLATE_NOOP("zeran", "Programada"),
         "quantidade", 2},
        {"cxGrid1DBBandedTableView1PESADAS", QT_TRANSLATE_NOOP("zeran", "Realizada"), "pesadas", 2},
        {"cxGrid1DBBandedTableView1CODIGO_UNIDADE_MEDIDA", QT_TRANSLATE_NOOP("zeran", "Und."),
         "codigo_unidade_medida", 2},
        {"cxGrid1DBBandedTableView1Column1", QT_TRANSLATE_NOOP("zeran", "Data Abate"), "data_abate",
         3},
        {"cxGrid1DBBandedTableView1PLACA", QT_TRANSLATE_NOOP("zeran", "Placa"), "placa", 3},
        {"cxGrid1DBBandedTableView1SITUACAO_TABELA_PCP", QT_TRANSLATE_NOOP("zeran", "Situação"),
         "situacao_tabela_pcp", 3},
        {"cxGrid1DBBandedTableView1SITUACAOOP", QT_TRANSLATE_NOOP("zeran", "Situação"),
         "situacao_op", 3},
    };
    return columns;
}

// Linear search comparing field names with qstrcmp, returning the first match.
int colunaOrdem(const char* field)
{
    const QList<ColunaOrdem>& columns = colunasOrdem();
    for (int i = 0; i < columns.size(); ++i) {
        if (qstrcmp(columns[i].field, field) == 0)
            return i;
    }
    return -1;
}

OrdensModel::OrdensModel(QObject* parent)
    : QAbstractItemModel(parent)
{}

// The groups are found by a linear search over the titles seen so far, so a key that comes back
// later joins its first group. Example: keys X, Y, X give X:[0,2] and Y:[1]. A null desc_quebra
// becomes an empty title, and all such rows share one group.
void OrdensModel::carregar(QList<QSqlRecord> rows, bool agrupado)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_grouped = agrupado;
    m_groups.clear();
    if (m_grouped) {
        for (int i = 0; i < m_rows.size(); ++i) {
            const QString key = m_rows[i].value(QStringLiteral("desc_quebra")).toString();
            auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                   [&](const Grupo& g) { return g.titulo == key; });
            if (it == m_groups.end()) {
                m_groups.append({key, {}});
                // The iterator is taken again after append, because append may move the list's
                // storage.
                it = m_groups.end() - 1;
            }
            it->linhas.append(i);
        }
    }
    endResetModel();
}

void OrdensModel::setColunaTituloGrupo(int column)
{
    // Only group rows show a title, so a flat or empty model needs no repaint.
    m_groupTitleColumn = column;
    if (m_grouped && !m_groups.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void OrdensModel::limpar()
{
    // Keeps the current grouping mode and leaves no rows.
    carregar({}, m_grouped);
}

void OrdensModel::setUtilizaRendimento(bool on)
{
    // The foreground colour depends on this flag, so the rows are repainted.
    m_utilizaRendimento = on;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Child rows of group g carry g + 1 as internal id; top-level rows carry 0.
int OrdensModel::rowIndex(const QModelIndex& index) const
{
    // Flat mode: the view row is the position in m_rows, bounds-checked. Grouped mode: top-level
    // ids of 0 are group rows, which have no record. value(…, -1) covers a row past the group's
    // end.
    if (!index.isValid())
        return -1;
    if (!m_grouped)
        return index.row() < m_rows.size() ? index.row() : -1;
    const quintptr group = index.internalId();
    if (group == 0)
        return -1;
    return m_groups[int(group - 1)].linhas.value(index.row(), -1);
}

const QSqlRecord* OrdensModel::registro(const QModelIndex& index) const
{
    const int r = rowIndex(index);
    // The pointer aims into m_rows and stays valid until the next carregar or limpar.
    return r >= 0 ? &m_rows[r] : nullptr;
}

QModelIndex OrdensModel::indiceDe(int posicao) const
{
    // Inverse of posicao. In grouped mode each group's position list is scanned until the position
    // turns up, and the child index under that group is returned in column 0.
    if (posicao < 0 || posicao >= m_rows.size())
        return {};
    if (!m_grouped)
        return index(posicao, 0);
    for (int g = 0; g < m_groups.size(); ++g) {
        if (const qsizetype row = m_groups[g].linhas.indexOf(posicao); row >= 0)
            return index(int(row), 0, index(g, 0));
    }
    return {};
}

QModelIndex OrdensModel::primeiraOrdem() const
{
    // Every row joins some group, so a non-empty grouped model always has a first child under
    // group 0.
    if (m_rows.isEmpty())
        return {};
    return m_grouped ? index(0, 0, index(0, 0)) : index(0, 0);
}

double OrdensModel::soma(const char* field) const
{
    double total = 0;
    // Sums every row whatever the grouping; a null or non-numeric value counts as 0.
    for (const QSqlRecord& r : m_rows)
        total += r.value(QLatin1String(field)).toDouble();
    return total;
}

QModelIndex OrdensModel::index(int row, int column, const QModelIndex& parent) const
{
    // Top-level indexes carry id 0, and children carry their group's row + 1. A parent that is
    // itself a child is refused, which keeps the tree at two levels.
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (!m_grouped || parent.internalId() != 0 || parent.row() >= m_groups.size())
        return {};
    if (row >= m_groups[parent.row()].linhas.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex OrdensModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || !m_grouped || child.internalId() == 0)
        return {};
    // The group row is recovered from the child's id minus 1, in column 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int OrdensModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 of a group row has children; flat rows and children have none.
    if (!parent.isValid())
        return int(m_grouped ? m_groups.size() : m_rows.size());
    if (m_grouped && parent.internalId() == 0 && parent.column() == 0)
        return int(m_groups[parent.row()].linhas.size());
    return 0;
}

int OrdensModel::columnCount(const QModelIndex&) const
{
    return int(colunasOrdem().size());
}

QVariant OrdensModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QSqlRecord* r = registro(index);
    // Group rows show "O. P.: " followed by their title in the chosen column only, and they are
    // bold across every column.
    if (!r) { // a group row
        if (role == Qt::DisplayRole && index.column() == m_groupTitleColumn)
            return QString(QCoreApplication::translate("zeran", "O. P.") + QStringLiteral(": ") +
                           m_groups[index.row()].titulo);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const ColunaOrdem& column = colunasOrdem()[index.column()];
    const QVariant value = r->value(QLatin1String(column.field));
    switch (role) {
    case Qt::DisplayRole:
        if (value.isNull())
            return QString();
        // Band 2 holds quantidade, pesadas and codigo_unidade_medida; every one but the unit code
        // is a number and is formatted as such. The alignment below follows the same rule.
        if (column.band == 2 && qstrcmp(column.field, "codigo_unidade_medida") != 0)
            return formatFloat(QStringLiteral("##,###,##0"), value.toDouble());
        // Dates and date-times are both shown as a date only.
        if (value.metaType().id() == QMetaType::QDateTime ||
            value.metaType().id() == QMetaType::QDate)
            return dateToStr(value.toDate());
        return value.toString();
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        if (column.band == 2 && qstrcmp(column.field, "codigo_unidade_medida") != 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The colour comes from the record's situation fields, whatever the cell's column.
        if (const auto color = corTextoOrdem(
                r->value(QStringLiteral("situacao")).toString(),
                r->value(QStringLiteral("situacao_tabela_pcp")).toString(), m_utilizaRendimento))
            return *color;
        return {};
    default:
        return {};
    }
}

QVariant OrdensModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    // Captions are only marked for translation in the table and are translated here on each call;
    // situacao has an empty caption.
    return QCoreApplication::translate("zeran", colunasOrdem()[section].caption);
}

} // namespace zeran
