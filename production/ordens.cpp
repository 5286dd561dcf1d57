#include "production/ordens.h"

#include "host/core/formatsettings.h"
#include "host/core/tcolor.h"

#include <QCoreApplication>
#include <QFont>

namespace zeran {

namespace sql {

const QString Q_Linha = QStringLiteral(R"(SELECT L.id_linha_producao, L.codigo_empresa, L.descricao,
       L.codigo_almoxarifado_producao, L.id_endereco_almoxarifado, L.forma_entrada_padrao,
       L.codigo_fabrica, L.utiliza_retorno_materia_prima, L.tp_mov_entrada_retorno_des,
       L.possui_etapas_producao, L.localiza_op_said_prod_codbarra,
       L.id_layout_etq_entrada_desossa, L.gera_materia_prima_produto,
       L.exibir_qntd_prog_ent_prod, L.permitir_subst_mp_ent_prod, L.tipo_processo,
       L.bloqueia_materia_prima_vencida,
       TM.especie_relacionada,
       LE.descricao AS descricao_etiqueta, LE.ativo AS etiqueta_ativa
  FROM zeran_pcp.linha_producao L
  JOIN zeran_fis.empresa E ON E.codigo_empresa = L.codigo_empresa
  LEFT JOIN zeran_mat.tipo_movimentacao TM
         ON TM.codigo_tipo_movimentacao = L.tp_mov_entrada_retorno_des
  LEFT JOIN zeran_ven.layout_exp LE ON LE.id_layout_exp = L.id_layout_etq_entrada_desossa
 WHERE zeran.permissao_empresa(E.codigo_empresa) = 1
   AND L.tipo_processo IN ('D', 'T', 'I', 'M')
   AND L.ativa = 1
   AND EXISTS (SELECT 1 FROM zeran_pcp.usuario_linha_producao U
                WHERE U.id_linha_producao = L.id_linha_producao
                  AND U.usuario = trim(zeran.usuario()))
   AND (:VERSAO_CONTROLE_ESTOQUE::integer = 1
        OR (:VERSAO_CONTROLE_ESTOQUE::integer = 2 AND coalesce(L.forma_entrada_padrao, ' ') <> 'M'))
 ORDER BY L.descricao)");

const QString Q_LinhaPadrao = QStringLiteral(R"(SELECT id_linha_producao
  FROM zeran_pcp.linha_producao
 WHERE zeran.permissao_empresa(codigo_empresa) = 1
   AND codigo_empresa = :codigo_empresa
   AND tipo_processo = 'D'
 ORDER BY id_linha_producao)");

const QString Q_Parametros = QStringLiteral(R"(SELECT /*PRG# 4814*/ controla_producao_terminal,
       reclas_produtos_entr_desossa, localiza_materia_prima_desossa, utiliza_controle_paradas
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :codigo_empresa)");

const QString Q_Processo =
    QStringLiteral(R"(SELECT LP.id_linha_producao_processo, LP.id_linha_producao,
       LP.id_processo, P.descricao AS descricao_processo, LP.sequencia,
       LP.pesagem_entrada,
       CASE WHEN LP.pesagem_entrada = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_entrada,
       LP.pesagem_saida,
       CASE WHEN LP.pesagem_saida = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_saida,
       LP.agrupar, LP.imprimir_etiqueta
  FROM zeran_pcp.processo P
  JOIN zeran_pcp.linha_producao_processo LP ON LP.id_processo = P.id_processo
 WHERE LP.id_linha_producao = :ID_LINHA_PRODUCAO
 ORDER BY LP.sequencia)");

const QString Q_Parametro_Balanca = QStringLiteral(R"(SELECT P.*, B.nome_modelo_balanca,
       coalesce(B.rotina, 'F') AS rotina,
       coalesce(I.id_parametro_balanca_item, 0) AS id_parametro_balanca_item
  FROM zeran_pcp.parametro_balanca P
  LEFT JOIN zeran_pcp.parametro_balanca_item I
         ON I.id_parametro_balanca = P.id_parametro_balanca
  LEFT JOIN zeran_pcp.balanca B ON B.id_balanca = I.id_balanca
 WHERE coalesce(I.padrao, 1) = 1
   AND P.codigo_empresa = :CODIGO_EMPRESA
   AND P.estacao = :ESTACAO
 ORDER BY I.id_parametro_balanca_item)");

// One row per order (inner), the two derived situations (middle), the situation filter (outer).
// Quantities: kilograms for orders counted in KG, otherwise one per weighing.
const QString Q_PesagemDesossa = QStringLiteral(R"(SELECT /*PRG #4814*/ Y.* FROM (
SELECT X.*,
       CASE WHEN X.d_situacao_tabela_pcp = 'Iniciada'
                 AND X.situacao_historico NOT IN ('A', 'E') THEN 'Programada'
            ELSE X.d_situacao_tabela_pcp END AS situacao_tabela_pcp,
       CASE WHEN X.d_situacao_tabela_pcp = 'Programada'
                 AND X.situacao_historico NOT IN ('A', 'E', 'S') THEN 'Programada'
            WHEN X.situacao_historico IN ('A', 'E') THEN 'Ativa'
            WHEN X.situacao_historico NOT IN ('A', 'E') THEN 'Desativada'
            ELSE X.d_situacao_tabela_pcp END AS situacao_op
  FROM (
SELECT sum(CASE WHEN coalesce(ORDP.codigo_unidade_medida, 'UN') = 'KG' THEN coalesce(PESD.peso, 0)
                WHEN PESD.id_pesagem_desossa IS NULL THEN 0
                ELSE 1 END) AS pesadas,
       :ID_LOCAL_PRODUCAO::bigint AS id_local_producao,
       CASE WHEN P.producao_por_local = 1 THEN
                (SELECT LP.id_local_producao || ' - ' || LP.descricao
                   FROM zeran_pcp.local_producao LP
                  WHERE LP.id_local_producao = :ID_LOCAL_PRODUCAO::bigint)
            ELSE PROC.descricao END AS descricao_local,
       ORDP.id_ordem_producao, ORDP.id_procedencia, ORDP.codigo_empresa, ORDP.data,
       ORDP.data_abate, ORDP.quantidade, ORDP.situacao, ORDP.placa, ORDP.codigo_unidade_medida,
       ORDP.observacao AS observacao_ordem_producao, ORDP.id_tabela_pcp,
       PROC.descricao AS descricao_procedencia,
       substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.id_tabela_pcp), 1, 30)
           AS d_situacao_tabela_pcp,
       substr(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.id_tabela_pcp), 1, 1)
           AS situacao_historico,
       T.id_familia, F.descricao AS desc_familia, T.descricao AS descricao_tabela_pcp,
       TP.operacao,
       (SELECT count(*) FROM zeran_pcp.item_tabela_pcp ITP
         WHERE ITP.id_tabela_pcp = TP.id_tabela_pcp AND ITP.id_ordem_venda IS NOT NULL)
           AS op_exportacao,
       PR.codigo_produto, PR.descricao AS descricao_produto,
       PL.numero_lote, PL.descricao AS descricao_lote, PL.id_parametro_lote,
       T.origem, NULL::text AS lote_abate, PR.forma_movimentacao, TP.lote_abate_etiqueta,
       concat(T.id_tabela_pcp, ' - ', T.descricao) AS desc_quebra,
       T.prioridade
  FROM zeran_pcp.ordem_producao ORDP
  JOIN zeran_pcp.procedencia PROC ON PROC.id_procedencia = ORDP.id_procedencia
  LEFT JOIN zeran_pcp.tabela_pcp T ON T.id_tabela_pcp = ORDP.id_tabela_pcp
  JOIN zeran_pcp.tabela_pcp TP ON TP.id_tabela_pcp = ORDP.id_tabela_pcp
  LEFT JOIN zeran_pcp.familia F ON F.id_familia = T.id_familia
  LEFT JOIN zeran_pcp.parametros P ON P.codigo_empresa = ORDP.codigo_empresa
  LEFT JOIN zeran_ven.produto PR ON PR.sequencial_produto = ORDP.sequencial_produto
  JOIN zeran_pcp.linha_producao L ON L.id_linha_producao = TP.id_linha_producao
  LEFT JOIN zeran_pcp.parametro_lote PL ON PL.id_parametro_lote = ORDP.id_parametro_lote
  LEFT JOIN zeran_pec.lote_abate LA ON LA.id_lote_abate = ORDP.id_lote_abate
  LEFT JOIN zeran_pec.pesagem_desossa PESD ON PESD.id_ordem_producao = ORDP.id_ordem_producao
 WHERE TP.id_linha_producao = :ID_LINHA_PRODUCAO
   AND T.data_programacao = :DATA_DESOSSA
   AND (L.tipo_processo NOT IN ('T', 'M')
        OR (L.tipo_processo = 'T' AND TP.operacao = 'R')
        OR (L.tipo_processo = 'M' AND TP.operacao IN ('R', 'C')))
   AND coalesce(PESD.id_local_producao, :ID_LOCAL_PRODUCAO::bigint) = :ID_LOCAL_PRODUCAO::bigint
   AND (:ID_PROCESSO::bigint = 0 OR coalesce(ORDP.id_processo, 0) = :ID_PROCESSO::bigint)
   AND coalesce(pkg_linha_producao.visualizaopturno(T.id_tabela_pcp, L.id_linha_producao, 'M'), 1) = 1
   AND (:CONTROLA_PRODUCAO_TERMINAL::integer = 0
        OR EXISTS (SELECT 1
                     FROM zeran_pcp.ordem_producao_terminal OPT
                     JOIN zeran_pcp.parametro_balanca PB
                       ON PB.id_parametro_balanca = OPT.id_parametro_balanca
                    WHERE OPT.id_ordem_producao = ORDP.id_ordem_producao
                      AND PB.estacao = :TERMINAL))
 GROUP BY ORDP.id_ordem_producao, PROC.id_procedencia, T.id_tabela_pcp, TP.id_tabela_pcp,
          F.id_familia, P.id_parametros, PR.sequencial_produto, L.id_linha_producao,
          PL.id_parametro_lote, LA.id_lote_abate
) X
) Y
 WHERE :FILTRA_SITUACAO::integer = 0
    OR Y.situacao_op IN (:PROGRAMADA, :ATIVA, :DESATIVADA)
 ORDER BY Y.prioridade, Y.id_tabela_pcp,
          CASE WHEN Y.codigo_produto ~ '^ *-{0,1}[0-9]+([.][0-9]+){0,1} *$'
               THEN Y.codigo_produto::numeric END,
          Y.codigo_produto)");

