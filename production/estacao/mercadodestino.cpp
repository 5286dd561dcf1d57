/*
 * Checks one carcass piece against the demands of the markets that the production order's sale
 * orders go to, and reports the first unmet demand as a numbered refusal. lerVerificaDestino reads
 * the single aggregated demand row. validarMercadoDestino first reopens that row, at most once per
 * confirmation, and re-reads the label's box. It then finds the carcass's slaughter record and
 * checks, in order: lot disqualification, allowed origins and Chile classification, slaughter
 * date, pH and maturation, disqualifying motives, and age chronology. Every failure goes through
 * recusar, which returns false. The box, the record, the carcass ids and the motive text stay in
 * the station's Estado for later steps.
 */
#include "production/estacao/mercadodestino.h"

#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "production/estacao/leituraetiqueta_sql.h"

#include <QCoreApplication>
#include <array>

namespace zeran {

namespace mercadodestino::sql {
// A demand holds when any market of the order's sale orders has it: lower bounds take the largest
// value, upper bounds the smallest. It aggregates, so there is always one row.
const char* const Q_VerificaDestino = R"(SELECT
       coalesce(max(D.data_abate), 0) AS data_abate,
       coalesce(max(D.ph), 0) AS ph,
       coalesce(max(D.tempo_maturacao), 0) AS tempo_maturacao,
       coalesce(max(D.classificado_abate), 0) AS classificado_abate,
       coalesce(max(D.imprime_etiqueta), 0) AS imprime_etiqueta,
       coalesce(max(O.data_abate), timestamp '1900-01-01') AS data_abate_op,
       max(D.layout_etiqueta) AS layout,
       coalesce(max(D.quantidade_tempo), 0) AS qtde_tempo_maturacao,
       coalesce(max(CASE D.modelo_rastreabilidade WHEN 'S' THEN 3 WHEN 'B' THEN 2
                                                  WHEN 'N' THEN 1 END), 0)
           AS modelo_rastreabilidade,
       coalesce(max(D.exigencia_cronologia), 0) AS exigencia_cronologia,
       coalesce(max(CASE WHEN coalesce(D.exigencia_cronologia, 0) <> 1 THEN 0
                         ELSE D.mes_minino_cronologia END), 0) AS mes_minino_cronologia,
       coalesce(min(CASE WHEN coalesce(D.exigencia_cronologia, 0) <> 1 THEN 99
                         ELSE D.mes_maximo_cronologia END), 0) AS mes_maximo_cronologia,
       coalesce(max(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph_maturado END), 0)
           AS minimo_ph_maturado,
       coalesce(min(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph_maturado END), 0)
           AS maximo_ph_maturado,
       coalesce(max(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph END), 0)
           AS minimo_ph,
       coalesce(min(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph END), 0)
           AS maximo_ph,
       coalesce(max(L.ativo), 0) AS ativo,
       count(1) AS ordem_exportacao
  FROM zeran_pcp.ordem_producao O
  JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
  JOIN zeran_ven.ordem_venda V ON V.id_ordem_venda = I.id_ordem_venda
  JOIN zeran_pec.destino_abate D ON D.id_destino_abate = V.id_destino_abate
  LEFT JOIN zeran_ven.layout_exp L ON L.id_layout_exp = D.layout_etiqueta
 WHERE O.id_ordem_producao = :id_ordem_producao)";

// The carcass's slaughter record: by its carcass weighing, then by the quartering row of the box
// read. The origin is the box's own, else its side's final one, else the slaughter lot's (and for
// a quartered box, else the market of the reception it came from). The first selection comes
// first, so the same carcass always gives the same row.
const char* const Q_RegistroAbate = R"(SELECT * FROM (
SELECT 1 AS selecao, r.id_registro_abate, r.id_carcaca_pesagem, r.id_lote_abate,
       r.id_endereco_almoxarifado, r.data_abate, r.id_especie, r.id_tipificacao, r.id_qualidade,
       r.resultado_classificacao, r.id_idade, r.classificacao_chile_a, r.classificacao_chile_b,
       r.sequencia_abate, r.numero_brinco, r.id_dia, r.a1, r.a2, r.a3, r.b1, r.b2, r.b3, r.cracha,
       r.codigo_empresa, r.imprimiu, r.segunda_via, r.usuario_segunda_via,
       l.numero_lote, l.sequencia,
       coalesce(le.procedencia,
                CASE WHEN :banda = 'B' THEN le.procedencia_final_b ELSE le.procedencia_final END,
                l.id_destino_abate) AS id_destino_procedencia,
       to_char(r.sequencia_abate, '0000') AS lote_etiqueta,
       CASE WHEN r.id_dia IS NULL THEN r.numero_brinco ELSE dd.numero_dia::text END AS dia,
       coalesce(i.meses_inicio, 0) AS idade_minima, coalesce(i.meses_fim, 0) AS idade_maxima
  FROM zeran_pec.registro_abate r
  LEFT JOIN zeran_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN zeran_pcp.lote_entrada le ON le.id_lote_entrada = :id_lote_entrada
  LEFT JOIN zeran_pec.dia dd ON dd.id_dia = r.id_dia
  LEFT JOIN zeran_pec.idade i ON i.id_idade = r.id_idade
 WHERE r.id_carcaca_pesagem = :id_carcaca_pesagem
UNION
SELECT 2, r.id_registro_abate, r.id_carcaca_pesagem, r.id_lote_abate,
       r.id_endereco_almoxarifado, r.data_abate, r.id_especie, r.id_tipificacao, r.id_qualidade,
       r.resultado_classificacao, r.id_idade, r.classificacao_chile_a, r.classificacao_chile_b,
       r.sequencia_abate, r.numero_brinco, r.id_dia, r.a1, r.a2, r.a3, r.b1, r.b2, r.b3, r.cracha,
       r.codigo_empresa, r.imprimiu, r.segunda_via, r.usuario_segunda_via,
       l.numero_lote, l.sequencia,
       coalesce(le.procedencia,
                CASE WHEN :banda = 'B' THEN le.procedencia_final_b ELSE le.procedencia_final END,
                l.id_destino_abate, rp.id_destino_abate),
       to_char(r.sequencia_abate, '0000'),
       CASE WHEN r.id_dia IS NULL THEN r.numero_brinco ELSE dd.numero_dia::text END,
       coalesce(i.meses_inicio, 0), coalesce(i.meses_fim, 0)
  FROM zeran_pec.registro_abate r
  JOIN zeran_pcp.quarteio q ON q.id_registro_abate = r.id_registro_abate
                           AND q.id_lote_entrada = :id_lote_entrada
  LEFT JOIN zeran_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN zeran_pcp.lote_entrada le ON le.id_lote_entrada = q.id_lote_entrada
  LEFT JOIN zeran_ven.item_recepcao_produto irp
         ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto
  LEFT JOIN zeran_pcp.recepcao_item_rastreado rit
         ON rit.id_item_recepcao_produto = irp.id_item_recepcao_produto
  LEFT JOIN zeran_ven.recepcao_produto rp ON rp.id_recepcao_produto = rit.id_recepcao_produto
  LEFT JOIN zeran_pec.dia dd ON dd.id_dia = r.id_dia
  LEFT JOIN zeran_pec.idade i ON i.id_idade = r.id_idade
) registros
 ORDER BY selecao, id_registro_abate, id_destino_procedencia)";

