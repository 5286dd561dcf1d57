/*
 * Records a weighed piece through the database function pkg_pesagem_desossa.principal_grava, works
 * out the movement date from the server clock, and writes entries to the weighing log.
 * PrincipalGrava binds every field of PesagemGravar by name, and an empty optional is bound as
 * null. DataMovimento reads the server's time and lets dataMovimento decide whether the movement
 * belongs to the previous day. GravaLog records the current message, or a release text built from
 * it, against the weighing selected in the grid. All three statements use Query::Reused.
 */
#include "production/estacao/registropesagem.h"

#include "forms/login.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"

namespace zeran {

namespace registro::sql {

// Every parameter carries an explicit cast, so each one has its type even when it is bound null,
// and the named-argument call matches principal_grava's parameter types.
const char* const Q_PrincipalGrava = R"(SELECT pkg_pesagem_desossa.principal_grava(
       p_numero => :NUMERO::integer,
       p_peso => :PESO::numeric,
       p_id_pesagem_desossa => :ID_PESAGEM_DESOSSA::bigint,
       p_id_ordem_producao => :ID_ORDEM_PRODUCAO::bigint,
       p_id_qualidade_carcaca => :ID_QUALIDADE_CARCACA::bigint,
       p_id_tipificacao_gado => :ID_TIPIFICACAO_GADO::bigint,
       p_id_especie_gado => :ID_ESPECIE_GADO::bigint,
       p_usuario => :USUARIO::text,
       p_sequencial_produto => :SEQUENCIAL_PRODUTO::bigint,
       p_id_parametro_lote => :ID_PARAMETRO_LOTE::bigint,
       p_data_movimento => :DATA_MOVIMENTO::timestamp,
       p_id_local_producao => :ID_LOCAL_PRODUCAO::bigint,
       p_forma_entrada => :FORMA_ENTRADA::text,
       p_id_lote_entrada => :ID_LOTE_ENTRADA::bigint,
       p_id_endereco_almoxarifado => :ID_ENDERECO_ALMOXARIFADO::bigint,
       p_id_registro_abate => :ID_REGISTRO_ABATE::bigint,
       p_etiqueta_rastreabilidade => :ETIQUETA_RASTREABILIDADE::text,
       p_banda => :BANDA::integer,
       p_tara_gancheira => :TARA_GANCHEIRA::numeric,
       p_tara_carretilha => :TARA_CARRETILHA::numeric,
       p_tara_gancheira_produto => :TARA_GANCHEIRA_PRODUTO::numeric,
       p_tara_carretilha_produto => :TARA_CARRETILHA_PRODUTO::numeric,
       p_nome_terminal => :NOME_TERMINAL::text,
       p_id_recipiente_industrial => :ID_RECIPIENTE_INDUSTRIAL::bigint,
       p_peso_recipiente => :PESO_RECIPIENTE::numeric,
       p_qtde_vara => :QTDE_VARA::numeric,
       p_tara_total_vara => :TARA_TOTAL_VARA::numeric,
       p_tara_balancim => :TARA_BALANCIM::numeric,
       p_produto_composto => :PRODUTO_COMPOSTO::integer,
       p_id_lote_entrada_composto => :ID_LOTE_ENTRADA_COMPOSTO::bigint,
       p_especie_movimento_composicao => :ESPECIE_MOVIMENTO_COMPOSICAO::text,
       p_peso_composicao => :PESO_COMPOSICAO::numeric,
       p_tipo_movimento_composicao => :TIPO_MOVIMENTO_COMPOSICAO::integer,
       p_numero_caixa_composicao => :NUMERO_CAIXA_COMPOSICAO::text,
       p_id_parametro_lote_composicao => :ID_PARAMETRO_LOTE_COMPOSICAO::bigint,
       p_quantidade_composicao => :QUANTIDADE_COMPOSICAO::numeric,
       p_id_linha_producao_composicao => :ID_LINHA_PRODUCAO_COMPOSICAO::bigint,
       p_codigo_almoxarifado_composicao => :CODIGO_ALMOXARIFADO_COMPOSICAO::integer,
       p_insere_quarteio => :INSERE_QUARTEIO::integer,
       p_id_quarteio => :ID_QUARTEIO::bigint,
       p_codigo_almoxarifado => :CODIGO_ALMOXARIFADO::integer,
       p_id_endereco_almoxarifado_abate => :ID_ENDERECO_ALMOXARIFADO_ABATE::bigint,
       p_tipo_peca => :TIPO_PECA::integer,
       p_id_carcaca_pesagem => :ID_CARCACA_PESAGEM::bigint,
       p_tara => :TARA::numeric,
       p_id_linha_producao => :ID_LINHA_PRODUCAO::bigint,
       p_id_tabela_pcp_tendal => :ID_TABELA_PCP_TENDAL::bigint,
       p_numero_caixa => :NUMERO_CAIXA::text,
       p_tipo_movimento => :TIPO_MOVIMENTO::integer,
       p_especie_movimento => :ESPECIE_MOVIMENTO::text,
       p_data_validade => :DATA_VALIDADE::date,
       p_tara_total => :TARA_TOTAL::numeric,
       p_tara_embalagem => :TARA_EMBALAGEM::numeric,
       p_tara_caixa => :TARA_CAIXA::numeric,
       p_codigo_sif => :CODIGO_SIF::text,
       p_atualiza_tara_gancheira => :ATUALIZA_TARA_GANCHEIRA::integer))";