const QString Q_GravaLogEncerramento = QStringLiteral(R"(INSERT INTO zeran_pec.pesagem_desossa_log
       (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao,
        id_ordem_producao)
VALUES (:ID_PESAGEM_DESOSSA_LOG, :ID_PESAGEM_DESOSSA, :DATA, :USERNAME, :DESCRICAO, :LIBERACAO,
        :ID_ORDEM_PRODUCAO))");

const QString Q_Encerramento = QStringLiteral(R"(UPDATE zeran_pcp.ordem_producao
   SET situacao = :SITUACAO
 WHERE id_ordem_producao = :ID_ORDEM_PRODUCAO)");

const QString VerificaSituacaoOP =
    QStringLiteral(R"(SELECT CASE WHEN (TMP.d_situacao_tabela_pcp = 'Iniciada')
                 AND (NOT TMP.situacao_historico IN ('A', 'E')) THEN 'Programada'
            ELSE TMP.d_situacao_tabela_pcp END AS situacao_tabela_pcp
  FROM (SELECT substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:ID_TABELA_PCP), 1, 30)
                   AS d_situacao_tabela_pcp,
               substr(pkg_historico_horas_tabela_pcp.situacao_historico(:ID_TABELA_PCP), 1, 1)
                   AS situacao_historico) TMP)");