// Box numbers repeat over the years: the box actually read comes first, then live quartering
// rows before reversed ones, then the newest box.
const char* const CarcacaPorCaixa = R"(SELECT q.id_registro_abate, r.id_carcaca_pesagem
  FROM zeran_pcp.lote_entrada l
  JOIN zeran_pcp.quarteio q ON q.id_lote_entrada = l.id_lote_entrada
  JOIN zeran_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
 WHERE l.numero_caixa = :numero_caixa
 ORDER BY CASE WHEN l.id_lote_entrada = :id_lote_entrada THEN 0 ELSE 1 END,
          CASE WHEN q.data_estorno IS NULL THEN 0 ELSE 1 END,
          l.id_lote_entrada DESC, q.id_quarteio DESC
 LIMIT 1)";

// The origin's rows for the order's markets, and for the domestic markets when an item of the
// order has no sale order.
const char* const ProcedenciasPermitidas = R"(SELECT po.sigla AS sigla_procedencia,
       po.descricao AS descricao_procedencia, d.sigla AS sigla_destino,
       d.descricao AS descricao_destino, dp.permitir, dp.exige_classificacao_chile,
       dp.id_destino_procedencia, dp.id_destino_abate
  FROM zeran_pec.destino_abate_procedencia dp
  JOIN zeran_pec.destino_abate d ON d.id_destino_abate = dp.id_destino_abate
  JOIN zeran_pec.destino_abate po ON po.id_destino_abate = dp.id_destino_procedencia
 WHERE dp.id_destino_procedencia = :id_destino_procedencia
   AND (dp.id_destino_abate IN (SELECT V.id_destino_abate
                                  FROM zeran_pcp.ordem_producao O
                                  JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
                                  JOIN zeran_ven.ordem_venda V ON V.id_ordem_venda = I.id_ordem_venda
                                 WHERE O.id_ordem_producao = :id_ordem_producao)
        OR (d.mercado_interno = 1 AND d.tipo_destino = 'D'
            AND EXISTS (SELECT 1
                          FROM zeran_pcp.ordem_producao O
                          JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
                         WHERE O.id_ordem_producao = :id_ordem_producao
                           AND I.id_ordem_venda IS NULL)))
 ORDER BY dp.id_destino_abate)";

