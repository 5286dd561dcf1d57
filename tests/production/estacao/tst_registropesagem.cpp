// Recording a weighed piece through RegistroPesagem as the writers call it, the log of refused and
// released weights, DATA_MOVIMENTO and the number of a new box, on the demo plant: order 1 on
// line 1, boxes 1 to 3, slaughter records 1000000000001 and 1000000000002.

#include "forms/login.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/numerocaixa.h"
#include "production/estacao/registropesagem.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QSqlField>

using namespace zeran;
using zeran::test::EstacaoFixture;

namespace {

// Builds a one-column QSqlRecord: the field is named after coluna and typed by the value's own
// metatype, so reading it back gives that type. gravaLog fills the fixture's order and grid lists
// with such one-column rows.
QSqlRecord linhaCom(const char* coluna, const QVariant& valor)
{
    QSqlRecord r;
    // The field must be appended before setValue(0, …), because setValue by index writes into an
    // existing field and a fresh record has none.
    r.append(QSqlField(QString::fromLatin1(coluna), valor.metaType()));
    r.setValue(0, valor);
    return r;
}

// A plain scale weighing of product 2 on order 1.
PesagemGravar pesagem(qlonglong id)
{
    PesagemGravar p;
    p.NUMERO = 900;
    p.PESO = 9.5;
    // Each caller passes its own id, so the rows and stock movements it checks belong to that
    // weighing alone.
    p.ID_PESAGEM_DESOSSA = id;
    p.ID_ORDEM_PRODUCAO = 1;
    p.SEQUENCIAL_PRODUTO = 2;
    p.USUARIO = QStringLiteral("OPERADOR");
    p.DATA_MOVIMENTO = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    p.NOME_TERMINAL = QStringLiteral("ESTACAO01");
    return p;
}

} // namespace

// Qt Test class. Every slot, and every data row, runs on a fresh EstacaoFixture built in init and
// dropped in cleanup, with a RegistroPesagem built from the fixture's nucleo. Results are read
// back through the fixture's queries.
class TestRegistroPesagem : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    // Built from f->nucleo in init, so it must not outlive f.
    std::optional<RegistroPesagem> registroPesagem;

    // Reads one column of one row as text. to_jsonb(t) turns the row into JSON and ->> picks the
    // field by the bound name, so any column can be read without writing its name into the SQL.
    // Table and key column are spliced in with arg, so only the test's own literals go there. A
    // missing row or a NULL column reads as an empty string. Numerics come back in their stored
    // form and timestamps in ISO form with a T, which is why the expected values below look as
    // they do.
    QString coluna(const QString& tabela, const QString& chave, qlonglong id, const QString& nome)
    {
        return f
            ->scalar(QStringLiteral("SELECT to_jsonb(t) ->> :coluna FROM %1 t WHERE %2 = :id")
                         .arg(tabela, chave),
                     {{QStringLiteral("coluna"), nome}, {QStringLiteral("id"), id}})
            .toString();
    }

    // The session's replication switches: both must be off between weighings.
    void verificarChavesDesligadas()
    {
        // Read on the nucleo's connection, the one PrincipalGrava used, because these are settings
        // of that session.
        const QSqlDatabase db = f->nucleo.db();
        // Replication mode must read 0 after the call.
        QCOMPARE(Query(db, QStringLiteral("SELECT pkg_rpl.replication_mode()")).scalar().toInt(),
                 0);
        // The named session flag must read 0, meaning the call cleared it again.
        QCOMPARE(Query(db, QStringLiteral("SELECT zeran_pcp.flag_sessao("
                                          "'pkg_lote_entrada.v_setando_expedido_cancelado')"))
                     .scalar()
                     .toInt(),
                 0);
    }

    // A further weighing on the same session posts its entry and exit.
    void verificarEstoqueAtivo(qlonglong id)
    {
        // Records a plain weighing with the given id and expects exactly two
        // conta_corrente_produto rows for it. Run after the call under test, it shows that the
        // same session still posts both the entry and the exit.
        registroPesagem->PrincipalGrava(pesagem(id));
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM zeran_ven.conta_corrente_produto "
                                          "WHERE id_pesagem_desossa = :id"),
                           {{QStringLiteral("id"), id}})
                     .toInt(),
                 2);
    }

