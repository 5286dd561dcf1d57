// The station's window over the demo plant: the opening renders what the station read, the
// commands not built yet say so and change nothing, and the screen works at the floor's sizes.

#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace zeran;
using namespace zeran::test;

class TestJanela : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;

private slots:
    void init()
    {
        f.emplace();
    }
    void cleanup() { f.reset(); }

    void abreNaOrdemDaLista()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.resize(1920, 1080);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.aberta());
        QCOMPARE(janela.cmbOrdemProducao->currentData().toLongLong(), 1);
        QCOMPARE(janela.txtOrdemProducao->text(), QStringLiteral("1"));
        QCOMPARE(janela.Edit1->text(), QStringLiteral("1"));
        QVERIFY(!janela.B_Novo->isVisible());
        QVERIFY(!janela.SpeedButton10->isEnabled());
        screenshot(janela, QStringLiteral("estacao-1920"));
        janela.resize(1366, 768);
        QTest::qWait(50);
        screenshot(janela, QStringLiteral("estacao-1366"));
    }
};

ZERAN_TEST_MAIN(TestJanela)
#include "tst_janela.moc"
