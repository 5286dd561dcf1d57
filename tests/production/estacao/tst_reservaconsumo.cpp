// The claim of what a recording consumes, on the demo plant: boxes 1 and 2 live, box 3 holding the
// forequarter of side A of slaughter record 1000000000001 (its flag A3 set), record
// 1000000000002 with no quarter. The operator's session claims inside its transaction; the
// superuser's connection sets up, checks the locks and watches; a second demo login on a thread of
// its own plays the other station.

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "production/estacao/reservaconsumo.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <thread>

using namespace zeran;
using zeran::test::EstacaoFixture;
using zeran::test::TestDatabase;

namespace {

constexpr qlonglong Registro1 = 1000000000001;
constexpr qlonglong Registro2 = 1000000000002;

ReservaConsumo pedido(const QList<qlonglong>& caixas, qlonglong registro = 0, int banda = 0,
                      int tipoPeca = 0)
{
    ReservaConsumo r;
    r.caixas = caixas;
    if (registro != 0)
        r.quartos << ReservaConsumo::Quarto{registro, banda, tipoPeca};
    return r;
}

// The other station: a session of its own, opened and used on its own thread (statements only),
// claiming inside a transaction that it rolls back once it has its answer.
class OutraEstacao
{
public:
    OutraEstacao(const QString& banco, const ReservaConsumo& r)
    {
        m_thread = std::thread([this, banco, r] { rodar(banco, r); });
    }
    ~OutraEstacao() { aguardar(); }

    void aguardar()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    int pid() const { return m_pid; }
    bool terminou() const { return m_terminou; }
    // After aguardar().
    std::optional<ResultadoReserva> resultado() const { return m_resultado; }
    const QString& erro() const { return m_erro; }

private:
    void rodar(const QString& banco, const ReservaConsumo& r)
    {
        const QString nome = QStringLiteral("reserva_outra_estacao");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            db.setHostName(qEnvironmentVariable("PGHOST"));
            db.setPort(qEnvironmentVariable("PGPORT").toInt());
            db.setDatabaseName(banco);
            db.setUserName(QStringLiteral("supervisor"));
            db.setPassword(TestDatabase::loginPassword(QStringLiteral("supervisor")));
            if (!db.open()) {
                m_erro = db.lastError().text();
            } else {
                try {
                    m_pid = Query(db, QStringLiteral("SELECT pg_backend_pid()")).scalar().toInt();
                    Transaction t(db);
                    m_resultado = reservarConsumo(db, r);
                } catch (const Error& e) {
                    m_erro = e.message();
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
        m_terminou = true;
    }

    std::thread m_thread;
    std::atomic<int> m_pid{0};
    std::atomic<bool> m_terminou{false};
    std::optional<ResultadoReserva> m_resultado;
    QString m_erro;
};

} // namespace

class TestReservaConsumo : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;

    QSqlDatabase sessao() { return f->biblioteca().session(); }

    // Whether another session finds the row locked now (SKIP LOCKED passes over a locked row).
    bool travada(const char* tabela, const char* chave, qlonglong id)
    {
        return f->scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 = :id "
                                        "FOR UPDATE SKIP LOCKED) livre")
                             .arg(QLatin1String(tabela), QLatin1String(chave)),
                         {{QStringLiteral("id"), id}})
                   .toInt() == 0;
    }
    bool caixaTravada(qlonglong id)
    {
        return travada("zeran_pcp.lote_entrada", "id_lote_entrada", id);
    }
    bool registroTravado(qlonglong id)
    {
        return travada("zeran_pec.registro_abate", "id_registro_abate", id);
    }

    // A weighing that consumes the box (0: none), on db; its id.
    static qlonglong pesar(const QSqlDatabase& db, qlonglong caixa)
    {
        Query q(db, QStringLiteral(
                        "INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                        "sequencial_produto, data_movimento, id_lote_entrada, usuario) "
                        "VALUES (900, 9.5, 1, 2, zeran.sysdate(), :caixa, zeran.usuario()) "
                        "RETURNING id_pesagem_desossa"));
        q.bind(QStringLiteral("caixa"), caixa == 0 ? QVariant() : QVariant(caixa));
        return q.scalar().toLongLong();
    }

    // Waits until the session pid waits on a row lock; false when it never does.
    bool esperandoTrava(const OutraEstacao& outra)
    {
        QDeadlineTimer prazo(15000);
        while (!prazo.hasExpired() && !outra.terminou()) {
            if (outra.pid() != 0 &&
                f->scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity "
                                         "WHERE pid = :pid"),
                          {{QStringLiteral("pid"), outra.pid()}})
                        .toString() == QLatin1String("Lock"))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