private slots:
    // When the fixture is not ok, init returns without building registroPesagem. Each test's first
    // QVERIFY(f->ok()) then fails before registroPesagem is used; dataMovimento, which needs no
    // database, skips that check.
    void init()
    {
        f.emplace();
        if (!f->ok())
            return;
        registroPesagem.emplace(f->nucleo);
    }
    void cleanup()
    {
        // Reset before the fixture it was built from, the reverse of init's order.
        registroPesagem.reset();
        f.reset();
    }

    // One row with every parameter set to its own value, read back column by column: an argument
    // bound to the wrong name, or passed on to the wrong column, shows here.
    void todosOsParametrosChegamAsColunas()
    {
        QVERIFY(f->ok());
        // Gives company 1 a ten-digit mask with the plant printed, matching the FormatoNumeroCaixa
        // passed to novoNumeroCaixa below, so the database parameters and the client format agree.
        f->exec(
            QStringLiteral("UPDATE zeran_pcp.parametro_numero_etiqueta SET formato_numero_caixa "
                           "= '0000000000', imprime_empresa = 1 WHERE codigo_empresa = 1"));
        const QString numero =
            novoNumeroCaixa(f->nucleo.db(), {QStringLiteral("0000000000"), true, 7});
        // Ten mask digits plus plant 7 in three digits make 13 characters ending in "007".
        // numeroCaixa shows the same layout for plant 1 as "…001".
        QVERIFY2(numero.size() == 13 && numero.endsWith(QLatin1String("007")), qPrintable(numero));

        // 810001, 810002 and 810003 are fresh ids for the weighing, its new box and the quarter,
        // and each is read back below. The other ids refer to demo rows such as order 1 and
        // slaughter record 1000000000002.
        PesagemGravar p;
        p.NUMERO = 901;
        p.PESO = 12.345;
        p.ID_PESAGEM_DESOSSA = 810001;
        p.ID_ORDEM_PRODUCAO = 1;
        p.ID_QUALIDADE_CARCACA = 11;
        p.ID_TIPIFICACAO_GADO = 12;
        p.ID_ESPECIE_GADO = 13;
        p.USUARIO = QStringLiteral("USR");
        p.SEQUENCIAL_PRODUTO = 2;
        p.ID_PARAMETRO_LOTE = 1;
        p.DATA_MOVIMENTO = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
        p.ID_LOCAL_PRODUCAO = 1;
        p.FORMA_ENTRADA = QStringLiteral("M");
        p.ID_LOTE_ENTRADA = 810002;
        p.ID_ENDERECO_ALMOXARIFADO = 101;
        p.ID_REGISTRO_ABATE = 1000000000002;
        p.ETIQUETA_RASTREABILIDADE = QStringLiteral("ETQ");
        p.BANDA = 2;
        p.TARA_GANCHEIRA = 1.1;
        p.TARA_CARRETILHA = 1.2;
        p.TARA_GANCHEIRA_PRODUTO = 1.3;
        p.TARA_CARRETILHA_PRODUTO = 1.4;
        p.NOME_TERMINAL = QStringLiteral("TERM-X");
        p.ID_RECIPIENTE_INDUSTRIAL = 21;
        p.PESO_RECIPIENTE = 1.5;
        p.QTDE_VARA = 3;
        p.TARA_TOTAL_VARA = 1.6;
        p.TARA_BALANCIM = 1.7;
        p.PRODUTO_COMPOSTO = 1;
        // Names existing box 2 as the composite box. Its exit movement and its cancellation are
        // among the expected values below.
        p.ID_LOTE_ENTRADA_COMPOSTO = 2;
        p.especie_movimento_composicao = QStringLiteral("CMP");
        p.peso_composicao = 2.25;
        p.tipo_movimento_composicao = 53;
        p.numero_caixa_composicao = QStringLiteral("CX-2");
        p.id_parametro_lote_composicao = 1;
        p.quantidade_composicao = 4;
        p.id_linha_producao_composicao = 2;
        p.codigo_almoxarifado_composicao = 10;
        // Turns on the quarter branch, so id_quarteio 810003 must get a quarteio row, expected
        // with forma_pesagem Q and origem D.
        p.INSERE_QUARTEIO = 1;
        p.id_quarteio = 810003;
        p.codigo_almoxarifado = 10;
        p.id_endereco_almoxarifado_abate = 102;
        p.tipo_peca = 1;
        p.id_carcaca_pesagem = 2;
        // A negative tare is stored as given and reads back as -2.500.
        p.tara = -2.5;
        p.id_linha_producao = 1;
        p.id_tabela_pcp_tendal = 1;
        // The number drawn above must land in numero_caixa of the new box 810002.
        p.numero_caixa = numero;
        p.tipo_movimento = 61;
        p.especie_movimento = QStringLiteral("QUA");
        p.data_validade = QDate(2026, 5, 6);
        p.tara_total = 0.91;
        p.tara_embalagem = 0.81;
        p.tara_caixa = 0.11;
        p.codigo_sif = QStringLiteral("SIF9");
        // This single call writes every row checked below: the weighing, the composite box's exit,
        // the quarter, the new box and the slaughter record's piece flag.
        registroPesagem->PrincipalGrava(p);

        // One expected cell. tabela and chave go into the SQL text through coluna, id and coluna
        // are bound, and valor is compared with the JSON text form.
        struct Esperado
        {
            const char* tabela;
            const char* chave;
            qlonglong id;
            const char* coluna;
            QString valor;
        };
        // The tares are expected with three decimals, so 1.1 reads "1.100". The exit's quantidade
        // is peso_composicao 2.25 read as "2.250", and its historico carries
        // numero_caixa_composicao. The quarter's usuario_criacao and the box's
        // usuario_cancelamento expect OPERADOR although USUARIO is USR, so those come from the
        // session, not the record.
        const QList<Esperado> esperados = {
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "numero",
             QStringLiteral("901")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "peso",
             QStringLiteral("12.345")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_ordem_producao",
             QStringLiteral("1")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_qualidade_carcaca",
             QStringLiteral("11")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_tipificacao_gado",
             QStringLiteral("12")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_especie_gado",
             QStringLiteral("13")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "usuario",
             QStringLiteral("USR")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "sequencial_produto",
             QStringLiteral("2")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_parametro_lote",
             QStringLiteral("1")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "data_movimento",
             QStringLiteral("2026-02-03T04:05:06")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_local_producao",
             QStringLiteral("1")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "forma_entrada",
             QStringLiteral("M")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_lote_entrada",
             QStringLiteral("810002")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_endereco_almoxarifado",
             QStringLiteral("101")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_registro_abate",
             QStringLiteral("1000000000002")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "etiqueta_rastreabilidade",
             QStringLiteral("ETQ")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "banda",
             QStringLiteral("2")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_gancheira",
             QStringLiteral("1.100")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_carretilha",
             QStringLiteral("1.200")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_gancheira_produto",
             QStringLiteral("1.300")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_carretilha_produto",
             QStringLiteral("1.400")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "nome_terminal",
             QStringLiteral("TERM-X")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "id_recipiente_industrial",
             QStringLiteral("21")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "peso_recipiente",
             QStringLiteral("1.500")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "qtde_vara",
             QStringLiteral("3")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_total_vara",
             QStringLiteral("1.600")},
            {"zeran_pec.pesagem_desossa", "id_pesagem_desossa", 810001, "tara_balancim",
             QStringLiteral("1.700")},
            // the composite box's exit
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "especie_movimento",
             QStringLiteral("CMP")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "quantidade",
             QStringLiteral("2.250")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "sequencial_produto",
             QStringLiteral("2")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "tipo_movimento",
             QStringLiteral("53")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "historico",
             QStringLiteral("CX-2")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "id_parametro_lote",
             QStringLiteral("1")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "quantidade2",
             QStringLiteral("4")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "id_linha_producao",
             QStringLiteral("2")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "codigo_almoxarifado",
             QStringLiteral("10")},
            {"zeran_ven.conta_corrente_produto", "id_lote_entrada", 2, "operacao",
             QStringLiteral("S")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 2, "cancelado", QStringLiteral("1")},
            // the quarter
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_lote_entrada",
             QStringLiteral("810002")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "codigo_almoxarifado",
             QStringLiteral("10")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_endereco_almoxarifado",
             QStringLiteral("102")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "sequencial_produto",
             QStringLiteral("2")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_registro_abate",
             QStringLiteral("1000000000002")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "banda", QStringLiteral("2")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "tipo_peca", QStringLiteral("1")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_carcaca_pesagem",
             QStringLiteral("2")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "peso", QStringLiteral("12.345")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "tara", QStringLiteral("-2.500")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "usuario_criacao",
             QStringLiteral("OPERADOR")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_linha_producao", QStringLiteral("1")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "forma_pesagem", QStringLiteral("Q")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "origem", QStringLiteral("D")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "nome_terminal",
             QStringLiteral("TERM-X")},
            {"zeran_pcp.quarteio", "id_quarteio", 810003, "id_tabela_pcp", QStringLiteral("1")},
            // its new box, consumed by the weighing
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "numero_caixa", numero},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "sequencial_produto",
             QStringLiteral("2")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "peso", QStringLiteral("12.345")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "tipo_movimento",
             QStringLiteral("61")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "especie_movimento",
             QStringLiteral("QUA")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "data_validade",
             QStringLiteral("2026-05-06")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "tara_total",
             QStringLiteral("0.910")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "tara_embalagem",
             QStringLiteral("0.810")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "tara_caixa",
             QStringLiteral("0.110")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "codigo_sif",
             QStringLiteral("SIF9")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "codigo_almoxarifado",
             QStringLiteral("10")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "id_endereco_almoxarifado",
             QStringLiteral("102")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "nome_terminal",
             QStringLiteral("TERM-X")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "id_tabela_pcp",
             QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "origem", QStringLiteral("QA")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "quarteio", QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "desossa", QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "liberado", QStringLiteral("0")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "producao", QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "quantidade",
             QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "cancelado", QStringLiteral("1")},
            {"zeran_pcp.lote_entrada", "id_lote_entrada", 810002, "usuario_cancelamento",
             QStringLiteral("OPERADOR")},
            // the piece flags follow the live quarter (side 2, hind)
            {"zeran_pec.registro_abate", "id_registro_abate", 1000000000002, "b1",
             QStringLiteral("1")},
        };
        // Each cell is read and compared on its own. QVERIFY2 stops at the first mismatch and
        // names the table, column, value read and value expected.
        for (const Esperado& e : esperados) {
            const QString lido = coluna(QString::fromLatin1(e.tabela), QString::fromLatin1(e.chave),
                                        e.id, QString::fromLatin1(e.coluna));
            QVERIFY2(lido == e.valor,
                     qPrintable(QStringLiteral("%1.%2: %3, expected %4")
                                    .arg(QString::fromLatin1(e.tabela),
                                         QString::fromLatin1(e.coluna), lido, e.valor)));
        }
        // After a full call, both session switches must be back off.
        verificarChavesDesligadas();
    }

    // The branches a record leaves unset stay off; the wraps of NULLs; the consumed box.
    void ramos_data()
    {
        // Case 0 leaves ID_LOTE_ENTRADA and the tare flag unset. Case 1 points at box 1 marked as
        // shipped. Case 2 points at box 3 with ATUALIZA_TARA_GANCHEIRA set and a hook tare of 2.5.
        QTest::addColumn<int>("caso");
        QTest::newRow("plain weighing: wraps, no box") << 0;
        QTest::newRow("shipped box consumed") << 1;
        QTest::newRow("hook tare written on the box") << 2;
    }
    void ramos()
    {
        QVERIFY(f->ok());
        QFETCH(int, caso);
        PesagemGravar p = pesagem(820001);
        // Box 1 is marked expedido first, so the call meets a box that is already shipped.
        if (caso == 1) {
            f->exec(QStringLiteral("UPDATE zeran_pcp.lote_entrada SET expedido = 1 "
                                   "WHERE id_lote_entrada = 1"));
            p.ID_LOTE_ENTRADA = 1;
        } else if (caso == 2) {
            p.ID_LOTE_ENTRADA = 3;
            p.ATUALIZA_TARA_GANCHEIRA = 1;
            p.TARA_GANCHEIRA = 2.5;
            // Only case 2 sets FORMA_ENTRADA, so only there does forma_entrada read A. The other
            // cases leave it unset and expect B.
            p.FORMA_ENTRADA = QStringLiteral("A");
        }
        registroPesagem->PrincipalGrava(p);

        // Reads one column of weighing 820001 through coluna.
        const auto col = [&](const char* c) {
            return coluna(QStringLiteral("zeran_pec.pesagem_desossa"),
                          QStringLiteral("id_pesagem_desossa"), 820001, QString::fromLatin1(c));
        };
        // With no hook tare given, tara_gancheira reads 0.000. In case 2 the 2.5 given reads
        // 2.500.
        QCOMPARE(col("forma_entrada"), caso == 2 ? QStringLiteral("A") : QStringLiteral("B"));
        QCOMPARE(col("tara_gancheira"),
                 caso == 2 ? QStringLiteral("2.500") : QStringLiteral("0.000"));
        // The trolley tare is never set in any case, so it always reads 0.000.
        QCOMPARE(col("tara_carretilha"), QStringLiteral("0.000"));
        // Every case posts exactly two movements for the weighing, whether or not a box is
        // consumed.
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM zeran_ven.conta_corrente_produto "
                                          "WHERE id_pesagem_desossa = 820001"))
                     .toInt(),
                 2);
        // the consumed box, cancelled today by the session's user; no other box touched
        const QString caixas =
            f->scalar(QStringLiteral("SELECT string_agg(concat(id_lote_entrada, ':', "
                                     "data_cancelamento = current_date, ':', usuario_cancelamento, "
                                     "':', tara_total), ' ' ORDER BY id_lote_entrada) "
                                     "FROM zeran_pcp.lote_entrada WHERE cancelado = 1"))
                .toString();
        // Indexed by caso. Case 0 cancels no box, so string_agg over no rows gives NULL, which
        // reads as an empty QString. The boolean in concat prints as t. Box 1 reads tara_total
        // 0.800, while box 3 carries the hook tare 2.500 written by case 2.
        const QStringList esperado = {QString(), QStringLiteral("1:t:OPERADOR:0.800"),
                                      QStringLiteral("3:t:OPERADOR:2.500")};
        QCOMPARE(caixas, esperado[caso]);
        // none of the consumed box's own movements: only the weighing's
        QCOMPARE(f->scalar(QStringLiteral("SELECT count(*) FROM zeran_ven.conta_corrente_produto "
                                          "WHERE id_pesagem_desossa IS DISTINCT FROM 820001 "
                                          "AND id_lote_entrada <= 3"))
                     .toInt(),
                 0);
        // Whatever branch ran, the switches must be off, and a further weighing 820002 must still
        // post its two movements.
        verificarChavesDesligadas();
        verificarEstoqueAtivo(820002);
    }

    // A failing step leaves nothing of the call, and the next weighing posts its stock.
    void falhaNaoDeixaNada()
    {
        QVERIFY(f->ok());
        const QSqlDatabase db = f->nucleo.db();
        // Starts from a plain weighing with the quarter branch on, a new box 830003 and slaughter
        // record 4242, which is not one of the demo plant's records. The call below is expected to
        // throw DatabaseError.
        PesagemGravar p = pesagem(830001);
        p.INSERE_QUARTEIO = 1;
        p.id_quarteio = 830002;
        p.ID_LOTE_ENTRADA = 830003;
        p.ID_REGISTRO_ABATE = 4242;
        p.BANDA = 1;
        p.numero_caixa = QStringLiteral("00000999");
        {
            // The Transaction lives only for this block, so the checks below run after it has
            // gone.
            Transaction tr(db);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, registroPesagem->PrincipalGrava(p));
        }
        // None of the three rows the call would create (weighing, quarter, new box) may exist
        // afterwards.
        for (const char* sql :
             {"SELECT count(*) FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 830001",
              "SELECT count(*) FROM zeran_pcp.quarteio WHERE id_quarteio = 830002",
              "SELECT count(*) FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 830003"})
            QCOMPARE(f->scalar(QString::fromLatin1(sql)).toInt(), 0);
        // The failure must also leave both switches off, and the next weighing 830004 must still
        // post its entry and exit.
        verificarChavesDesligadas();
        verificarEstoqueAtivo(830004);
    }

    // Named notation: a call that lacks an argument, or names one the routine does not know, is
    // refused by the server instead of shifting values into other columns.
    void chamadaIncompletaRecusada_data()
    {
        // de is text to find in the statement and para is its replacement. "missing" deletes the
        // p_tara_balancim argument whole, and "unknown" renames it to a parameter name the routine
        // does not have.
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        QTest::newRow("missing") << QStringLiteral("p_tara_balancim => :TARA_BALANCIM::numeric,")
                                 << QString();
        QTest::newRow("unknown") << QStringLiteral("p_tara_balancim =>")
                                 << QStringLiteral("p_tara_balanca =>");
    }
    void chamadaIncompletaRecusada()
    {
        QVERIFY(f->ok());
        QFETCH(QString, de);
        QFETCH(QString, para);
        // A copy of the statement text from registro::sql is edited, so the test exercises that
        // exact text.
        QString sql = QString::fromLatin1(registro::sql::Q_PrincipalGrava);
        // Without this check, a reworded statement would make replace a no-op, and the row would
        // test the unchanged call.
        QVERIFY(sql.contains(de));
        sql.replace(de, para);
        // the server refuses it when the statement is prepared
        const auto chamar = [&] {
            // UnboundIsNull is passed so the placeholders need no values here, leaving the edited
            // call itself as the thing the server judges.
            Query q(f->nucleo.db(), sql, Query::UnboundIsNull);
            q.exec();
        };
        // Either edit must end in DatabaseError rather than a call that runs.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, chamar());
    }

    // Four server times around the 06:00 start and around midnight, each in three rows. Only with
    // yield on and a 06:00 start does a time before the start belong to the previous day: 05:59:59
    // and 00:00 move back, while 06:00 and 23:59:59 stay. With no start, or with yield off, the
    // date never moves.
    void dataMovimento_data()
    {
        QTest::addColumn<bool>("rendimento");
        QTest::addColumn<QString>("inicioDia");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<bool>("diaAnterior");
        // antes pairs with horas by index: it is true for the two times that come before 06:00 on
        // the clock.
        const QTime horas[] = {QTime(5, 59, 59), QTime(6, 0), QTime(23, 59, 59), QTime(0, 0)};
        const bool antes[] = {true, false, false, true};
        for (int i = 0; i < 4; ++i) {
            const QString h = horas[i].toString(QStringLiteral("HH:mm"));
            // Each row is named by its case and its time as HH:mm.
            QTest::addRow("yield, 06:00, %s", qPrintable(h))
                << true << QStringLiteral("06:00") << horas[i] << antes[i];
            QTest::addRow("yield, no start, %s", qPrintable(h))
                << true << QString() << horas[i] << false;
            QTest::addRow("no yield, 06:00, %s", qPrintable(h))
                << false << QStringLiteral("06:00") << horas[i] << false;
        }
    }
    void dataMovimento()
    {
        QFETCH(bool, rendimento);
        QFETCH(QString, inicioDia);
        QFETCH(QTime, hora);
        QFETCH(bool, diaAnterior);
        // The server date is the first of a month, so the expected previous day is the last day of
        // the month before, and the date arithmetic must cross a month boundary.
        const QDateTime servidor(QDate(2026, 3, 1), hora); // the day after February's last
        const QDateTime esperado = diaAnterior ? QDateTime(QDate(2026, 2, 28), hora) : servidor;
        // The free function is given the server time directly, so this test needs no database and
        // does not check f->ok().
        QCOMPARE(::zeran::dataMovimento(servidor, rendimento, inicioDia), esperado);
    }

    // The server's clock, read at recording: with no start of day it is the server's own time.
    void dataMovimentoLeServidor()
    {
        QVERIFY(f->ok());
        // antes and depois bracket the call with two reads of the same server clock.
        // DataMovimento's result must fall between them, which a local clock out of step with the
        // server's would miss.
        const QDateTime antes = f->scalar(QStringLiteral("SELECT zeran.sysdate()")).toDateTime();
        const QDateTime lido = registroPesagem->DataMovimento(true, QString());
        const QDateTime depois = f->scalar(QStringLiteral("SELECT zeran.sysdate()")).toDateTime();
        QVERIFY(antes <= lido && lido <= depois);
    }

    // The box number agrees with the database's own numbering for plain masks.
    void numeroCaixa_data()
    {
        // formato is the mask, imprime appends the plant, fabrica is the plant number and numero
        // the counter value. With mask 00000000, 41 gives 00000041, and with plant 23 it gives
        // 00000041023, the plant in three digits. An empty format matches eight zeros, and 123456
        // under 0000 is kept whole.
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<int>("fabrica");
        QTest::addColumn<qlonglong>("numero");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("eight") << QStringLiteral("00000000") << false << 1 << 41LL
                               << QStringLiteral("00000041");
        QTest::newRow("empty format")
            << QString() << false << 1 << 41LL << QStringLiteral("00000041");
        QTest::newRow("six") << QStringLiteral("000000") << false << 1 << 41LL
                             << QStringLiteral("000041");
        QTest::newRow("plant 1") << QStringLiteral("00000000") << true << 1 << 41LL
                                 << QStringLiteral("00000041001");
        QTest::newRow("plant 23") << QStringLiteral("00000000") << true << 23 << 41LL
                                  << QStringLiteral("00000041023");
        QTest::newRow("no plant") << QStringLiteral("00000000") << true << 0 << 41LL
                                  << QStringLiteral("00000041000");
        QTest::newRow("longer than the mask")
            << QStringLiteral("0000") << false << 1 << 123456LL << QStringLiteral("123456");
    }
    void numeroCaixa()
    {
        QVERIFY(f->ok());
        QFETCH(QString, formato);
        QFETCH(bool, imprime);
        QFETCH(int, fabrica);
        QFETCH(qlonglong, numero);
        QFETCH(QString, esperado);
        const FormatoNumeroCaixa fmt{formato, imprime, fabrica};
        // First the client formatting on its own, given the number as a double.
        QCOMPARE(formatarNumeroCaixa(double(numero), fmt), esperado);

        // The same mask and flag are then written to company 1's parameters, and the server
        // function must produce the same text for the same number and plant.
        f->exec(QStringLiteral("UPDATE zeran_pcp.parametro_numero_etiqueta SET "
                               "formato_numero_caixa = :f, imprime_empresa = :i "
                               "WHERE codigo_empresa = 1"),
                {{QStringLiteral("f"), formato}, {QStringLiteral("i"), imprime ? 1 : 0}});
        QCOMPARE(f->scalar(QStringLiteral("SELECT pkg_lote_entrada.formata_numero_caixa("
                                          ":n::bigint, 1, :fab::integer)"),
                           {{QStringLiteral("n"), numero}, {QStringLiteral("fab"), fabrica}})
                     .toString(),
                 esperado);

        // setval to n - 1 makes n the next value of sq_numero_caixa, so the box number drawn next
        // must be exactly the expected text.
        f->exec(QStringLiteral("SELECT setval('zeran_pcp.sq_numero_caixa', :n::bigint - 1)"),
                {{QStringLiteral("n"), numero}});
        QCOMPARE(novoNumeroCaixa(f->nucleo.db(), fmt), esperado);
    }

    // The log row of a weighing message, cancelled or released.
    void gravaLog_data()
    {
        // liberadoPor is empty for a cancelled weighing and names a user for a release.
        // linhasGrade and linhaAtual set the grid size and current row, and idPesagem is the id
        // the log row must carry. An empty grid gives 0, and current row 1 of two gives 9002. The
        // 250-character message tests the length limit.
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("liberadoPor");
        QTest::addColumn<int>("linhasGrade");
        QTest::addColumn<int>("linhaAtual");
        QTest::addColumn<qlonglong>("idPesagem");
        QTest::newRow("cancelled, empty grid")
            << QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: 77") << QString() << 0 << 0 << 0LL;
        QTest::newRow("released, second grid row")
            << QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: 78") << QStringLiteral("supervisor") << 2
            << 1 << 9002LL;
        QTest::newRow("released, long message")
            << QString(250, u'x') << QStringLiteral("supervisor") << 1 << 0 << 9001LL;
    }
    void gravaLog()
    {
        QVERIFY(f->ok());
        QFETCH(QString, mensagem);
        QFETCH(QString, liberadoPor);
        QFETCH(int, linhasGrade);
        QFETCH(int, linhaAtual);
        QFETCH(qlonglong, idPesagem);
        // A one-row order list with current row 0 supplies the log's id_ordem_producao of 1.
        f->estado.ordem.Q_OrdemProducao = {linhaCom("id_ordem_producao", qlonglong(1))};
        f->estado.ordem.atual = 0;
        // Grid rows get ids from 9001 upward, so the current row picks the id: row 1 of two is
        // 9002.
        for (int i = 0; i < linhasGrade; ++i)
            f->estado.consultas.Q_Principal.append(
                linhaCom("id_pesagem_desossa", qlonglong(9001 + i)));
        f->estado.consultas.atualPrincipal = linhaAtual;
        // The message GravaLog logs is taken from the state, not passed in.
        f->estado.setMensagem(mensagem);

        // The log's data must fall within a window of one second on either side of the call.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        registroPesagem->GravaLog(liberadoPor);

        // The log is read on the biblioteca connection, not the nucleo one, and the test expects
        // to find the row there.
        Query q(f->biblioteca().db(),
                QStringLiteral("SELECT id_pesagem_desossa, data, username, descricao, liberacao, "
                               "id_ordem_producao FROM zeran_pec.pesagem_desossa_log"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), idPesagem);
        const QDateTime data = q.value(1).toDateTime();
        QVERIFY2(data >= antes && data <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(data.toString()));
        // username must be the session's OPERADOR, which nothing in this test's state supplies.
        QCOMPARE(q.value(2).toString(), QStringLiteral("OPERADOR"));
        const QString descricao = q.value(3).toString();
        // A cancellation logs the message unchanged. A release logs textoLogLiberacao's text,
        // which must name the releaser, ignoring case, and stay within 250 characters even when
        // the message alone already has 250.
        if (liberadoPor.isEmpty()) {
            QCOMPARE(descricao, mensagem);
        } else {
            QCOMPARE(descricao, textoLogLiberacao(mensagem, liberadoPor));
            QVERIFY(descricao.contains(liberadoPor, Qt::CaseInsensitive));
            QVERIFY(descricao.size() <= 250);
        }
        // liberacao is expected to be 1 for a cancellation as well as for a release.
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toLongLong(), 1LL);
        // Exactly one log row per call.
        QVERIFY(!q.next());
    }
};

// Builds the application object and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRegistroPesagem)
#include "tst_registropesagem.moc"