const QString DesativaEntradaProducao =
    QStringLiteral("SELECT /*PRG# 7994*/ pkg_historico_horas_tabela_pcp.ativa_desativa("
                   ":p_id_tabela_pcp, :p_motivo_parada, 'E')");

} // namespace sql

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
                it = m_groups.end() - 1;
            }
            it->linhas.append(i);
        }
    }
    endResetModel();
}

void OrdensModel::setColunaTituloGrupo(int column)
{
    m_groupTitleColumn = column;
    if (m_grouped && !m_groups.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void OrdensModel::limpar()
{
    carregar({}, m_grouped);
}

void OrdensModel::setUtilizaRendimento(bool on)
{
    m_utilizaRendimento = on;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Child rows of group g carry g + 1 as internal id; top-level rows carry 0.
int OrdensModel::rowIndex(const QModelIndex& index) const
{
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
    return r >= 0 ? &m_rows[r] : nullptr;
}

QModelIndex OrdensModel::primeiraOrdem() const
{
    if (m_rows.isEmpty())
        return {};
    return m_grouped ? index(0, 0, index(0, 0)) : index(0, 0);
}

double OrdensModel::soma(const char* field) const
{
    double total = 0;
    for (const QSqlRecord& r : m_rows)
        total += r.value(QLatin1String(field)).toDouble();
    return total;
}

QModelIndex OrdensModel::index(int row, int column, const QModelIndex& parent) const
{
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
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int OrdensModel::rowCount(const QModelIndex& parent) const
{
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
        if (column.band == 2 && qstrcmp(column.field, "codigo_unidade_medida") != 0)
            return formatFloat(QStringLiteral("##,###,##0"), value.toDouble());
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
    return QCoreApplication::translate("zeran", colunasOrdem()[section].caption);
}

} // namespace zeran
