#pragma once
// What the production entry list's grid shows: the order rows as a flat or grouped model, the
// columns with their bands, and the rules that colour a row.

#include <QAbstractItemModel>
#include <QColor>
#include <QSqlRecord>
#include <optional>

namespace zeran {

// Text colour of an order row that is not selected (nullopt keeps the grid's own colour).
std::optional<QColor> corTextoOrdem(const QString& situacao, const QString& situacaoTabelaPcp,
                                    bool utilizaRendimento);

// The grid's columns, in display order, with the field each shows.
struct ColunaOrdem
{
    const char* objectName;
    const char* caption;
    const char* field;
    int band; // 1, 2 ("Quantidade") or 3
};
const QList<ColunaOrdem>& colunasOrdem();
int colunaOrdem(const char* field); // index in colunasOrdem(), -1 when absent

// The order rows as a flat list, or grouped by DESC_QUEBRA (industrialised lines): group rows at
// the top level with their orders below. Quantities show with "##,###,##0".
class OrdensModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OrdensModel(QObject* parent = nullptr);

    void carregar(QList<QSqlRecord> rows, bool agrupado);
    void limpar();
    void setUtilizaRendimento(bool on);
    // The column whose cell shows a group's title (the grid's first visible column).
    void setColunaTituloGrupo(int column);

    bool agrupado() const { return m_grouped; }
    int ordens() const { return int(m_rows.size()); }
    // The order row behind an index; null for group rows and invalid indexes.
    const QSqlRecord* registro(const QModelIndex& index) const;
    // The rows in the order the search returned them, and the position of an index among them
    // (-1 for group rows and invalid indexes).
    const QList<QSqlRecord>& registros() const { return m_rows; }
    int posicao(const QModelIndex& index) const { return rowIndex(index); }
    QModelIndex indiceDe(int posicao) const;
    QModelIndex primeiraOrdem() const;
    double soma(const char* field) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Grupo
    {
        QString titulo;
        QList<int> linhas;
    };
    int rowIndex(const QModelIndex& index) const;

    QList<QSqlRecord> m_rows;
    QList<Grupo> m_groups;
    bool m_grouped = false;
    bool m_utilizaRendimento = false;
    int m_groupTitleColumn = 0;
};

} // namespace zeran
