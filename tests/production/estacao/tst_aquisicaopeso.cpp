// How scale messages become the weight on the panel and the weight a confirmation takes, on a
// whole station without its window: the fixed routine of the three indicator brands and the
// generic parser, the arming rule, the colours, the automatic confirmation and the messages held
// while a prompt or a confirmation is over the station, the delay line of the generic routine,
// the polled scale, manual weighing, b_Liga's file and the lost scale.
//
// Frames: the simulator's "toledo" and "generic" frames, and LIDER and DIGITRON frames built by
// hand with the positions the list's scale parameters give:
//   LIDER     STX, the weight with a decimal comma, the stability character, ETX
//   DIGITRON  STX, the stability character, seven characters of weight, ETX

#include "host/core/dialogs.h"
#include "production/estacao/estacaopesagem.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tools/scalesim/scalesim.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlField>
#include <QTemporaryDir>
#include <QTest>

using namespace zeran;
using zeran::sim::ScaleSimulator;
using zeran::test::EstacaoFixture;

namespace {

const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");
const QString kAbrirPesagem = QStringLiteral("É Necessário abrir a pesagem! ");

QSqlRecord registroDe(const QVariantMap& valores)
{
    QSqlRecord r;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        QSqlField campo(it.key(), it.value().metaType());
        campo.setValue(it.value());
        r.append(campo);
    }
    return r;
}

QString cor(const QColor& c)
{
    return zeran::test::familiaCor(c);
}

void girar()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestAquisicaoPeso : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    std::optional<EstacaoPesagem> e;
    ScaleSimulator sim;
    QString marca; // the brand the frames are built for; "G" the generic routine
    int confirmacoes = 0;

    Estado& s() { return e->estado; }

    // The station in scale mode with the weighing open, reading frames of this brand.
    void montar(const QString& m, double minimo = 0, int numeroDecimais = 3)
    {
        marca = m;
        f->contexto.numero_decimais = numeroDecimais;
        f->contexto.parametroBalanca = registroDe({{"balanca", m == "G" ? "TOLEDO" : m},
                                                   {"inicio_string", 2},
                                                   {"fim_string", 3},
                                                   {"posicoes_estab", 2},
                                                   {"posicoes_peso", 3},
                                                   {"tamanho_string", 7},
                                                   {"caracter_estab", "E"}});
        e.emplace(f->contexto);
        Estado& st = e->estado;
        TParametrizacaoPeriferico& p = st.balancas.parametroPeriferico;
        p.TipoRotinaBalanca = m == "G" ? QStringLiteral("G") : QStringLiteral("F");
        p.PosicoesInicioEstab = 2;
        p.CaracterEstab = QStringLiteral("E");
        p.PosicoesInicioPeso = 3;
        p.TamanhoString = 7;
        p.NumeroDecimais = 3;
        p.UtilizaEstabilizacaoBalanca = 1;
        p.QuantidadeVerificacaoPeso = 2;
        p.CaracterInicio = 2;
        p.CaracterFim = 3;
        e->dispositivos.configurarBalancaGenerica();
        e->dispositivos.ComDataPacketBalanca.setStartString(STX);
        e->dispositivos.ComDataPacketBalanca.setStopString(ETX);
        st.setFormaEntrada(feBalanca);
        st.produto.PesoMinimoBalanca = minimo;
        st.modo.Pesando = true;
        st.modo.Nova_Pesagem = true;
        st.tela.SpeedButton10.definirFonte(QT_TRANSLATE_NOOP("zeran::Tela", "F1-E&ncerrar"));
        st.tela.b_Liga.marcado = true;
        st.tela.CheckBox1.mostrar(true);
        st.tela.CheckBox1.marcado = false;
        st.tela.B_Confirma.habilitar(false);
        st.tela.Edit2.valor = QVariant();
    }
    void comTara(double tara)
    {
        s().tela.NumEdit1.valor = tara;
        e->pesoTaras.mostrarTara(tara);
    }
    // The automatic confirmation, counted instead of run; like a confirmation that records, it
    // disarms the station.
    void contarConfirmacoes()
    {
        s().tela.CheckBox1.mostrar(true);
        s().tela.CheckBox1.marcado = true;
        e->cliques.B_ConfirmaClick = [this] {
            ++confirmacoes;
            s().modo.Nova_Pesagem = false;
        };
    }
    void comPrix()
    {
        TParametrizacaoPeriferico& p = s().balancas.parametroPeriferico;
        p.protocoloBalancaPrix = 1;
        p.ComandoLeituraPrix = 'P';
        e->dispositivos.configurarBalancaGenerica();
        s().tela.CheckBox1.marcado = false;
        s().tela.CheckBox1.mostrar(false);
        s().tela.lblAguardandoPesagem.mostrar(true);
    }

    QString quadro(double kg, bool estavel) const
    {
        const QChar mark = estavel ? u'E' : u'I';
        if (marca == QLatin1String("LIDER"))
            return STX + QStringLiteral(" %1").arg(kg, 0, 'f', 3).replace(u'.', u',') + mark + ETX;
        if (marca == QLatin1String("DIGITRON"))
            return STX + mark + QStringLiteral("%1").arg(kg, 7, 'f', 3) + ETX;
        ScaleSimulator fonte;
        fonte.setRate(0);
        fonte.setFormat(marca == QLatin1String("TOLEDO") ? ScaleSimulator::Format::Toledo
                                                         : ScaleSimulator::Format::Generic);
        return QString::fromLatin1(fonte.frame(kg, estavel));
    }
    // "E12" stable 12 kg, "I0.5" unstable 0.5 kg; each frame read like the port delivers it.
    void tocar(const QString& sequencia)
    {
        for (const QString& passo : sequencia.split(u' ', Qt::SkipEmptyParts)) {
            e->aquisicao.ComDataPacketBalancaPacket(
                quadro(passo.mid(1).toDouble(), passo.startsWith(u'E')));
            girar();
        }
    }
    void enviar(double kg, bool estavel)
    {
        e->aquisicao.ComDataPacketBalancaPacket(quadro(kg, estavel));
    }