private slots:
    void init()
    {
        f.emplace();
        if (!f->ok())
            return;
    }
    void cleanup() { f.reset(); }

    void reserva_data()
    {
        QTest::addColumn<QString>("preparo"); // as the superuser, before the claim
        QTest::addColumn<QList<qlonglong>>("caixas");
        QTest::addColumn<qlonglong>("registro");
        QTest::addColumn<int>("banda");
        QTest::addColumn<int>("tipoPeca");
        QTest::addColumn<int>("esperado");                    // ResultadoReserva
        QTest::addColumn<QList<qlonglong>>("caixasTravadas"); // when reserved

        const QList<qlonglong> nenhuma;
        const int reservado = int(ResultadoReserva::reservado);
        const int caixaTomada = int(ResultadoReserva::caixaTomada);
        const int quartoTomado = int(ResultadoReserva::quartoTomado);
        const QString pesarCaixa2 = QStringLiteral(
            "INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
            "sequencial_produto, data_movimento, id_lote_entrada) "
            "VALUES (900, 9.5, 1, 2, zeran.sysdate(), 2)");

        QTest::newRow("caixa livre") << QString() << QList<qlonglong>{1} << 0LL << 0 << 0
                                     << reservado << QList<qlonglong>{1};
        QTest::newRow("zeros e repetidas ignorados")
            << QString() << QList<qlonglong>{0, 2, 1, 2, 0} << 0LL << 0 << 0 << reservado
            << QList<qlonglong>{1, 2};
        QTest::newRow("caixa cancelada")
            << QStringLiteral("UPDATE zeran_pcp.lote_entrada SET cancelado = 1 "
                              "WHERE id_lote_entrada = 2")
            << QList<qlonglong>{1, 2} << 0LL << 0 << 0 << caixaTomada << nenhuma;
        QTest::newRow("caixa com pesagem")
            << pesarCaixa2 << QList<qlonglong>{2} << 0LL << 0 << 0 << caixaTomada << nenhuma;
        QTest::newRow("composta livre com a lida") << QString() << QList<qlonglong>{3, 1} << 0LL
                                                   << 0 << 0 << reservado << QList<qlonglong>{1, 3};
        QTest::newRow("composta já pesada, lida livre")
            << pesarCaixa2 << QList<qlonglong>{1, 2} << 0LL << 0 << 0 << caixaTomada << nenhuma;
        QTest::newRow("caixa que não existe mais")
            << QString() << QList<qlonglong>{1, 999999} << 0LL << 0 << 0 << caixaTomada << nenhuma;
        QTest::newRow("quarto livre")
            << QString() << nenhuma << Registro1 << 1 << 1 << reservado << nenhuma;
        QTest::newRow("quarto tomado (dianteiro do lado A)")
            << QString() << nenhuma << Registro1 << 1 << 3 << quartoTomado << nenhuma;
        QTest::newRow("quarto do outro lado livre")
            << QString() << nenhuma << Registro1 << 2 << 3 << reservado << nenhuma;
        QTest::newRow("quarto estornado volta a ser livre")
            << QStringLiteral("UPDATE zeran_pcp.quarteio SET data_estorno = now() "
                              "WHERE id_quarteio = 1")
            << nenhuma << Registro1 << 1 << 3 << reservado << nenhuma;
        QTest::newRow("quarto tomado do lado B")
            << QStringLiteral("INSERT INTO zeran_pcp.quarteio (id_registro_abate, tipo_peca, "
                              "banda) VALUES (1000000000002, 2, 2)")
            << nenhuma << Registro2 << 2 << 2 << quartoTomado << nenhuma;
        QTest::newRow("caixa livre, quarto tomado")
            << QString() << QList<qlonglong>{1} << Registro1 << 1 << 3 << quartoTomado
            << QList<qlonglong>{1};
        QTest::newRow("caixa tomada antes do quarto")
            << pesarCaixa2 << QList<qlonglong>{2} << Registro1 << 1 << 3 << caixaTomada << nenhuma;
        QTest::newRow("nada a reservar")
            << QString() << QList<qlonglong>{0} << 0LL << 0 << 0 << reservado << nenhuma;
    }

    // Inside the operator's transaction: the answer, and while it lasts the boxes and the
    // record it reserved are locked against every other session.
    void reserva()
    {
        if (!f->ok())
            return;
        QFETCH(QString, preparo);
        QFETCH(QList<qlonglong>, caixas);
        QFETCH(qlonglong, registro);
        QFETCH(int, banda);
        QFETCH(int, tipoPeca);
        QFETCH(int, esperado);
        QFETCH(QList<qlonglong>, caixasTravadas);
        if (!preparo.isEmpty())
            f->exec(preparo);

        Transaction t(sessao());
        const ResultadoReserva r =
            reservarConsumo(sessao(), pedido(caixas, registro, banda, tipoPeca));
        QCOMPARE(int(r), esperado);
        if (r == ResultadoReserva::reservado) {
            for (const qlonglong caixa : {1LL, 2LL, 3LL})
                QCOMPARE(caixaTravada(caixa), caixasTravadas.contains(caixa));
            QCOMPARE(registroTravado(Registro1), registro == Registro1);
            QCOMPARE(registroTravado(Registro2), registro == Registro2);
        }
        t.rollback();
        QVERIFY(!caixaTravada(1));
    }

    void pecaInvalida_data()
    {
        QTest::addColumn<qlonglong>("registro");
        QTest::addColumn<int>("banda");
        QTest::addColumn<int>("tipoPeca");
        QTest::newRow("banda 3") << Registro1 << 3 << 1;
        QTest::newRow("peça 0") << Registro1 << 1 << 0;
        QTest::newRow("peça 4") << Registro1 << 2 << 4;
        QTest::newRow("registro inexistente") << 999LL << 1 << 1;
    }

    void pecaInvalida()
    {
        if (!f->ok())
            return;
        QFETCH(qlonglong, registro);
        QFETCH(int, banda);
        QFETCH(int, tipoPeca);
        Transaction t(sessao());
        QVERIFY_THROWS_EXCEPTION(Error,
                                 reservarConsumo(sessao(), pedido({}, registro, banda, tipoPeca)));
    }

    void concorrencia_data()
    {
        QTest::addColumn<QList<qlonglong>>("caixas");
        QTest::addColumn<qlonglong>("registro");
        QTest::addColumn<QString>("consumo"); // what the first station writes before its commit
        QTest::addColumn<int>("esperado");

        // A weighing alone, the box row untouched: only a fresh read after the wait sees it.
        QTest::newRow("pesagem da caixa") << QList<qlonglong>{1} << 0LL << QStringLiteral("pesar")
                                          << int(ResultadoReserva::caixaTomada);
        QTest::newRow("cancelamento da caixa")
            << QList<qlonglong>{1} << 0LL
            << QStringLiteral("UPDATE zeran_pcp.lote_entrada SET cancelado = 1 "
                              "WHERE id_lote_entrada = 1")
            << int(ResultadoReserva::caixaTomada);
        QTest::newRow("quarteio do registro")
            << QList<qlonglong>{} << Registro2
            << QStringLiteral("INSERT INTO zeran_pcp.quarteio (id_registro_abate, tipo_peca, "
                              "banda) VALUES (1000000000002, 1, 1)")
            << int(ResultadoReserva::quartoTomado);
        QTest::newRow("desistência: nada escrito")
            << QList<qlonglong>{1} << Registro2 << QString() << int(ResultadoReserva::reservado);
    }

    // Two stations consuming the same thing: the second claim waits on the first one's lock and,
    // once the first commits, finds what it consumed taken.
    void concorrencia()
    {
        if (!f->ok())
            return;
        QFETCH(QList<qlonglong>, caixas);
        QFETCH(qlonglong, registro);
        QFETCH(QString, consumo);
        QFETCH(int, esperado);
        const ReservaConsumo r = pedido(caixas, registro, 1, 1);

        Transaction t(sessao());
        QCOMPARE(int(reservarConsumo(sessao(), r)), int(ResultadoReserva::reservado));
        OutraEstacao outra(f->biblioteca().database().name(), r);
        QVERIFY2(esperandoTrava(outra), qPrintable(outra.erro()));

        if (consumo == QLatin1String("pesar"))
            pesar(sessao(), caixas.first());
        else if (!consumo.isEmpty())
            Query(sessao(), consumo).exec();
        t.commit();

        outra.aguardar();
        QVERIFY2(outra.erro().isEmpty(), qPrintable(outra.erro()));
        QVERIFY(outra.resultado().has_value());
        QCOMPARE(int(*outra.resultado()), esperado);
    }

    // The lock order: a claim of boxes 2 and 1 blocked on box 1 holds no lock on box 2 yet, so a
    // station claiming them the other way round can never hold one while waiting for the other.
    void ordemDasTravas()
    {
        if (!f->ok())
            return;
        Transaction t(sessao());
        QCOMPARE(int(reservarConsumo(sessao(), pedido({1}))), int(ResultadoReserva::reservado));
        OutraEstacao outra(f->biblioteca().database().name(), pedido({3, 2, 1}));
        QVERIFY2(esperandoTrava(outra), qPrintable(outra.erro()));
        QVERIFY(!caixaTravada(2));
        QVERIFY(!caixaTravada(3));
        t.rollback();
        outra.aguardar();
        QVERIFY2(outra.erro().isEmpty(), qPrintable(outra.erro()));
        QVERIFY(outra.resultado() == ResultadoReserva::reservado);
    }

    // After a commit lost in flight: every weighing drawn is there, none is, or (which one
    // transaction cannot leave) only some are.
    void pesagensGravadasAposCommitIncerto()
    {
        if (!f->ok())
            return;
        const qlonglong a = pesar(f->biblioteca().db(), 0);
        const qlonglong b = pesar(f->biblioteca().db(), 0);
        const qlonglong ausente = b + 1000;
        QVERIFY(pesagensGravadas(sessao(), {a, b}));
        QVERIFY(pesagensGravadas(sessao(), {b, a, a, 0}));
        QVERIFY(!pesagensGravadas(sessao(), {ausente, ausente + 1}));
        QVERIFY(!pesagensGravadas(sessao(), {}));
        try {
            pesagensGravadas(sessao(), {a, ausente});
            QFAIL("a weighing half recorded was taken for an answer");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QString::number(ausente)), qPrintable(e.message()));
        }
    }
};

ZERAN_TEST_MAIN(TestReservaConsumo)
#include "tst_reservaconsumo.moc"