const char* const Q_ClassificacaoChile = R"(SELECT DISTINCT c.classificacao
  FROM zeran_pec.destino_abate_procedencia dp
 CROSS JOIN LATERAL string_to_table(dp.classificacoes_permitidas, ';') AS c(classificacao)
 WHERE dp.id_destino_procedencia = :ID_DESTINO_PROCEDENCIA
   AND dp.id_destino_abate = :ID_DESTINO_ABATE
   AND c.classificacao = :CLASSIFICACAO)";

// The carcass's chamber rows, the earliest chamber first; a carcass received from outside has a
// row of its reception instead, after any chamber row.
const char* const Q_VerificaPH = R"(SELECT H.data_fechamento_camara, H.data_abertura_camara,
       concat(C.numero_camara, ' - ', C.descricao) AS camara, R.data_abate,
       I.resultado_classificacao,
       trunc(zeran.horas(zeran.diferenca_data_hora(H.data_abertura_camara,
                                                   H.data_fechamento_camara))) AS horas,
       H.maturacao, I.valor_ph
  FROM zeran_pec.historico_abertura_camara H
  JOIN zeran_pec.historico_abertura_camara_item I
    ON I.id_historico_abertura_camara = H.id_historico_abertura_camara
  JOIN zeran_mat.camara C ON C.id_camara = H.id_camara
  JOIN zeran_pec.registro_abate R ON R.id_registro_abate = I.id_registro_abate
 WHERE I.id_registro_abate = :id_registro_abate
UNION
SELECT NULL::timestamp, NULL::timestamp, NULL::text, T.data_abate, R.resultado_classificacao,
       T.maturacao_sanitaria, CASE WHEN T.maturacao_sanitaria IS NULL THEN 0 ELSE 1 END,
       T.valor_ph
  FROM zeran_pec.registro_abate R
  JOIN zeran_pcp.quarteio Q ON Q.id_registro_abate = R.id_registro_abate
  JOIN zeran_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada
  JOIN zeran_pcp.recepcao_item_rastreado T ON T.id_item_recepcao_produto = L.id_item_recepcao_produto
 WHERE R.id_registro_abate = :id_registro_abate
 ORDER BY 1 NULLS LAST, 2 NULLS LAST, 3, 4, 5, 6, 7, 8)";

// The disqualifying motives of the order's markets (every domestic market too) that the carcass
// carries on this side or on both.
const char* const Q_VerificaDesclassificacao = R"(SELECT DM.motivo_desclassificacao,
       D.sigla AS sigla_mercado
  FROM zeran_pec.destino_abate_motivo DM
  JOIN zeran_pec.destino_abate D ON D.id_destino_abate = DM.id_destino_abate
 WHERE DM.desclassifica = 1
   AND (DM.id_destino_abate IN (SELECT V.id_destino_abate
                                  FROM zeran_pcp.ordem_producao O
                                  JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
                                  JOIN zeran_ven.ordem_venda V ON V.id_ordem_venda = I.id_ordem_venda
                                 WHERE O.id_ordem_producao = :id_ordem_producao)
        OR (D.mercado_interno = 1 AND D.tipo_destino = 'D'))
   AND EXISTS (SELECT 1
                 FROM zeran_pec.historico_anomalia HA
                WHERE HA.id_registro_abate = :id_registro_abate
                  AND (HA.banda = 'AB' OR HA.banda = :banda)
                  AND HA.motivo_desclassificacao = DM.motivo_desclassificacao)
 ORDER BY DM.id_destino_abate, DM.motivo_desclassificacao)";

const char* const DesclassificaLote = R"(SELECT zeran_pec.desclassifica_destino_abate(
           :ID_LOTE_ABATE, :ID_ORDEM_PRODUCAO) AS desclassifica_lote)";

const char* const DataAbateMercadoInterno = R"(SELECT data_abate
  FROM zeran_pec.destino_abate
 WHERE mercado_interno = 1
   AND tipo_destino = 'D'
 ORDER BY id_destino_abate
 LIMIT 1)";
} // namespace mercadodestino::sql

QSqlRecord lerVerificaDestino(const QSqlDatabase& db, qlonglong idOrdemProducao)
{
    Query q(db, QString::fromUtf8(mercadodestino::sql::Q_VerificaDestino), Query::Reused);
    q.bind(QStringLiteral("id_ordem_producao"), idOrdemProducao);
    q.exec();
    // The statement aggregates, so a row normally comes back. An empty record is returned only
    // when none does.
    return q.next() ? q.record() : QSqlRecord();
}