private slots:
    void initTestCase() { sim.setRate(0); }
    void init()
    {
        confirmacoes = 0;
        f.emplace();
        if (!f->ok())
            return;
    }
    void cleanup()
    {
        e.reset();
        f.reset();
    }

    // ------------------------------------------------------------------ readings by brand
    void leituraPorMarca_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("bruto"); // Label8; "" the message is ignored
        QTest::addColumn<QString>("cor");

        // TOLEDO: stability is the 3rd character, the weight the 6 characters from the 5th.
        QTest::newRow("toledo estável")
            << "TOLEDO" << 3 << STX + " E 012345000000" + ETX << "12.345"
            << "verde";
        QTest::newRow("toledo instável")
            << "TOLEDO" << 3 << STX + " I 012345000000" + ETX << "12.345"
            << "amarelo";
        QTest::newRow("toledo dois decimais")
            << "TOLEDO" << 2 << STX + " E 012345000000" + ETX << "123.450"
            << "verde";
        QTest::newRow("toledo sem início") << "TOLEDO" << 3 << "# E 012345000000" + ETX << ""
                                           << "";
        QTest::newRow("toledo sem fim") << "TOLEDO" << 3 << STX + " E 012345000000"
                                        << ""
                                        << "";
        QTest::newRow("toledo fim antes do início")
            << "TOLEDO" << 3 << ETX + STX + " E 012345000000"
            << ""
            << "";
        QTest::newRow("toledo peso com letra")
            << "TOLEDO" << 3 << STX + " E 01A345000000" + ETX << ""
            << "";
        QTest::newRow("toledo cortado") << "TOLEDO" << 3 << STX + " E 01" + ETX << ""
                                        << "";
        QTest::newRow("toledo ruído") << "TOLEDO" << 3 << QStringLiteral("\x7f\x12\xff#@!") << ""
                                      << "";
        // LIDER: the last character of the frame's content is the stability character.
        QTest::newRow("lider estável") << "LIDER" << 0 << STX + " 12,345E" + ETX << "12.345"
                                       << "verde";
        QTest::newRow("lider instável") << "LIDER" << 0 << STX + " 12,345I" + ETX << "12.345"
                                        << "amarelo";
        QTest::newRow("lider último quadro")
            << "LIDER" << 0 << STX + " 11,000E" + ETX + STX + " 12,345E" + ETX << "12.345"
            << "verde";
        QTest::newRow("lider sem fim") << "LIDER" << 0 << STX + " 12,345E"
                                       << ""
                                       << "";
        QTest::newRow("lider lixo") << "LIDER" << 0 << STX + " 1x,345E" + ETX << ""
                                    << "";
        QTest::newRow("lider vazio") << "LIDER" << 0 << STX + ETX << ""
                                     << "";
        // DIGITRON: stability and weight at the list's positions; only the weight's digits.
        QTest::newRow("digitron estável") << "DIGITRON" << 3 << STX + "E 12.500" + ETX << "12.500"
                                          << "verde";
        QTest::newRow("digitron instável") << "DIGITRON" << 3 << STX + "I 12.500" + ETX << "12.500"
                                           << "amarelo";
        QTest::newRow("digitron sem início") << "DIGITRON" << 3 << "#E 12.500" + ETX << "12.500"
                                             << "verde";
        QTest::newRow("digitron negativo") << "DIGITRON" << 3 << STX + "E-12.500" + ETX << "-12.500"
                                           << "vermelho";
        QTest::newRow("digitron negativo instável")
            << "DIGITRON" << 3 << STX + "I -2.500" + ETX << "-2.500"
            << "vermelho";
        QTest::newRow("digitron sem dígitos") << "DIGITRON" << 3 << STX + "E  -.-  " + ETX << ""
                                              << "";
        // Another brand has no reading.
        QTest::newRow("outra marca") << "OUTRA" << 3 << STX + " E 012345000000" + ETX << ""
                                     << "";
    }
    void leituraPorMarca()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        QFETCH(int, decimais);
        QFETCH(QString, mensagem);
        QFETCH(QString, bruto);
        QFETCH(QString, cor);
        montar(m, 0, decimais);
        s().tela.Label8.definirTexto(QStringLiteral("antes"));
        s().tela.Label22.definirTexto(QStringLiteral("antes"));
        s().modo.Nova_Pesagem = false;
        s().peso.contador = 1;
        s().peso.nPeso1 = 7;

        e->aquisicao.ComDataPacketBalancaPacket(mensagem);
        girar();

        if (bruto.isEmpty()) {
            QCOMPARE(s().tela.Label8.texto, QStringLiteral("antes"));
            QCOMPARE(s().tela.Label22.texto, QStringLiteral("antes"));
            // An unusable message is no reading: it neither re-arms nor touches the comparison.
            QCOMPARE(s().modo.Nova_Pesagem, false);
            QCOMPARE(s().peso.contador, 1);
            QCOMPARE(s().peso.nPeso1, 7.0);
        } else {
            QCOMPARE(s().tela.Label8.texto, bruto);
            QCOMPARE(::cor(s().tela.Label22.corFonte), cor);
        }
        QVERIFY(!s().tela.Edit2.valor.isValid());
    }

    // A negative DIGITRON reading is never a weight to take, however often it comes.
    void digitronNegativoNuncaTomado()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("DIGITRON"));
        contarConfirmacoes();
        for (int i = 0; i < 4; ++i) {
            e->aquisicao.ComDataPacketBalancaPacket(STX + "E-12.500" + ETX);
            girar();
        }
        QVERIFY(!s().tela.Edit2.valor.isValid());
        QVERIFY(s().peso.Peso_Gravar <= 0);
        QCOMPARE(confirmacoes, 0);
        QCOMPARE(s().tela.Label22.texto, QStringLiteral("-12.500"));
    }

    // ------------------------------------------------------------------ arming
    void armar_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<bool>("armado");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("tara");
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<int>("tomadas");
        QTest::addColumn<bool>("armadoNoFim");

        for (const char* m : {"TOLEDO", "LIDER", "DIGITRON"}) {
            auto linha = [&](const char* nome) {
                return &QTest::newRow(qPrintable(
                    QStringLiteral("%1 %2").arg(QString::fromLatin1(m), QString::fromUtf8(nome))));
            };
            *linha("duas estáveis iguais") << m << true << 0.0 << 0.0 << "E12 E12" << 1 << false;
            *linha("uma estável só") << m << true << 0.0 << 0.0 << "E12" << 0 << true;
            *linha("instável no meio") << m << true << 0.0 << 0.0 << "E12 I12 E12" << 0 << true;
            *linha("instável no meio e duas")
                << m << true << 0.0 << 0.0 << "E12 I12 E12 E12" << 1 << false;
            *linha("estáveis diferentes")
                << m << true << 0.0 << 0.0 << "E12 E12.5 E12.5" << 1 << false;
            *linha("uma vez por carga")
                << m << true << 0.0 << 0.0 << "E12 E12 E12 E12 E12" << 1 << false;
            *linha("instável rearma")
                << m << true << 0.0 << 0.0 << "E12 E12 I12 E12 E12" << 2 << false;
            *linha("abaixo de 1 kg rearma")
                << m << true << 0.0 << 0.0 << "E12 E12 E0.999 E12 E12" << 2 << false;
            *linha("1 kg não rearma")
                << m << true << 0.0 << 0.0 << "E12 E12 E1 E1 E12 E12" << 1 << false;
            *linha("menos de 1 kg nunca")
                << m << true << 0.0 << 0.0 << "E0.5 E0.5 E0.5" << 0 << true;
            *linha("desarmada") << m << false << 0.0 << 0.0 << "E12 E12 E12" << 0 << false;
            *linha("desarmada e vazia") << m << false << 0.0 << 0.0 << "E0 E12 E12" << 1 << false;
            *linha("líquido zero") << m << true << 0.0 << 12.0 << "E12 E12" << 0 << true;
        }
        // The generic routine takes the first stable reading once armed, and re-arms only on an
        // unstable one at or under 1 kg net or the scale's minimum.
        QTest::newRow("G estável armada") << "G" << true << 0.0 << 0.0 << "E12" << 1 << false;
        QTest::newRow("G uma vez por carga")
            << "G" << true << 0.0 << 0.0 << "E12 E12 I12 E12" << 1 << false;
        QTest::newRow("G desarmada") << "G" << false << 0.0 << 0.0 << "E12 E12" << 0 << false;
        QTest::newRow("G vazia rearma") << "G" << false << 0.0 << 0.0 << "I0 E12" << 1 << false;
        QTest::newRow("G 1 kg rearma") << "G" << false << 0.0 << 0.0 << "I1 E12" << 1 << false;
        QTest::newRow("G acima de 1 kg não")
            << "G" << false << 0.0 << 0.0 << "I1.001 E12" << 0 << false;
        QTest::newRow("G estável leve não rearma")
            << "G" << false << 0.0 << 0.0 << "E0.5 E12" << 0 << false;
        QTest::newRow("G 1 kg líquido com tara")
            << "G" << false << 0.0 << 3.3 << "I4.3 E12" << 1 << false;
        QTest::newRow("G acima de 1 kg líquido")
            << "G" << false << 0.0 << 3.3 << "I4.4 E12" << 0 << false;
        QTest::newRow("G no mínimo") << "G" << false << 5.0 << 0.0 << "I5 E12" << 1 << false;
        QTest::newRow("G acima do mínimo")
            << "G" << false << 5.0 << 0.0 << "I5.1 E12" << 0 << false;
        QTest::newRow("G duas cargas")
            << "G" << true << 0.0 << 0.0 << "E12 I0 I7 E13" << 2 << false;
        QTest::newRow("G líquido negativo") << "G" << true << 0.0 << 13.0 << "E12" << 0 << true;
    }
    void armar()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        QFETCH(bool, armado);
        QFETCH(double, minimo);
        QFETCH(double, tara);
        QFETCH(QString, sequencia);
        QFETCH(int, tomadas);
        QFETCH(bool, armadoNoFim);
        montar(m, minimo, m == QLatin1String("LIDER") ? 0 : 3);
        comTara(tara);
        contarConfirmacoes();
        s().modo.Nova_Pesagem = armado;
        if (m != QLatin1String("G"))
            e->aquisicao.reiniciarEstabilidade();

        tocar(sequencia);

        QCOMPARE(confirmacoes, tomadas);
        QCOMPARE(s().modo.Nova_Pesagem, armadoNoFim);
        if (tomadas > 0) {
            const double ultimo = sequencia.split(u' ').last().mid(1).toDouble();
            QCOMPARE(s().tela.Edit2.valor.toDouble(), ultimo - tara);
        } else {
            QVERIFY(!s().tela.Edit2.valor.isValid());
        }
    }

    // Without the automatic confirmation, a taken weight waits in Edit2 for F5.
    void tomadaSemAutomatica()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        s().tela.CheckBox1.marcado = false;
        e->cliques.B_ConfirmaClick = [this] { ++confirmacoes; };
        tocar(QStringLiteral("I12 E12"));
        QVERIFY(!s().tela.B_Confirma.habilitado);
        tocar(QStringLiteral("E12"));
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 12.0);
        QVERIFY(s().tela.B_Confirma.habilitado);
        QCOMPARE(confirmacoes, 0);
    }

    // A mode change sets the tare shown to the trolley's (not to 0): the taken weight is the net.
    void taraExibidaNoPesoTomado_data()
    {
        QTest::addColumn<QString>("m");
        for (const char* m : {"TOLEDO", "LIDER", "DIGITRON", "G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void taraExibidaNoPesoTomado()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        montar(m, 0, m == QLatin1String("LIDER") ? 0 : 3);
        comTara(3.3);
        tocar(QStringLiteral("E12 E12"));
        QCOMPARE(qRound(s().peso.Peso_Gravar * 1000), 8700);
        QCOMPARE(qRound(s().tela.Edit2.valor.toDouble() * 1000), 8700);
        QCOMPARE(s().tela.Label22.texto, QStringLiteral("8.700"));
    }

    // ------------------------------------------------------------------ closed weighing
    void pesagemFechada_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<bool>("porTecla"); // F2, F3, F4, F6, F11 left Pesando as it was
        for (const char* m : {"TOLEDO", "LIDER", "DIGITRON", "G"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Pesando falso").arg(m)))
                << QString::fromLatin1(m) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 fechada por tecla").arg(m)))
                << QString::fromLatin1(m) << true;
        }
    }
    void pesagemFechada()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        QFETCH(bool, porTecla);
        const bool generica = m == QLatin1String("G");
        montar(m, 0, m == QLatin1String("LIDER") ? 0 : 3);
        contarConfirmacoes();
        if (porTecla) {
            s().modo.fechadaPorTecla = true;
            s().modo.Pesando = true;
        } else {
            s().modo.Pesando = false;
        }
        s().modo.Nova_Pesagem = false;
        s().tela.Label8.definirTexto(QStringLiteral("0.000"));
        s().peso.Peso_Gravar = 0;

        // A load, then the scale emptied: only the generic routine re-arms, nothing is shown.
        tocar(QStringLiteral("I12 E12 E12 E12 I0 E0"));
        QCOMPARE(s().modo.Nova_Pesagem, generica);
        QCOMPARE(confirmacoes, 0);
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("0.000"));
        QCOMPARE(s().peso.Peso_Gravar, 0.0);
        QVERIFY(!s().tela.Edit2.valor.isValid());
        QCOMPARE(s().modo.Pesando, porTecla);

        // Opened again (F1): the arming rules apply to the next load.
        s().modo.fechadaPorTecla = false;
        s().modo.Pesando = true;
        tocar(QStringLiteral("I0 E12 E12"));
        QCOMPARE(confirmacoes, 1);
    }

    // ------------------------------------------------------------------ v_validar_nova_pesagem
    void validarNovaPesagem_data()
    {
        QTest::addColumn<double>("bruto");
        QTest::addColumn<bool>("tomada");
        // Tare 3.3; the newest weighing recorded 8.70, an older one 5.00.
        QTest::newRow("igual") << 12.0 << false;
        QTest::newRow("igual a 2 casas") << 12.004 << false;
        QTest::newRow("diferente") << 12.01 << true;
        QTest::newRow("igual à mais antiga") << 8.3 << true;
    }
    void validarNovaPesagem()
    {
        if (!f->ok())
            return;
        QFETCH(double, bruto);
        QFETCH(bool, tomada);
        montar(QStringLiteral("G"));
        comTara(3.3);
        contarConfirmacoes();
        s().consultas.Q_Principal = {registroDe({{"numero", 2}, {"peso", 8.70}}),
                                     registroDe({{"numero", 1}, {"peso", 5.00}})};
        s().peso.v_validar_nova_pesagem = true;
        s().modo.Nova_Pesagem = true;
        enviar(bruto, true);
        girar();
        QCOMPARE(confirmacoes, tomada ? 1 : 0);
        QCOMPARE(s().peso.v_validar_nova_pesagem, false);
        // Once checked, the next load is armed as usual.
        tocar(QStringLiteral("I0 E12"));
        QCOMPARE(confirmacoes, tomada ? 2 : 1);
    }

    // ------------------------------------------------------------------ colours
    void cores_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("tara");
        QTest::addColumn<double>("kg");
        QTest::addColumn<bool>("estavel");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("liquido");

        for (const char* m : {"TOLEDO", "DIGITRON"}) {
            const QString b = QString::fromLatin1(m);
            QTest::newRow(qPrintable(b + " estável")) << b << 2.0 << 1.5 << 12.0 << true << "verde"
                                                      << "10.500";
            QTest::newRow(qPrintable(b + " instável"))
                << b << 2.0 << 1.5 << 12.0 << false << "amarelo"
                << "10.500";
            QTest::newRow(qPrintable(b + " abaixo do mínimo"))
                << b << 2.0 << 0.0 << 1.5 << true << "vermelho"
                << "1.500";
            QTest::newRow(qPrintable(b + " abaixo do mínimo instável"))
                << b << 2.0 << 0.0 << 1.5 << false << "vermelho"
                << "1.500";
        }
        QTest::newRow("G estável") << "G" << 2.0 << 1.5 << 12.0 << true << "verde"
                                   << "10.500";
        QTest::newRow("G estável negativo") << "G" << 0.0 << 3.0 << 2.0 << true << "vermelho"
                                            << "-1.000";
        QTest::newRow("G instável") << "G" << 2.0 << 1.5 << 12.0 << false << "amarelo"
                                    << "10.500";
        QTest::newRow("G instável no mínimo") << "G" << 2.0 << 0.0 << 2.0 << false << "amarelo"
                                              << "2.000";
        QTest::newRow("G instável abaixo do mínimo")
            << "G" << 2.0 << 0.0 << 1.5 << false << "vermelho"
            << "1.500";
    }
    void cores()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        QFETCH(double, minimo);
        QFETCH(double, tara);
        QFETCH(double, kg);
        QFETCH(bool, estavel);
        QFETCH(QString, cor);
        QFETCH(QString, liquido);
        montar(m, minimo);
        comTara(tara);
        enviar(kg, estavel);
        girar();
        QCOMPARE(s().tela.Label8.texto, QString::number(kg, 'f', 3));
        QCOMPARE(s().tela.Label22.texto, liquido);
        QCOMPARE(::cor(s().tela.Label22.corFonte), cor);
    }

    // ------------------------------------------------------------------ the line as it comes
    // Garbage, line noise and cut frames through the station's framer never change the display
    // nor the arming; the whole frames among them are read.
    void lixoNaLinha_data()
    {
        QTest::addColumn<QString>("m");
        for (const char* m : {"TOLEDO", "G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void lixoNaLinha()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        montar(m);
        contarConfirmacoes();
        Framer& framer = e->dispositivos.ComDataPacketBalanca;
        framer.feed(quadro(7, false).toLatin1());
        girar();
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("7.000"));
        const Exibicao label22 = s().tela.Label22;
        const bool nova = s().modo.Nova_Pesagem;

        const QByteArray cortado = quadro(12, true).toLatin1().left(5);
        const QList<QByteArray> lixo = {
            QByteArray("\x00\xff\x13garbage", 10),
            cortado,
            QByteArray("\x02\x02\x02"),
            QByteArray("\x03\x03"),
            QByteArray("\x02\x7f\x80\x81\x82\x83\x84\x85\x86\x87\x03"),
            QByteArray("\x02") + QByteArray(40, 'E') + QByteArray("\x03"),
            QByteArray("\x02") + QByteArray(3, 'E') + QByteArray("\x03"),
        };
        for (int i = 0; i < 3; ++i) {
            for (const QByteArray& b : lixo) {
                framer.feed(b);
                girar();
                QCOMPARE(s().tela.Label8.texto, QStringLiteral("7.000"));
                QCOMPARE(s().tela.Label22, label22);
                QCOMPARE(s().modo.Nova_Pesagem, nova);
                QCOMPARE(confirmacoes, 0);
            }
        }
        // A cut frame is not glued to the next one; the next whole frame is read.
        framer.feed(cortado + quadro(12, true).toLatin1());
        girar();
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("12.000"));
    }

    // A socket without start and stop characters hands each read's text to the routine: a frame
    // cut by the network is no reading (a cut "empty scale" would re-arm under a load).
    void quadroCortadoNoSocket_data()
    {
        QTest::addColumn<QString>("m");
        for (const char* m : {"TOLEDO", "DIGITRON", "G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void quadroCortadoNoSocket()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        montar(m);
        contarConfirmacoes();
        tocar(QStringLiteral("I0 E12 E12"));
        QCOMPARE(confirmacoes, 1);
        const QString label8 = s().tela.Label8.texto;
        // The scale still shows the load; the network cuts one of its frames in two.
        const QString inteiro = quadro(12, false);
        for (int corte = 1; corte < inteiro.size() - 1; ++corte) {
            e->aquisicao.ssClientBalancaRead(inteiro.left(corte));
            girar();
            e->aquisicao.ssClientBalancaRead(inteiro.mid(corte));
            girar();
            QCOMPARE(s().tela.Label8.texto, label8);
        }
        QCOMPARE(s().modo.Nova_Pesagem, false);
        tocar(QStringLiteral("E12 E12"));
        QCOMPARE(confirmacoes, 1);
    }

    // ------------------------------------------------------------------ TempoEspera
    void tempoEspera()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        s().balancas.parametroPeriferico.TempoEspera = 60;
        qint64 agora = 1000;
        e->aquisicao.relogio = [&agora] { return agora; };

        enviar(5, false); // at 1000
        // No wait on the window's thread: the call returns with nothing read yet.
        QCOMPARE(s().tela.Label8.texto, QString());
        agora = 1030;
        enviar(6, false); // at 1030
        agora = 1050;
        QTest::qWait(150);
        QCOMPARE(s().tela.Label8.texto, QString()); // neither is due on the clock yet

        agora = 1060;
        QTRY_COMPARE(s().tela.Label8.texto, QStringLiteral("5.000"));
        QTest::qWait(100);
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("5.000")); // the second waits its turn
        agora = 1090;
        QTRY_COMPARE(s().tela.Label8.texto, QStringLiteral("6.000"));

        // Many at once come out in the order they came in.
        QStringList vistos;
        connect(&e->aquisicao, &AquisicaoPeso::alterado, this,
                [&] { vistos << s().tela.Label8.texto; });
        for (int i = 1; i <= 5; ++i)
            enviar(10 + i, false);
        agora = 2000;
        QTRY_COMPARE(s().tela.Label8.texto, QStringLiteral("15.000"));
        vistos.removeDuplicates();
        QCOMPARE(vistos, QStringList({"11.000", "12.000", "13.000", "14.000", "15.000"}));
    }

    // ------------------------------------------------------------------ automatic confirmation
    // It starts once the frame's handler returned, runs the confirmation (refused: no product),
    // and frames and keys arriving meanwhile start no second one: a load placed
    // and removed while the message is open is never taken.
    void confirmacaoAutomatica_data()
    {
        QTest::addColumn<QString>("m");
        for (const char* m : {"TOLEDO", "G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void confirmacaoAutomatica()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        montar(m);
        s().tela.CheckBox1.marcado = true;
        comTara(1.0);
        // Armed, and one stable reading short of the take.
        s().modo.Nova_Pesagem = false;
        tocar(m == QLatin1String("G") ? QStringLiteral("I0") : QStringLiteral("I0 E12"));

        bool confirmando = false;
        bool aberto = false;
        QString label8Durante;
        f->recusaSemProduto([&] {
            confirmando = s().modo.confirmando;
            aberto = promptOpen();
            // Another load placed, settled and removed while the message is up, and F5.
            for (const char* passo : {"I0", "I20", "E20", "E20", "E20", "I5", "I0"}) {
                const QString p = QString::fromLatin1(passo);
                enviar(p.mid(1).toDouble(), p.startsWith(u'E'));
                QCoreApplication::processEvents();
            }
            e->cliques.B_ConfirmaClick();
            label8Durante = s().tela.Label8.texto;
        });
        enviar(12, true);
        // Not inside the frame's handler.
        QCOMPARE(f->prompts().seen().size(), 0);
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 11.0);
        QTRY_COMPARE(f->prompts().seen().size(), 1);
        QVERIFY(confirmando);
        QVERIFY(aberto);
        QCOMPARE(label8Durante, QStringLiteral("12.000")); // held, not read
        girar();
        QTest::qWait(50);
        girar();
        // Only the newest held frame was read: the empty scale.
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("0.000"));
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 11.0);
        QCOMPARE(f->prompts().seen().size(), 1);
        QVERIFY(f->prompts().verifyDone());

        // The next load is confirmed once.
        f->recusaSemProduto();
        tocar(QStringLiteral("I0 E13 E13 E13 E13"));
        QTRY_COMPARE(f->prompts().seen().size(), 2);
        girar();
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 12.0);
        QCOMPARE(f->prompts().seen().size(), 2);
    }

    // The same load is not confirmed again by itself until the station re-arms; F5 still runs.
    void umaVezPorCarga()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        s().tela.CheckBox1.marcado = true;
        f->recusaSemProduto();
        tocar(QStringLiteral("E12 E12"));
        QTRY_COMPARE(f->prompts().seen().size(), 1);
        tocar(QStringLiteral("E12 E12 E12 E12"));
        girar();
        QCOMPARE(f->prompts().seen().size(), 1);
        // Not by disarming the station: the weight stays taken and F5 usable, for the
        // confirmation to record.
        QVERIFY(s().modo.Nova_Pesagem);
        QVERIFY(s().tela.B_Confirma.habilitado);
        f->recusaSemProduto();
        e->cliques.B_ConfirmaClick();
        QCOMPARE(f->prompts().seen().size(), 2);
        f->recusaSemProduto();
        tocar(QStringLiteral("I12 E12 E12"));
        QTRY_COMPARE(f->prompts().seen().size(), 3);
    }

    // F5 pressed after the load was taken but before its automatic confirmation started: one
    // confirmation of that load, not two.
    void f5AntesDaAutomatica()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        s().tela.CheckBox1.marcado = true;
        f->recusaSemProduto();
        enviar(12, true);
        enviar(12, true);
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 12.0);
        e->cliques.B_ConfirmaClick();
        QCOMPARE(f->prompts().seen().size(), 1);
        girar();
        QTest::qWait(20);
        girar();
        QCOMPARE(f->prompts().seen().size(), 1);
    }

    // Any message over the station holds the frames; when it closes only the newest is read.
    void quadrosDuranteMensagem()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        contarConfirmacoes();
        tocar(QStringLiteral("I0 E3"));
        QString durante;
        f->prompts().answer(QStringLiteral("x"), QMessageBox::Ok, [&] {
            for (const char* passo : {"E12", "E12", "E12", "I3"}) {
                const QString p = QString::fromLatin1(passo);
                enviar(p.mid(1).toDouble(), p.startsWith(u'E'));
                QCoreApplication::processEvents();
            }
            durante = s().tela.Label8.texto;
        });
        e->avisos.atencao(QStringLiteral("x"));
        QCOMPARE(durante, QStringLiteral("3.000"));
        girar();
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("3.000"));
        QCOMPARE(::cor(s().tela.Label22.corFonte), QStringLiteral("amarelo"));
        QCOMPARE(confirmacoes, 0);
        QVERIFY(!s().tela.Edit2.valor.isValid());
    }

    // ------------------------------------------------------------------ polled scale
    void prixPedido()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        comPrix();
        s().modo.Nova_Pesagem = false;
        e->cliques.B_ConfirmaClick();
        QCOMPARE(f->prompts().seen().size(), 0); // no refusal: the request is the step
        QCOMPARE(s().peso.pedidoPrix, true);
        QCOMPARE(s().modo.Pesando, false);
        QCOMPARE(s().modo.Nova_Pesagem, true);
        QVERIFY(s().tela.lblAguardandoPesagem.visivel);
        QVERIFY(!s().v_erro);
        QCOMPARE(f->sounds().sounds(), 0);
    }

    // Another scale chosen with a request pending: the readings are the open weighing's again
    // (F1 still says so) and the next scale's first message is no answer.
    void prixTrocaDeBalanca()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        comPrix();
        e->cliques.B_ConfirmaClick();
        QVERIFY(s().peso.pedidoPrix);
        QCOMPARE(s().modo.Pesando, false);
        emit e->dispositivos.balancaEscolhida();
        QCOMPARE(s().peso.pedidoPrix, false);
        QCOMPARE(s().modo.Pesando, true);
    }

    // A load taken just before a message opens: its automatic confirmation waits for the
    // message to close, never running over it.
    void automaticaEsperaMensagem()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        contarConfirmacoes();
        enviar(12, true);
        enviar(12, true); // taken; its confirmation is queued
        int durante = -1;
        f->prompts().answer(QStringLiteral("x"), QMessageBox::Ok, [&] {
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            durante = confirmacoes;
        });
        e->avisos.atencao(QStringLiteral("x"));
        QCOMPARE(durante, 0);
        QTRY_COMPARE(confirmacoes, 1);
        girar();
        QCOMPARE(confirmacoes, 1);
    }

    void prixFechada()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        comPrix();
        s().tela.SpeedButton10.definirFonte(QT_TRANSLATE_NOOP("zeran::Tela", "F1-&Abrir"));
        f->prompts().answerDialog(kAbrirPesagem, QDialog::Accepted);
        e->confirmar(false);
        QCOMPARE(f->prompts().texts(), QStringList({kAbrirPesagem}));
        QVERIFY(s().v_erro);
        QCOMPARE(f->sounds().sounds(), 1);
        QCOMPARE(s().peso.pedidoPrix, false);
        QCOMPARE(s().modo.Pesando, true);
    }

    // The answer's net is the weight the confirmation it starts takes, with the framer (or the
    // socket) as sender.
    void prixResposta_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<bool>("estavel");
        QTest::addColumn<bool>("socket");
        QTest::addColumn<double>("peso");
        QTest::newRow("genérica estável") << "G" << true << false << 8.7;
        QTest::newRow("genérica marcada instável") << "G" << false << false << 8.7;
        QTest::newRow("genérica pelo socket") << "G" << true << true << 8.7;
        QTest::newRow("toledo estável") << "TOLEDO" << true << false << 8.7;
        QTest::newRow("toledo instável") << "TOLEDO" << false << false << 0.0;
    }
    void prixResposta()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        QFETCH(bool, estavel);
        QFETCH(bool, socket);
        QFETCH(double, peso);
        montar(m);
        comPrix();
        comTara(3.3);
        s().peso.Peso_Gravar = 0;
        e->confirmar(false);
        QVERIFY(s().peso.pedidoPrix);

        double pesoNaConfirmacao = -1;
        bool aguardando = true;
        f->recusaSemProduto([&] {
            pesoNaConfirmacao = s().peso.Peso_Gravar;
            aguardando = s().tela.lblAguardandoPesagem.visivel;
        });
        if (socket)
            e->aquisicao.ssClientBalancaRead(quadro(12, estavel));
        else
            e->dispositivos.ComDataPacketBalanca.feed(quadro(12, estavel).toLatin1());
        QTRY_COMPARE(f->prompts().seen().size(), 1);
        QCOMPARE(qRound(pesoNaConfirmacao * 1000), qRound(peso * 1000));
        QVERIFY(!aguardando);
        QCOMPARE(s().peso.pedidoPrix, false);
    }

    // A packet nobody asked for (the scale's own print key) runs the confirmation too; with the
    // weighing open and armed it is the weight taken, otherwise nothing is.
    void prixSemPedido()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        comPrix();
        s().modo.Nova_Pesagem = true;
        f->recusaSemProduto();
        enviar(12, true);
        QTRY_COMPARE(f->prompts().seen().size(), 1);
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 12.0);

        s().modo.Pesando = false;
        s().tela.Edit2.valor = QVariant();
        f->recusaSemProduto();
        enviar(13, true);
        QTRY_COMPARE(f->prompts().seen().size(), 2);
        QVERIFY(!s().tela.Edit2.valor.isValid());
    }

    // ------------------------------------------------------------------ manual weighing
    void pesagemManualMarcada()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        s().setFormaEntrada(feLeitorBalanca);
        comTara(3.3);
        s().tela.ChkPesagemManual.marcado = true;
        s().tela.Edit2.somenteLeitura = true;
        e->aquisicao.ChkPesagemManualClick();
        QVERIFY(!s().tela.Edit2.somenteLeitura);
        QVERIFY(s().tela.B_Confirma.habilitado);
        QVERIFY(!s().tela.Panel9.visivel);
        QVERIFY(!s().tela.b_Liga.marcado);
        QCOMPARE(s().modo.Pesando, false);
        QCOMPARE(s().modo.Nova_Pesagem, false);
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("0.000"));
        QCOMPARE(s().tela.Label22.texto, QStringLiteral("-3.300"));
        QCOMPARE(::cor(s().tela.Label22.corFonte), QStringLiteral("vermelho"));
        QCOMPARE(s().tela.Edit2.valor.toDouble(), -3.3);

        // Frames keep coming: the typed weight is not overwritten.
        s().tela.Edit2.valor = 7.25;
        tocar(QStringLiteral("I0 E12 E12"));
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 7.25);

        s().tela.ChkPesagemManual.marcado = false;
        e->aquisicao.ChkPesagemManualClick();
        QVERIFY(s().tela.Edit2.somenteLeitura);
        QVERIFY(!s().tela.B_Confirma.habilitado);
        QVERIFY(s().tela.Panel9.visivel);
        QVERIFY(s().tela.b_Liga.marcado);
        QCOMPARE(s().modo.Pesando, true);
        QCOMPARE(s().tela.foco, QStringLiteral("Edit2"));
    }

    // Leaving Edit2 or the quantity with a weight starts the confirmation with the typed weight
    // as it is (no tare subtracted by the station).
    void saidasManuais_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("chkManual");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("Edit2 manual") << "Edit2" << true << 7.25 << 0.0 << true;
        QTest::newRow("Edit2 zero") << "Edit2" << true << 0.0 << 0.0 << false;
        QTest::newRow("Edit2 sem manual") << "Edit2" << false << 7.25 << 0.0 << false;
        QTest::newRow("quantidade") << "qtd" << false << 7.25 << 2.0 << true;
        QTest::newRow("quantidade zero") << "qtd" << false << 7.25 << 0.0 << false;
        QTest::newRow("quantidade sem peso") << "qtd" << false << 0.0 << 2.0 << false;
    }
    void saidasManuais()
    {
        if (!f->ok())
            return;
        QFETCH(QString, saida);
        QFETCH(bool, chkManual);
        QFETCH(double, peso);
        QFETCH(double, quantidade);
        QFETCH(bool, confirma);
        montar(QStringLiteral("G"));
        s().setFormaEntrada(chkManual ? feLeitorBalanca : feManual);
        comTara(3.3);
        s().modo.Pesando = false;
        s().tela.b_Liga.marcado = false;
        s().tela.ChkPesagemManual.marcado = chkManual;
        tocar(QStringLiteral("I0 E12 E12"));
        s().tela.Edit2.valor = peso;
        s().tela.nEdtQtdManual.valor = quantidade;
        QVariant vista;
        e->cliques.B_ConfirmaClick = [&] {
            ++confirmacoes;
            vista = s().tela.Edit2.valor;
        };
        if (saida == QLatin1String("Edit2"))
            e->aquisicao.Edit2Exit();
        else
            e->aquisicao.nEdtQtdManualExit();
        QCOMPARE(confirmacoes, confirma ? 1 : 0);
        if (confirma)
            QCOMPARE(vista.toDouble(), peso);
    }

    // The real confirmation behind a manual exit. Refused at the family check (no product), it had
    // already let the weight be recorded (PermiteGravar), so the typed weight stays for the
    // operator to correct the product; a weight it did not let through gives way to the tare.
    void saidaManualConfirmacao()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        s().setFormaEntrada(feLeitorBalanca);
        comTara(3.3);
        s().tela.ChkPesagemManual.marcado = true;
        s().tela.Edit2.valor = 7.25;
        s().modo.PermiteGravar = false;
        f->recusaSemProduto();
        e->aquisicao.Edit2Exit();
        QCOMPARE(f->prompts().seen().size(), 1);
        QVERIFY(s().modo.PermiteGravar);
        QCOMPARE(s().tela.Edit2.valor.toDouble(), 7.25);
        // A closed polled scale's gate lets nothing through.
        comPrix();
        s().tela.SpeedButton10.texto = QStringLiteral("F1-&Abrir");
        s().modo.PermiteGravar = false;
        f->prompts().answerDialog("F_Mensagem", QDialog::Accepted);
        e->aquisicao.Edit2Exit();
        QCOMPARE(f->prompts().seen().size(), 2);
        QCOMPARE(s().tela.Edit2.valor.toDouble(), -3.3);
        s().balancas.parametroPeriferico.protocoloBalancaPrix = 0;

        s().tela.ChkPesagemManual.marcado = false;
        s().setFormaEntrada(feManual);
        s().tela.Edit2.valor = 4.0;
        s().tela.nEdtQtdManual.valor = 1;
        f->recusaSemProduto();
        e->aquisicao.nEdtQtdManualExit();
        QCOMPARE(f->prompts().seen().size(), 3);
    }

    // ------------------------------------------------------------------ b_Liga's file
    void arquivoBalanca()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("TOLEDO"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString arquivo = dir.filePath(QStringLiteral("balanca.txt"));
        const QString alvo = dir.filePath(QStringLiteral("alvo.txt"));
        const QString pasta = dir.filePath(QStringLiteral("pasta"));
        auto criar = [](const QString& caminho) {
            QFile a(caminho);
            return a.open(QIODevice::WriteOnly) && a.write("12.000") == 6;
        };
        auto ligarDeNovo = [&] {
            e->aquisicao.ligar(false);
            e->aquisicao.ligar(true);
        };

        // A plain file goes, and the stability comparison starts over.
        QVERIFY(criar(arquivo));
        s().ordem.arquivo_balanca = arquivo;
        s().peso.contador = 1;
        s().peso.nPeso1 = 12;
        s().peso.nPeso2 = 12;
        ligarDeNovo();
        QVERIFY(!QFileInfo::exists(arquivo));
        QCOMPARE(s().peso.contador, 0);
        QCOMPARE(s().peso.nPeso1, 1.0);
        QCOMPARE(s().peso.nPeso2, 2.0);
        QCOMPARE(s().tela.foco, QStringLiteral("Edit2"));

        // A link goes, what it points to stays.
        QVERIFY(criar(alvo));
        QVERIFY(QFile::link(alvo, arquivo));
        ligarDeNovo();
        QVERIFY(!QFileInfo(arquivo).isSymLink());
        QVERIFY(!QFileInfo::exists(arquivo));
        QVERIFY(QFileInfo::exists(alvo));

        // A link to a folder goes, the folder and its content stay.
        QVERIFY(QDir().mkdir(pasta));
        QVERIFY(criar(pasta + QStringLiteral("/dentro.txt")));
        QVERIFY(QFile::link(pasta, arquivo));
        ligarDeNovo();
        QVERIFY(!QFileInfo(arquivo).isSymLink());
        QVERIFY(QFileInfo::exists(pasta + QStringLiteral("/dentro.txt")));

        // A folder named as the file is left alone, without a message.
        s().ordem.arquivo_balanca = pasta;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        ligarDeNovo();
        QVERIFY(QFileInfo(pasta).isDir());
        QVERIFY(QFileInfo::exists(pasta + QStringLiteral("/dentro.txt")));

        // A file that cannot be removed: logged, never a message (the scripted prompter would
        // fail on one).
        s().ordem.arquivo_balanca = QStringLiteral("/proc/version");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        ligarDeNovo();
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/version")));

        // Missing: nothing at all.
        s().ordem.arquivo_balanca = dir.filePath(QStringLiteral("nada.txt"));
        ligarDeNovo();
        QCOMPARE(f->prompts().seen().size(), 0);
    }

    // ------------------------------------------------------------------ the lost scale
    void balancaPerdida_data()
    {
        QTest::addColumn<QString>("m");
        for (const char* m : {"TOLEDO", "DIGITRON", "G"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void balancaPerdida()
    {
        if (!f->ok())
            return;
        QFETCH(QString, m);
        montar(m);
        contarConfirmacoes();
        tocar(QStringLiteral("I0 I12"));
        QVERIFY(s().modo.Nova_Pesagem);

        emit e->dispositivos.balancaPerdida();
        QVERIFY(s().tela.lblSemComunicacao.visivel);
        QVERIFY(!s().tela.lblSemComunicacao.textoExibido().isEmpty());
        QCOMPARE(s().modo.Nova_Pesagem, false);
        QVERIFY(!s().tela.B_Confirma.habilitado);
        QVERIFY(s().tela.Label8.texto != QStringLiteral("12.000"));

        // The load that was on the scale when it went away settles once it is back: not taken.
        tocar(QStringLiteral("E12"));
        QVERIFY(!s().tela.lblSemComunicacao.visivel);
        QCOMPARE(s().tela.Label8.texto, QStringLiteral("12.000"));
        tocar(QStringLiteral("E12 E12 E12"));
        QCOMPARE(confirmacoes, 0);
        QVERIFY(!s().tela.Edit2.valor.isValid());

        // Taken off and put back: the arming rules resume.
        tocar(QStringLiteral("I0 E12 E12"));
        QCOMPARE(confirmacoes, 1);
    }

    // Frames held over a message when the scale goes away are not read afterwards.
    void balancaPerdidaComQuadrosRetidos()
    {
        if (!f->ok())
            return;
        montar(QStringLiteral("G"));
        contarConfirmacoes();
        tocar(QStringLiteral("I0"));
        f->prompts().answer(QStringLiteral("x"), QMessageBox::Ok, [&] {
            enviar(12, true);
            e->aquisicao.ssClientBalancaError();
        });
        e->avisos.atencao(QStringLiteral("x"));
        girar();
        QCOMPARE(confirmacoes, 0);
        QVERIFY(s().tela.lblSemComunicacao.visivel);
        QVERIFY(!s().tela.Edit2.valor.isValid());
    }
};

ZERAN_TEST_MAIN(TestAquisicaoPeso)
#include "tst_aquisicaopeso.moc"