// The key comes from the sequence, and liberacao is always written as 1.
const char* const Q_GravaLog = R"(INSERT INTO zeran_pec.pesagem_desossa_log
       (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao,
        id_ordem_producao)
VALUES (nextval('zeran_pec.sq_pesagem_desossa_log'), :ID_PESAGEM_DESOSSA, :DATA, :USERNAME,
        :DESCRICAO, 1, :ID_ORDEM_PRODUCAO))";

// The movement date uses the server's clock, not the station's.
const char* const Q_DataServidor = "SELECT zeran.sysdate() AS agora";

} // namespace registro::sql

namespace {

template <typename T> void vincular(Query& q, const char* nome, const std::optional<T>& valor)
{
    // An empty optional binds as a null QVariant, which the cast in Q_PrincipalGrava turns into a
    // typed null.
    q.bind(QString::fromLatin1(nome), valor ? QVariant::fromValue(*valor) : QVariant());
}

} // namespace

QDateTime dataMovimento(const QDateTime& servidor, bool controleRendimento,
                        const QString& hora_inicio_dia)
{
    // Both "HH:MI", zero-padded (the database checks hora_inicio_dia), so text order is time order.
    if (controleRendimento && !hora_inicio_dia.isEmpty() &&
        servidor.toString(QStringLiteral("HH:mm")) < hora_inicio_dia)
        return servidor.addDays(-1);
    return servidor;
}

qlonglong idPesagemGrade(const EstadoConsultas& consultas)
{
    const int linha = consultas.atualPrincipal;
    // An out-of-range row, such as -1 when nothing is selected or an empty grid, gives id 0.
    if (linha < 0 || linha >= consultas.Q_Principal.size())
        return 0;
    return consultas.Q_Principal[linha].value(QStringLiteral("id_pesagem_desossa")).toLongLong();
}