namespace mercadodestino {

namespace {

// clang-format off
constexpr std::array<Recusa, 15> kRecusas{{
    {1, 16, Som::antes, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "A etiqueta lida não foi gerada pela pesagem de Quarteio!\rNão é possível obter dados "
        "necessários para validação de exigências do destino informado nos Itens da Ordem de "
        "Venda desta O.P. !\rEsta etiqueta não pode ser lida nesta O.P.!")},
    {2, 18, Som::nenhum, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Operação não permitida!\rEsta carcaça pertence a um lote desclassificado para o Mercado "
        "de Destino %1!")},
    {3, 18, Som::nenhum, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta "
        "Ordem de Produção.\rAcesse o cadastro de \"Destino Abate\" e informe as procedências "
        "permitidas!!!")},
    {4, 18, Som::nenhum, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "O Mercado Destino \"%1\" - %2 da O.V. não permite carcaças habilitada para \"%3\" - %4")},
    {5, 18, Som::nenhum, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "O Mercado Destino \"%1\" da O.V. não permite a Classificação Chile \"%2\"")},
    {6, 20, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção "
        "na Aba \"Lote Matéria-Prima\".")},
    {7, 20, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). \rE o "
        "destino informado na Ordem de Venda exige que essas datas sejam iguais.!")},
    {8, 22, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "PH não informado para esta Carcaça!\rData Abate: %1\rSequência: %2")},
    {9, 22, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Esta carcaça não está classificada por PH!\rPH Carcaça = %1\rPH Mercado Destino = %2 a "
        "%3")},
    {10, 20, Som::antes, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. \rE o "
        "destino informado na Ordem de Venda exige que o PH seja verificado.!!")},
    {11, 20, Som::antes, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não Exportável "
        "na Digitação de PH. \rE o destino informado na Ordem de Venda exige que o PH seja "
        "verificado.!!")},
    {12, 22, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de "
        "PH!!")},
    {13, 20, Som::depois, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "A quantidade de tempo de maturação - %1 hora(s) -  é maior que o intervalo entre o "
        "fechamento e a abertura da câmara (%2) - %3 hora(s) -. \rE o destino informado na Ordem "
        "de Venda exige que seja maior ou igual.!!")},
    {14, 18, Som::nenhum, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino %1\r"
        "Motivo(s) :%2")},
    {15, 18, Som::antes, QT_TRANSLATE_NOOP("zeran::MercadoDestino",
        "Esta carcaça possui uma cronologia(%1 - %2) não válida para o Destino da Ordem de Venda "
        "que prevê Cronologia de \"%3 à %4\". \rO destino informado na Ordem de Venda exige que "
        "a Cronologia seja válida!!")},
}};
// clang-format on

// %1…%9 replaced in one pass, so a value holding "%2" stays as it is.
QString preencher(const QString& modelo, const QStringList& valores)
{
    // Placeholders are replaced in a single left-to-right pass. Example: "%1 de %2" with {"50%2",
    // "X"} gives "50%2 de X", because inserted text is never scanned again. A placeholder past the
    // list, such as %3 with two values, is copied literally. Only one digit is read, so "%10" is
    // %1 followed by "0".
    QString saida;
    saida.reserve(modelo.size());
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        // A '%' at the end, or one followed by a non-digit or by '0', falls through and is copied
        // as it is.
        if (c == u'%' && i + 1 < modelo.size() && modelo[i + 1] >= u'1' && modelo[i + 1] <= u'9') {
            // Zero-based: "%1" selects valores[0].
            const int k = modelo[i + 1].unicode() - u'1';
            if (k < valores.size()) {
                saida += valores[k];
                // Skips the digit as well, since the '%' was consumed by this iteration.
                ++i;
                continue;
            }
        }
        saida += c;
    }
    return saida;
}

} // namespace

std::span<const Recusa> recusas()
{
    // A view over the whole static table of 15 refusals. It refers to static storage, so it
    // outlives any caller.
    return kRecusas;
}

const Recusa& recusa(int numero)
{
    // numero is 1-based and matches each entry's own first field. Refusal 7 is kRecusas[6], whose
    // first field is also 7. The assert checks the range only in debug builds.
    Q_ASSERT(numero >= 1 && numero <= int(kRecusas.size()));
    return kRecusas[std::size_t(numero - 1)];
}

QString textoRecusa(int numero, const QStringList& valores)
{
    // The text is translated first under the context its QT_TRANSLATE_NOOP mark carries, and only
    // then filled in. A translation may therefore move %1…%9 around.
    return preencher(QCoreApplication::translate("zeran::MercadoDestino", recusa(numero).texto),
                     valores);
}

} // namespace mercadodestino

