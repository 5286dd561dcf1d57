// The demo plant's export order against its markets, as a label read of each demo box leaves the
// station: the carcass of the box is found by its quarter, and each carcass of the export lot is
// either accepted or refused by the one demand it was made to fail. Nothing is changed in the
// database: the rows are the demo's own, so the drive that reads these labels sees the same.

#include "host/ui/mensagens.h"
#include "production/estacao/mercadodestino.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QLabel>
#include <QSqlField>
#include <QTest>

using namespace zeran;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

// The demo's export order, whose planning sells to two markets with every carcass demand.
constexpr qlonglong kOrdemExportacao = 7;

OpcoesEstacao opcoesExportacao()
{
    OpcoesEstacao o;
    o.origem.idOrdem = kOrdemExportacao;
    return o;
}

} // namespace

class TestMercadoDemo : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;

private slots:
    void init()
    {
        f.emplace(opcoesExportacao());
        if (!f->ok())
            return;
        Estado& e = f->estado;
        QSqlRecord ordem;
        QSqlField id(QStringLiteral("id_ordem_producao"), QMetaType(QMetaType::LongLong));
        id.setValue(kOrdemExportacao);
        ordem.append(id);
        e.ordem.Q_OrdemProducao = {ordem};
        e.ordem.atual = 0;
        e.setFormaEntrada(feBalanca);
        e.ordem.habilitadoUE =
            f->scalar(QStringLiteral("SELECT habilitado_ue FROM zeran_pec.parametros "
                                     "WHERE codigo_empresa = 1"))
                .toInt() == 1;
    }
    void cleanup() { f.reset(); }

    void validar_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("lado");
        QTest::addColumn<bool>("habilitadoUE"); // the company's EU setting switched on
        QTest::addColumn<qlonglong>("registro");
        QTest::addColumn<int>("recusa"); // 0: passes
        QTest::addColumn<QStringList>("valores");

        QTest::newRow("carcass 3 meets every demand")
            << "00000004"
            << "1" << false << 1000000000003LL << 0 << QStringList();
        QTest::newRow("carcass 3 meets the pH range and origins too")
            << "00000004"
            << "1" << true << 1000000000003LL << 0 << QStringList();
        QTest::newRow("carcass 4 pH: classified NE")
            << "00000005"
            << "1" << false << 1000000000004LL << 10 << QStringList();
        QTest::newRow("carcass 4 pH: 6.3 outside the maturated 5.5 to 6")
            << "00000005"
            << "1" << true << 1000000000004LL << 9 << QStringList{"6.3", "5.5", "6"};
        QTest::newRow("carcass 5 maturation: 16 hours of 24")
            << "00000006"
            << "1" << false << 1000000000005LL << 13
            << QStringList{"24", "1 - CÂMARA DE MATURAÇÃO", "16"};
        QTest::newRow("carcass 6 side A is sound")
            << "00000007"
            << "1" << false << 1000000000006LL << 0 << QStringList();
        QTest::newRow("carcass 6 side B disqualified: fracture")
            << "00000008"
            << "2" << false << 1000000000006LL << 14 << QStringList{"MI", "FRATURA"};
        QTest::newRow("carcass 7 chronology: 31-999 months against 0 to 30")
            << "00000009"
            << "1" << false << 1000000000007LL << 15 << QStringList{"31", "999", "0", "30"};
    }

    void validar()
    {
        if (!f->ok())
            return;
        QFETCH(QString, caixa);
        QFETCH(QString, lado);
        QFETCH(bool, habilitadoUE);
        QFETCH(qlonglong, registro);
        QFETCH(int, recusa);
        QFETCH(QStringList, valores);

        Estado& e = f->estado;
        if (habilitadoUE)
            e.ordem.habilitadoUE = true;
        e.leitura.numeroCaixaLida = caixa;

        const mercadodestino::Recusa* r = recusa ? &mercadodestino::recusa(recusa) : nullptr;
        int somAoAbrir = -1;
        if (r) {
            const QString texto = mercadodestino::textoRecusa(recusa, valores);
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&, texto](QDialog& d) {
                auto& m = static_cast<TF_Mensagem&>(d);
                QCOMPARE(m.lblPnlMsg->text(), QString(texto).replace(u'\r', u'\n'));
                QCOMPARE(m.lblPnlMsg->font().pointSize(), r->fonte);
                somAoAbrir = f->sounds().sounds();
            });
        }
        MercadoDestino m(f->nucleo);
        const bool passou = m.validarMercadoDestino(lado);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(passou, recusa == 0);
        QCOMPARE(e.v_erro, recusa != 0);
        if (r) {
            using mercadodestino::Som;
            QCOMPARE(somAoAbrir, r->som == Som::antes ? 1 : 0);
            QCOMPARE(f->sounds().sounds(), r->som == Som::nenhum ? 0 : 1);
        }
        // The carcass of the box read, and its record left for the labels.
        QCOMPARE(e.leitura.Q_LoteEntrada.numero_caixa, caixa);
        QCOMPARE(e.leitura.id_registro_abate, registro);
        QVERIFY(e.leitura.Q_RegistroAbate.has_value());
        QCOMPARE(e.leitura.Q_RegistroAbate->value("id_registro_abate").toLongLong(), registro);
        // Every demand is on, and none asks for the destination label.
        const QSqlRecord& destino = e.ordem.Q_VerificaDestino;
        for (const char* coluna :
             {"data_abate", "ph", "tempo_maturacao", "classificado_abate", "exigencia_cronologia"})
            QVERIFY2(destino.value(QLatin1String(coluna)).toInt() == 1, coluna);
        QCOMPARE(destino.value("imprime_etiqueta").toInt(), 0);
    }
};

QTEST_MAIN(TestMercadoDemo)
#include "tst_mercadodemo.moc"