// Once per piece, all day: the statement is kept for the session (Query::Reused), and so are
// the clock's and the log's.
void RegistroPesagem::PrincipalGrava(const PesagemGravar& p)
{
    // Binding is by name, so the order of the vincular calls does not matter; each name must match
    // a placeholder in Q_PrincipalGrava.
    Query q(n.db(), QString::fromLatin1(registro::sql::Q_PrincipalGrava), Query::Reused);
    vincular(q, "NUMERO", p.NUMERO);
    vincular(q, "PESO", p.PESO);
    vincular(q, "ID_PESAGEM_DESOSSA", p.ID_PESAGEM_DESOSSA);
    vincular(q, "ID_ORDEM_PRODUCAO", p.ID_ORDEM_PRODUCAO);
    vincular(q, "ID_QUALIDADE_CARCACA", p.ID_QUALIDADE_CARCACA);
    vincular(q, "ID_TIPIFICACAO_GADO", p.ID_TIPIFICACAO_GADO);
    vincular(q, "ID_ESPECIE_GADO", p.ID_ESPECIE_GADO);
    vincular(q, "USUARIO", p.USUARIO);
    vincular(q, "SEQUENCIAL_PRODUTO", p.SEQUENCIAL_PRODUTO);
    vincular(q, "ID_PARAMETRO_LOTE", p.ID_PARAMETRO_LOTE);
    vincular(q, "DATA_MOVIMENTO", p.DATA_MOVIMENTO);
    vincular(q, "ID_LOCAL_PRODUCAO", p.ID_LOCAL_PRODUCAO);
    vincular(q, "FORMA_ENTRADA", p.FORMA_ENTRADA);
    vincular(q, "ID_LOTE_ENTRADA", p.ID_LOTE_ENTRADA);
    vincular(q, "ID_ENDERECO_ALMOXARIFADO", p.ID_ENDERECO_ALMOXARIFADO);
    vincular(q, "ID_REGISTRO_ABATE", p.ID_REGISTRO_ABATE);
    vincular(q, "ETIQUETA_RASTREABILIDADE", p.ETIQUETA_RASTREABILIDADE);
    vincular(q, "BANDA", p.BANDA);
    vincular(q, "TARA_GANCHEIRA", p.TARA_GANCHEIRA);
    vincular(q, "TARA_CARRETILHA", p.TARA_CARRETILHA);
    vincular(q, "TARA_GANCHEIRA_PRODUTO", p.TARA_GANCHEIRA_PRODUTO);
    vincular(q, "TARA_CARRETILHA_PRODUTO", p.TARA_CARRETILHA_PRODUTO);
    vincular(q, "NOME_TERMINAL", p.NOME_TERMINAL);
    vincular(q, "ID_RECIPIENTE_INDUSTRIAL", p.ID_RECIPIENTE_INDUSTRIAL);
    vincular(q, "PESO_RECIPIENTE", p.PESO_RECIPIENTE);
    vincular(q, "QTDE_VARA", p.QTDE_VARA);
    vincular(q, "TARA_TOTAL_VARA", p.TARA_TOTAL_VARA);
    vincular(q, "TARA_BALANCIM", p.TARA_BALANCIM);

    vincular(q, "PRODUTO_COMPOSTO", p.PRODUTO_COMPOSTO);
    vincular(q, "ID_LOTE_ENTRADA_COMPOSTO", p.ID_LOTE_ENTRADA_COMPOSTO);
    vincular(q, "ESPECIE_MOVIMENTO_COMPOSICAO", p.especie_movimento_composicao);
    vincular(q, "PESO_COMPOSICAO", p.peso_composicao);
    vincular(q, "TIPO_MOVIMENTO_COMPOSICAO", p.tipo_movimento_composicao);
    vincular(q, "NUMERO_CAIXA_COMPOSICAO", p.numero_caixa_composicao);
    vincular(q, "ID_PARAMETRO_LOTE_COMPOSICAO", p.id_parametro_lote_composicao);
    vincular(q, "QUANTIDADE_COMPOSICAO", p.quantidade_composicao);
    vincular(q, "ID_LINHA_PRODUCAO_COMPOSICAO", p.id_linha_producao_composicao);
    vincular(q, "CODIGO_ALMOXARIFADO_COMPOSICAO", p.codigo_almoxarifado_composicao);

    vincular(q, "INSERE_QUARTEIO", p.INSERE_QUARTEIO);
    vincular(q, "ID_QUARTEIO", p.id_quarteio);
    vincular(q, "CODIGO_ALMOXARIFADO", p.codigo_almoxarifado);
    vincular(q, "ID_ENDERECO_ALMOXARIFADO_ABATE", p.id_endereco_almoxarifado_abate);
    vincular(q, "TIPO_PECA", p.tipo_peca);
    vincular(q, "ID_CARCACA_PESAGEM", p.id_carcaca_pesagem);
    vincular(q, "TARA", p.tara);
    vincular(q, "ID_LINHA_PRODUCAO", p.id_linha_producao);
    vincular(q, "ID_TABELA_PCP_TENDAL", p.id_tabela_pcp_tendal);
    vincular(q, "NUMERO_CAIXA", p.numero_caixa);
    vincular(q, "TIPO_MOVIMENTO", p.tipo_movimento);
    vincular(q, "ESPECIE_MOVIMENTO", p.especie_movimento);
    vincular(q, "DATA_VALIDADE", p.data_validade);
    vincular(q, "TARA_TOTAL", p.tara_total);
    vincular(q, "TARA_EMBALAGEM", p.tara_embalagem);
    vincular(q, "TARA_CAIXA", p.tara_caixa);
    vincular(q, "CODIGO_SIF", p.codigo_sif);

    vincular(q, "ATUALIZA_TARA_GANCHEIRA", p.ATUALIZA_TARA_GANCHEIRA);
    // One call of the function writes the whole piece.
    q.exec();
}

QDateTime RegistroPesagem::DataMovimento(bool controleRendimento, const QString& hora_inicio_dia)
{
    // The statement is reused for the session.
    const QDateTime agora =
        Query(n.db(), QString::fromLatin1(registro::sql::Q_DataServidor), Query::Reused)
            .scalar()
            .toDateTime();
    return dataMovimento(agora, controleRendimento, hora_inicio_dia);
}

void RegistroPesagem::GravaLog(const QString& liberadoPor)
{
    // Without a releasing user, the log stores the message alone.
    const QString descricao = liberadoPor.isEmpty()
                                  ? n.estado.Mensagem
                                  : textoLogLiberacao(n.estado.Mensagem, liberadoPor);
    // The log's DATA is the station's clock, unlike the movement date, and the description is cut
    // to 250 characters.
    Query(n.db(), QString::fromLatin1(registro::sql::Q_GravaLog), Query::Reused)
        .bind(QStringLiteral("ID_PESAGEM_DESOSSA"), idPesagemGrade(n.estado.consultas))
        .bind(QStringLiteral("DATA"), QDateTime::currentDateTime())
        .bind(QStringLiteral("USERNAME"), UsuarioBanco())
        .bind(QStringLiteral("DESCRICAO"), descricao.left(250))
        .bind(QStringLiteral("ID_ORDEM_PRODUCAO"), n.estado.ordem.idOrdem())
        .exec();
}

} // namespace zeran