namespace {

QVariant valor(const QSqlRecord& r, const char* coluna)
{
    // indexOf is checked first, so a missing column, or an empty record, reads as a null QVariant
    // without calling value() with an invalid index.
    const int i = r.indexOf(QString::fromLatin1(coluna));
    return i < 0 ? QVariant() : r.value(i);
}

// Null (or a missing column) reads as 0, as the ERP's numeric field reads did.
double numero(const QSqlRecord& r, const char* coluna)
{
    const QVariant v = valor(r, coluna);
    // Example: a null ph, or a record lacking the column, gives 0. The string "1" gives 1.
    return v.isNull() ? 0 : v.toDouble();
}

bool exige(const QSqlRecord& destino, const char* coluna)
{
    // A demand holds only at exactly 1. Null, 0 or any other number means it is not demanded.
    return numero(destino, coluna) == 1;
}

// Numbers in the refusals: the library's general format.
QString texto(double v)
{
    return formatFloat(QString(), v);
}

// dd/mm/yyyy; an empty date is day 0 of the ERP's calendar.
QString data(const QVariant& v)
{
    const QDate d = v.isNull() ? QDate(1899, 12, 30) : v.toDateTime().date();
    return dateToStr(d);
}

QList<QSqlRecord> linhas(Query& q)
{
    // Collects every remaining row in order. The query is left past its last row.
    QList<QSqlRecord> r;
    while (q.next())
        r << q.record();
    return r;
}

} // namespace

