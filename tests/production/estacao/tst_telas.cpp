// The weighing station's window as the operator reads it from two metres, in each state the
// scale, the tares and the modes put it in: the net's colour, the panels each state shows, the
// polled scale waiting, the lock-down and the lost scale. Every state is reached through the
// station's own handlers (clicks, keys, frames, the scale's socket going away) and pictured at
// the floor's two screen sizes when ZERAN_SCREENSHOTS names a folder.
//
// Frames are the demo scale's generic ones: STX, 'E' stable or 'I' unstable, seven digits with
// three implied decimals, ETX. Both demo scale items point at a server of the test, so the
// station has a live scale and nothing outside the test feeds it.

#include "forms/numedit.h"
#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

using namespace zeran;
using namespace zeran::test;

namespace {

QString quadro(double kg, bool estavel)
{
    return QStringLiteral("\x02%1%2\x03")
        .arg(QChar(estavel ? u'E' : u'I'))
        .arg(qRound(kg * 1000), 7, 10, QLatin1Char('0'));
}

// The colour family a label is painted in (its own style sheet holds the colour).
QString familia(const QLabel* l)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("color:\\s*(#[0-9a-fA-F]{6})")).match(l->styleSheet());
    if (!m.hasMatch())
        return QStringLiteral("nenhuma");
    return zeran::test::familiaCor(QColor(m.captured(1)));
}

} // namespace

class TestTelas : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;
    std::optional<QTcpServer> balanca;

    QList<QTcpSocket*> conexoes; // the station's, as the test's scale accepted them

    Estado& estado(TF_PesagemDesossaDetalhe& j) { return j.estacao().estado; }

    // What the station wrote to the scale so far.
    QByteArray recebido()
    {
        while (QTcpSocket* s = balanca->nextPendingConnection())
            conexoes << s;
        QByteArray tudo;
        for (QTcpSocket* s : std::as_const(conexoes))
            tudo += s->peek(s->bytesAvailable());
        return tudo;
    }

    // The window at the floor's two sizes, back at the large one afterwards. A size is asked
    // again, as a maximised window is fitted to the screen, until the fonts of the new height
    // let it take: nothing may hold the window larger. The small screen also leaves room for a
    // window manager's title bar.
    void fotografar(TF_PesagemDesossaDetalhe& janela, const QString& nome)
    {
        for (const QSize tamanho : {QSize(1366, 728), QSize(1366, 768), QSize(1920, 1080)}) {
            const auto redimensionar = [&janela, tamanho] {
                janela.resize(tamanho);
                return janela.size();
            };
            QTRY_COMPARE(redimensionar(), tamanho);
            if (tamanho.height() != 728)
                QVERIFY(screenshot(janela,
                                   QStringLiteral("telas-%1-%2").arg(nome).arg(tamanho.width())));
        }
    }

    void abrir(TF_PesagemDesossaDetalhe& janela)
    {
        janela.resize(1920, 1080);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.aberta());
        QVERIFY(!estado(janela).modo.bloqueada);
    }

    // The product typed and the field left, as the operator does.
    void produto(TF_PesagemDesossaDetalhe& janela, const QString& codigo)
    {
        janela.Edit3->setText(codigo);
        estado(janela).tela.Edit3.definirTexto(codigo);
        janela.Edit3Exit();
        QVERIFY(!janela.Label13->text().isEmpty());
    }

    // F1 until the weighing is open; automatic confirmation off, so a stable load stays on show.
    void pesagemAberta(TF_PesagemDesossaDetalhe& janela)
    {
        if (janela.CheckBox1->isChecked())
            janela.CheckBox1->click();
        if (janela.SpeedButton10->text().remove(u'&') != QString("F1-Encerrar"))
            QTest::keyClick(&janela, Qt::Key_F1);
        QVERIFY(estado(janela).modo.Pesando);
        QCOMPARE(janela.SpeedButton10->text().remove(u'&'), QString("F1-Encerrar"));
    }

    // The same frame a few times, as a scale repeats it.
    void pesar(TF_PesagemDesossaDetalhe& janela, double kg, bool estavel)
    {
        for (int i = 0; i < 3; ++i)
            janela.estacao().aquisicao.ssClientBalancaRead(quadro(kg, estavel));
        janela.renderizar();
    }

private slots:
    void init()
    {
        f.emplace();
        if (!f->ok())
            return;
        balanca.emplace();
        QVERIFY(balanca->listen(QHostAddress::LocalHost));
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = :p",
                {{"p", balanca->serverPort()}});
    }
    void cleanup()
    {
        conexoes.clear();
        f.reset();
        balanca.reset();
    }

    // The net as the scale settles: yellow while it moves, green once stable and usable, red
    // under the product's minimum (half its average weight) or below zero. Large, on the dark
    // panel, with the gross and the tare above it.
    void pesoLiquido_data()
    {
        QTest::addColumn<double>("kg");
        QTest::addColumn<bool>("estavel");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("liquido");
        // Product 1001: trolley 3.3 kg, minimum 5 kg.
        QTest::newRow("instavel") << 15.4 << false << "amarelo"
                                  << "12.100";
        QTest::newRow("estavel") << 15.4 << true << "verde"
                                 << "12.100";
        QTest::newRow("abaixo-do-minimo") << 4.2 << false << "vermelho"
                                          << "0.900";
        QTest::newRow("negativo") << 2.0 << true << "vermelho"
                                  << "-1.300";
    }
    void pesoLiquido()
    {
        if (!f->ok())
            return;
        QFETCH(double, kg);
        QFETCH(bool, estavel);
        QFETCH(QString, cor);
        QFETCH(QString, liquido);
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        produto(janela, "1001");
        pesagemAberta(janela);
        pesar(janela, kg, estavel);
        QVERIFY(janela.Panel9->isVisible());
        QCOMPARE(janela.Label8->text(), QString::number(kg, 'f', 3));
        QCOMPARE(janela.Label19->text(), QString("-3.300"));
        QCOMPARE(janela.Label22->text(), liquido);
        QCOMPARE(familia(janela.Label22), cor);
        QVERIFY(!janela.findChild<QLabel*>("lblSemComunicacao")->isVisible());
        // The net is the largest figure on the station.
        QVERIFY(janela.Label22->font().pixelSize() > janela.Label8->font().pixelSize());
        fotografar(janela, QString::fromLatin1(QTest::currentDataTag()));
    }

    // The four entry modes, chosen by the operator: the weight panel only where a scale weighs,
    // the label field in the reader modes, the typed weight in manual mode.
    void modos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("painelPeso");
        QTest::addColumn<bool>("etiqueta");
        QTest::newRow("modo-balanca") << int(feBalanca) << true << false;
        QTest::newRow("modo-manual") << int(feManual) << false << false;
        QTest::newRow("modo-leitor") << int(feLeitor) << false << true;
        QTest::newRow("modo-leitor-balanca") << int(feLeitorBalanca) << true << true;
    }
    void modos()
    {
        if (!f->ok())
            return;
        QFETCH(int, modo);
        QFETCH(bool, painelPeso);
        QFETCH(bool, etiqueta);
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        produto(janela, "1001");
        if (modo != feBalanca)
            janela.cxRadioGroup1Itens->button(modo)->click();
        QVERIFY(f->prompts().seen().isEmpty());
        QCOMPARE(estado(janela).formaEntrada(), modo);
        QVERIFY(janela.cxRadioGroup1Itens->button(modo)->isChecked());
        QCOMPARE(janela.Panel9->isVisible(), painelPeso);
        QCOMPARE(janela.Panel_Etiqueta->isVisible(), etiqueta);
        if (etiqueta)
            QVERIFY(janela.Edit6->isEnabled());
        if (modo == feManual)
            QVERIFY(janela.Edit2->isEnabled() && !janela.Edit2->isReadOnly());
        fotografar(janela, QString::fromLatin1(QTest::currentDataTag()));
    }

    // The hook panel: F8 hangs the product's hook, three hooks counted; then the balancim under
    // them. Each tare is readable in its field and adds to the tare on the weight panel.
    void gancheiraEBalancim()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        produto(janela, "1001");
        f->prompts().answer("de acordo com o produto informado", QMessageBox::Ok);
        QTest::keyClick(&janela, Qt::Key_F8);
        QVERIFY(janela.cbGancheira->isChecked());
        QCOMPARE(janela.edtTaraGancheira->Value(), 0.6);
        janela.SpinGancheira->setValue(3);
        pesagemAberta(janela);
        QVERIFY(janela.pnlTaraGancheira->isVisible());
        QVERIFY(janela.edtTaraGancheira->isVisible());
        QVERIFY(janela.SpinGancheira->isEnabled());
        QCOMPARE(janela.SpinGancheira->value(), 3);
        pesar(janela, 25, true);
        const double gancho = 0.6;
        QCOMPARE(janela.Label19->text(), "-" + QString::number(3.3 + gancho, 'f', 3));
        QCOMPARE(familia(janela.Label22), QString("verde"));
        fotografar(janela, "gancheira");

        janela.chkBalancim->click();
        QCOMPARE(f->prompts().seen().size(), 1); // F8's, none for the balancim
        QVERIFY(janela.edtTaraBalancim->isVisible());
        QCOMPARE(janela.edtTaraBalancim->Value(), 1.8);
        pesar(janela, 25, true);
        QCOMPARE(janela.Label19->text(), "-" + QString::number(3.3 + gancho + 1.8, 'f', 3));
        QCOMPARE(janela.Label22->text(), QString::number(25 - 3.3 - gancho - 1.8, 'f', 3));
        fotografar(janela, "balancim");
    }

    // The industrialised raw material weighed in a recipient on rods: the recipient panel in
    // place of the hook's, with the recipient, the rods and their totals.
    void recipiente()
    {
        if (!f->ok())
            return;
        f->recarregarContexto(
            {.idLinha = 2, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 4});
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        produto(janela, "2001");
        QVERIFY(janela.pnlRecipienteIndustrial->isVisible());
        QVERIFY(!janela.pnlTaraGancheira->isVisible());
        janela.edtVaras->setFocus();
        QTRY_VERIFY(janela.edtVaras->hasFocus());
        janela.edtVaras->selectAll();
        QTest::keyClicks(janela.edtVaras, "4");
        janela.Edit3->setFocus(); // leaving the rods applies them
        QTRY_COMPARE(estado(janela).peso.vTaraTotalVara, 1.0);
        janela.renderizar();
        QCOMPARE(janela.findChild<QLabel*>("lblTaraVara")->text(), QString("1.000"));
        QCOMPARE(janela.findChild<QLabel*>("lblTaraTotalRecipiente")->text(),
                 QString::number(estado(janela).peso.vTaraTotalRecipiente, 'f', 3));
        pesagemAberta(janela);
        pesar(janela, 18.5, true);
        QCOMPARE(janela.Label19->text(),
                 "-" + QString::number(estado(janela).peso.vTaraTotalRecipiente, 'f', 3));
        fotografar(janela, "recipiente");
    }

    // The polled scale chosen in the combo: F5 asks it for a weight (the request character on
    // its socket) and the panel says a weight is awaited until it answers.
    void balancaSobDemanda()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        produto(janela, "1001");
        const int item = janela.cmbBalanca->findText("SOB DEMANDA", Qt::MatchContains);
        QVERIFY(item > 0);
        janela.cmbBalanca->setCurrentIndex(item);
        emit janela.cmbBalanca->activated(item);
        QVERIFY(estado(janela).balancas.prix());
        QTRY_VERIFY(janela.estacao().dispositivos.balancaConectada());
        pesagemAberta(janela);
        QTest::keyClick(&janela, Qt::Key_F5);
        QVERIFY(f->prompts().seen().isEmpty());
        QVERIFY(estado(janela).peso.pedidoPrix);
        QVERIFY(janela.lblAguardandoPesagem->isVisible());
        QTRY_VERIFY(recebido().contains('\x05'));
        fotografar(janela, "sob-demanda-aguardando");
    }

    // A lot not started by production control: F1 warns, then every input stays disabled and
    // only the way out works.
    void bloqueio()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        ContextoEstacao& c = janela.estacao().contexto;
        c.ordens[c.atual].setValue("situacao_tabela_pcp", "Programada");
        estado(janela).ordem.utiliza_controle_producao = 1;
        f->prompts().answer("não foi iniciada pelo Controle de Produção", QMessageBox::Ok);
        QTest::keyClick(&janela, Qt::Key_F1);
        QVERIFY(estado(janela).modo.bloqueada);
        QVERIFY(!janela.B_Confirma->isEnabled());
        QVERIFY(!janela.Edit3->isEnabled() || janela.Edit3->isReadOnly());
        QVERIFY(!janela.SpeedButton10->isEnabled());
        QVERIFY(janela.B_Sair->isEnabled());
        fotografar(janela, "bloqueada");
    }

    // The scale's socket goes away under a load: no weight is left on the panel and the loss is
    // said where the weight is read; the next frame of a scale back brings the weights again.
    void balancaPerdida()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        abrir(janela);
        auto* aviso = janela.findChild<QLabel*>("lblSemComunicacao");
        QVERIFY(aviso);
        // A healthy station shows no loss.
        QVERIFY(!aviso->isVisible());
        produto(janela, "1001");
        pesagemAberta(janela);
        QTRY_VERIFY(balanca->hasPendingConnections());
        QTcpSocket* lado = balanca->nextPendingConnection();
        pesar(janela, 15.4, true);
        QCOMPARE(familia(janela.Label22), QString("verde"));

        balanca->close();
        lado->abort();
        QTRY_VERIFY(estado(janela).peso.semComunicacao);
        janela.renderizar();
        QVERIFY(aviso->isVisible());
        QVERIFY(!aviso->text().isEmpty());
        QVERIFY(!janela.Label22->text().contains(QRegularExpression("[0-9]")));
        QVERIFY(!janela.Label8->text().contains(QRegularExpression("[0-9]")));
        fotografar(janela, "balanca-perdida");

        pesar(janela, 0, true);
        QVERIFY(!aviso->isVisible());
        QVERIFY(janela.Label22->text().contains(QRegularExpression("[0-9]")));
    }
};

ZERAN_TEST_MAIN(TestTelas)
#include "tst_telas.moc"