// The refusal's entry decides its sound timing and font size, and its number selects the text.
bool MercadoDestino::recusar(int numero, const QStringList& valores)
{
    using mercadodestino::Som;
    const mercadodestino::Recusa& r = mercadodestino::recusa(numero);
    Estado& e = n.estado;
    // Before anything is shown, erroUSB is raised when CheckBox2 is ticked, the entry mode is one
    // of the reader modes, and the peripheral's reader type is "L".
    if (e.tela.CheckBox2.marcado && modoLeitor(e.formaEntrada()) &&
        e.balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"))
        e.leitura.erroUSB = true;
    // Som::antes plays the sound before the text is passed on, Som::depois after it, and
    // Som::nenhum plays none.
    if (r.som == Som::antes)
        n.avisos.TocarSom(1);
    n.avisos.recusar(mercadodestino::textoRecusa(numero, valores), r.fonte);
    if (r.som == Som::depois)
        n.avisos.TocarSom(1);
    // Always false, so that each check can end with return recusar(...).
    return false;
}

void MercadoDestino::reabrirLoteEntrada()
{
    EstadoLeitura& l = n.estado.leitura;
    // Cleared first, so that an empty box number, or one with no stock row, leaves the all-empty
    // CaixaLida (temLinha() false) rather than the previous box's values.
    l.Q_LoteEntrada = {};
    if (l.numeroCaixaLida.isEmpty())
        return;
    // Bound to the station's company and the box number read. The statement orders the newest box
    // first, and only that first row is kept.
    Query q(n.db(), QString::fromUtf8(leituraetiqueta::sql::Q_LoteEntrada), Query::Reused);
    q.bind(QStringLiteral("codigo_empresa"), n.codigoEmpresa());
    q.bind(QStringLiteral("numero_caixa"), l.numeroCaixaLida);
    q.exec();
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    CaixaLida& c = l.Q_LoteEntrada;
    // The fields the market checks read are copied out. The whole row is kept in linha for the
    // rest.
    c.id_lote_entrada = valor(r, "id_lote_entrada").toLongLong();
    c.numero_caixa = valor(r, "numero_caixa").toString();
    c.id_item_tabela_pcp = valor(r, "id_item_tabela_pcp").toLongLong();
    c.id_item_recepcao_produto = valor(r, "id_item_recepcao_produto").toLongLong();
    c.id_quarteio = valor(r, "id_quarteio");
    c.data_abate = valor(r, "data_abate").toDateTime();
    c.linha = r;
}

void MercadoDestino::consultarDesclassificacaoLote(qlonglong idLoteAbate, qlonglong idOrdemProducao,
                                                   QString& resultado)
{
    Query q(n.db(), QString::fromUtf8(mercadodestino::sql::DesclassificaLote), Query::Reused);
    q.bind(QStringLiteral("ID_LOTE_ABATE"), idLoteAbate);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    // A null result becomes an empty string, which validarMercadoDestino reads as the lot not
    // being disqualified. Any other text is the market named in refusal 2.
    const QVariant v = q.scalar();
    resultado = v.isNull() ? QString() : v.toString();
}

const QSqlRecord& MercadoDestino::reabrirVerificaDestino()
{
    // Trace: outside a confirmation, every call reads the row and leaves the flag false. In a
    // confirmation, the first call reads and sets the flag, and later calls return the stored row.
    // The first call after the confirmation reads again and clears the flag.
    EstadoOrdem& o = n.estado.ordem;
    const bool confirmando = n.estado.modo.confirmando;
    if (!(confirmando && m_destinoDaConfirmacao)) {
        o.Q_VerificaDestino = lerVerificaDestino(n.db(), o.idOrdem());
        m_destinoDaConfirmacao = confirmando;
    }
    // A reference into EstadoOrdem, so it is valid only until the row is next replaced.
    return o.Q_VerificaDestino;
}

bool MercadoDestino::exigeDataAbateDestino()
{
    EstadoOrdem& o = n.estado.ordem;
    reabrirVerificaDestino();
    // With the data_abate_mercado_destino parameter anything but 1, the answer is true without
    // looking at any market.
    if (numero(o.Q_Parametros, "data_abate_mercado_destino") != 1)
        return true;
    // ordem_exportacao counts the joined demand rows. Nonzero means some sale order of the order
    // has a market, and the aggregated data_abate flag decides.
    if (numero(o.Q_VerificaDestino, "ordem_exportacao") != 0)
        return exige(o.Q_VerificaDestino, "data_abate");
    // Otherwise the domestic market with the lowest id decides. When there is no such market, the
    // answer is true.
    Query q(n.db(), QString::fromUtf8(mercadodestino::sql::DataAbateMercadoInterno), Query::Reused);
    q.exec();
    if (!q.next())
        return true;
    return exige(q.record(), "data_abate");
}

// Runs for every carcass piece: each of its statements is kept for the session (Query::Reused),
// so the server plans it once rather than at every check.
bool MercadoDestino::validarMercadoDestino(const QString& lado)
{
    namespace sql = mercadodestino::sql;
    Estado& e = n.estado;
    EstadoLeitura& l = e.leitura;

    // The side "1" becomes "A" and "2" becomes "B". Any other value, for example "A" itself, is
    // bound unchanged.
    const QString banda = lado == QLatin1String("1")   ? QStringLiteral("A")
                          : lado == QLatin1String("2") ? QStringLiteral("B")
                                                       : lado;
    const qlonglong idOrdem = e.ordem.idOrdem();
    // A copy, so that later calls in the same confirmation cannot change what this check reads.
    const QSqlRecord destino = reabrirVerificaDestino();

    // The box is re-read from its number except in reader-only mode outside a hook reading, where
    // Q_LoteEntrada stays as the label reading left it.
    if (!(e.formaEntrada() == feLeitor && !l.lendo_gancheira))
        reabrirLoteEntrada();

    // An "R" operation in lista, or the product's movement form "S", passes before any demand is
    // checked.
    if (n.lista("operacao").toString() == QLatin1String("R") ||
        e.produto.vFormaMovimentacao == QLatin1String("S"))
        return true;

    // A box of an order or a reception is checked only when it holds a carcass piece.
    const CaixaLida& caixa = l.Q_LoteEntrada;
    // Example: a box of an order item, numbered "1234", with id_quarteio null passes here. An "R…"
    // box, or one with a quartering row, goes on. An empty CaixaLida has both ids 0, so it also
    // goes on.
    if ((caixa.id_item_tabela_pcp != 0 || caixa.id_item_recepcao_produto != 0) &&
        !caixa.numero_caixa.startsWith(u'R') && caixa.id_quarteio.isNull())
        return true;

    // The carcass is required only when one of these four demands holds. Otherwise
    // id_registro_abate may stay 0, and the lookups below run with it.
    if (exige(destino, "data_abate") || exige(destino, "ph") || exige(destino, "tempo_maturacao") ||
        exige(destino, "exigencia_cronologia")) {
        // No carcass came with the label, so CarcacaPorCaixa takes it from the box's quartering
        // row, and both carcass ids are set together.
        if (l.id_registro_abate == 0) {
            Query q(n.db(), QString::fromUtf8(sql::CarcacaPorCaixa), Query::Reused);
            q.bind(QStringLiteral("numero_caixa"), caixa.numero_caixa);
            q.bind(QStringLiteral("id_lote_entrada"), caixa.id_lote_entrada);
            q.exec();
            if (q.next()) {
                l.id_registro_abate = q.value(0).toLongLong();
                l.id_carcaca_pesagem = q.value(1).toLongLong();
            }
        }
        // Still 0 after the lookup, so the box cannot be traced to a carcass, and refusal 1
        // follows.
        if (l.id_registro_abate == 0)
            return recusar(1);
    }

    {
        // This lookup runs whether or not a demand needs it. With no box row, id_lote_entrada is
        // bound as a typed null. The second selection then finds nothing, and the first
        // selection's origin falls back to the slaughter lot's market.
        Query q(n.db(), QString::fromUtf8(sql::Q_RegistroAbate), Query::Reused);
        q.bind(QStringLiteral("id_carcaca_pesagem"), l.id_carcaca_pesagem);
        q.bind(QStringLiteral("id_lote_entrada"), caixa.temLinha()
                                                      ? QVariant(caixa.id_lote_entrada)
                                                      : QVariant(QMetaType(QMetaType::LongLong)));
        q.bind(QStringLiteral("banda"), banda);
        q.exec();
        // Set even when no row is found, as an empty record, so later code can tell that a lookup
        // was made from the case where it never was.
        l.Q_RegistroAbate = q.next() ? q.record() : QSqlRecord();
    }
    // Always engaged here, since the optional was assigned just above.
    const QSqlRecord registro = *l.Q_RegistroAbate;
    const bool temRegistro = !registro.isEmpty();

    QString desclassificado;
    // With no record, id_lote_abate reads 0, and the function is still asked about lot 0.
    consultarDesclassificacaoLote(qlonglong(numero(registro, "id_lote_abate")), idOrdem,
                                  desclassificado);
    if (!desclassificado.isEmpty())
        return recusar(2, {desclassificado});

    // The origin checks need the record's id_destino_procedencia, so they are skipped without one.
    if (temRegistro) {
        Query q(n.db(), QString::fromUtf8(sql::ProcedenciasPermitidas), Query::Reused);
        q.bind(QStringLiteral("id_destino_procedencia"), valor(registro, "id_destino_procedencia"));
        q.bind(QStringLiteral("id_ordem_producao"), idOrdem);
        q.exec();
        const QList<QSqlRecord> origens = linhas(q);
        // No allowed-origin rows for the order's markets refuses only when habilitadoUE is set.
        // During a hook reading, erroEtqGancheira is also raised so that the hook's flow can see
        // it.
        if (origens.isEmpty() && e.ordem.habilitadoUE) {
            if (l.lendo_gancheira)
                l.erroEtqGancheira = true;
            return recusar(3);
        }
        for (const QSqlRecord& o : origens) {
            // The rows come in market id order, and the first row that fails is the one reported.
            if (numero(o, "permitir") == 0 && e.ordem.habilitadoUE)
                return recusar(4, {valor(o, "sigla_destino").toString(),
                                   valor(o, "descricao_destino").toString(),
                                   valor(o, "sigla_procedencia").toString(),
                                   valor(o, "descricao_procedencia").toString()});
            // Side "A" reads classificacao_chile_a, and every other side reads the _b column. The
            // statement splits classificacoes_permitidas on ';' and looks for an exact match, so
            // "A1" does not match "A".
            if (numero(o, "exige_classificacao_chile") == 1) {
                const QString classificacao =
                    valor(registro, banda == QLatin1String("A") ? "classificacao_chile_a"
                                                                : "classificacao_chile_b")
                        .toString();
                Query c(n.db(), QString::fromUtf8(sql::Q_ClassificacaoChile), Query::Reused);
                c.bind(QStringLiteral("ID_DESTINO_PROCEDENCIA"),
                       valor(o, "id_destino_procedencia"));
                c.bind(QStringLiteral("ID_DESTINO_ABATE"), valor(o, "id_destino_abate"));
                c.bind(QStringLiteral("CLASSIFICACAO"), classificacao);
                c.exec();
                if (!c.next())
                    return recusar(5, {valor(o, "descricao_destino").toString(), classificacao});
            }
        }
    }

    if (exige(destino, "data_abate")) {
        const QVariant dataLista = n.lista("data_abate");
        // The demand needs the order's slaughter date in lista. With none, refusal 6 follows.
        if (dataLista.isNull())
            return recusar(6);
        const QVariant dataCarcaca = valor(registro, "data_abate");
        // Compared as date-times, so both values must match to the time. A missing record refuses
        // with its date shown as day 0.
        if (!temRegistro || dataCarcaca.toDateTime() != dataLista.toDateTime())
            return recusar(7, {data(dataLista), data(dataCarcaca)});
    }

    const bool ph = exige(destino, "ph");
    const bool maturacao = exige(destino, "tempo_maturacao");
    if (ph || maturacao) {
        Query q(n.db(), QString::fromUtf8(sql::Q_VerificaPH), Query::Reused);
        q.bind(QStringLiteral("id_registro_abate"), l.id_registro_abate);
        q.exec();
        const QList<QSqlRecord> camaras = linhas(q);
        // No chamber row and no reception row means the carcass has no pH reading. The sequence is
        // left empty when it is null.
        if (camaras.isEmpty()) {
            const QVariant sequencia = valor(registro, "sequencia_abate");
            return recusar(8, {displayText(valor(registro, "data_abate")),
                               sequencia.isNull() ? QString() : texto(sequencia.toDouble())});
        }
        // By the statement's order, this is the row with the earliest chamber closing. A reception
        // row, whose chamber columns are null, comes last.
        const QSqlRecord& primeira = camaras.first();
        // The bounds come from the first row's matured flag, and every row's pH must lie within
        // them. Example: markets with limits 5.8 and 6.0 aggregate to a maximum of 5.8, so a row
        // at 5.9 gives refusal 9. A null pH reads 0, which is below any positive minimum.
        if (ph && e.ordem.habilitadoUE) {
            const bool maturada = numero(primeira, "maturacao") == 1;
            const double minimo = numero(destino, maturada ? "minimo_ph_maturado" : "minimo_ph");
            const double maximo = numero(destino, maturada ? "maximo_ph_maturado" : "maximo_ph");
            for (const QSqlRecord& c : camaras) {
                const double valorPh = numero(c, "valor_ph");
                if (valorPh < minimo || valorPh > maximo)
                    return recusar(9, {texto(valorPh), texto(minimo), texto(maximo)});
            }
        } else if (ph) {
            // The aggregated model is 3, 2 or 1 for S, B or N, and 0 when none is set. From 2 up
            // the first row must be "EX". At 1 only "NE" is refused, and at 0 nothing is checked.
            const double modelo = numero(destino, "modelo_rastreabilidade");
            const QString resultado = valor(primeira, "resultado_classificacao").toString();
            if (modelo >= 2 && resultado != QLatin1String("EX"))
                return recusar(10);
            if (modelo == 1 && resultado == QLatin1String("NE"))
                return recusar(11);
        }
        if (maturacao) {
            // Only the first row's maturation and hours count. Example: 48 hours required and 36
            // between closing and opening gives refusal 13 with "48", the chamber and "36".
            if (numero(primeira, "maturacao") == 0)
                return recusar(12);
            const double exigidas = numero(destino, "qtde_tempo_maturacao");
            const double horas = numero(primeira, "horas");
            if (horas < exigidas)
                return recusar(
                    13, {texto(exigidas), valor(primeira, "camara").toString(), texto(horas)});
        }
    }

    // The motive lookup also runs when no market demands classification but habilitadoUE is set.
    if (exige(destino, "classificado_abate") || e.ordem.habilitadoUE) {
        Query q(n.db(), QString::fromUtf8(sql::Q_VerificaDesclassificacao), Query::Reused);
        q.bind(QStringLiteral("id_ordem_producao"), idOrdem);
        q.bind(QStringLiteral("id_registro_abate"), l.id_registro_abate);
        q.bind(QStringLiteral("banda"), banda);
        q.exec();
        const QList<QSqlRecord> motivos = linhas(q);
        if (!motivos.isEmpty()) {
            // The text is rebuilt for each refusal. The market shown is the last row's, which by
            // the statement's order has the highest market id.
            l.v_mensagens_motivos.clear();
            for (const QSqlRecord& m : motivos) {
                if (l.v_mensagens_motivos.size() >= 2)
                    l.v_mensagens_motivos += QStringLiteral(" , ");
                l.v_mensagens_motivos += valor(m, "motivo_desclassificacao").toString();
            }
            return recusar(
                14, {valor(motivos.last(), "sigla_mercado").toString(), l.v_mensagens_motivos});
        }
    }

    if (exige(destino, "exigencia_cronologia")) {
        // The age class of the carcass being checked, not whatever a label read left behind.
        if (temRegistro) {
            // Example: an age class of 24 to 36 months against a market window of 0 to 30 gives 30
            // < 36, so refusal 15 follows. Without a record, the bounds an earlier reading left
            // are compared.
            l.minimoMesesCronologia = numero(registro, "idade_minima");
            l.maximoMesesCronologia = numero(registro, "idade_maxima");
        }
        // An order with no chronology market aggregates to 0 and 99, but this branch runs only
        // when some market demands chronology.
        const double minimo = numero(destino, "mes_minino_cronologia");
        const double maximo = numero(destino, "mes_maximo_cronologia");
        if (minimo > l.minimoMesesCronologia || maximo < l.maximoMesesCronologia)
            return recusar(15, {texto(l.minimoMesesCronologia), texto(l.maximoMesesCronologia),
                                texto(minimo), texto(maximo)});
    }
    // Every demand that applies was met.
    return true;
}

} // namespace zeran
