// The weighing confirmation against the database, on the station without its window: what one
// load on the scale becomes (the rows, the stock, the order in production, the screen and the
// sounds), a hook split into pieces, the weight limits and their log, the paths that write
// nothing, a stale weight, a lost connection and a host's transaction.
//
// Every case starts from the demo order 1 opened in scale mode, with product 1001 (average gross
// weight 10 kg, limits 5 to 15 kg) and the default trolley tare, the weighing open and a stable
// load just taken, as the weight concern leaves it.

#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/ui/erro.h"
#include "host/ui/mensagens.h"
#include "production/estacao/estacaopesagem.h"
#include "production/estacao/regras.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace zeran;
using namespace zeran::test;

namespace {

const QString kSomOk = QStringLiteral(":/zeran/sounds/ok.wav");
const QString kSomErro = QStringLiteral(":/zeran/sounds/erro.wav");

// Records what the confirmation asks of the labels, in order.
struct EtiquetasGravadas : EtiquetasPesagem
{
    QStringList chamadas;
    std::function<void()> aoImprimir;
    void imprimirEtiquetaDestino() override
    {
        chamadas << QStringLiteral("destino");
        if (aoImprimir)
            aoImprimir();
    }
    void imprimirEtiquetaEntradaLinha() override
    {
        chamadas << QStringLiteral("linha");
        if (aoImprimir)
            aoImprimir();
    }
    void liberar() override { chamadas << QStringLiteral("liberar"); }
    void descartar() override { chamadas << QStringLiteral("descartar"); }
};

QString quadro(double kg, bool estavel)
{
    return QStringLiteral("\x02%1%2\x03")
        .arg(QChar(estavel ? u'E' : u'I'))
        .arg(qRound(kg * 1000), 7, 10, QLatin1Char('0'));
}

// Kills the station's session (the operator's) once it waits on a row lock, from a session of
// its own on its own thread, as a server restart or a cut network would end it.
class Carrasco
{
public:
    explicit Carrasco(const QString& banco)
        : m_thread([this, banco] { rodar(banco); })
    {}
    ~Carrasco() { aguardar(); }
    void aguardar()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool matou() const { return m_matou; }

private:
    void rodar(const QString& banco)
    {
        const QString nome = QStringLiteral("carrasco");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            db.setHostName(qEnvironmentVariable("PGHOST"));
            db.setPort(qEnvironmentVariable("PGPORT").toInt());
            db.setDatabaseName(banco);
            db.setUserName(qEnvironmentVariable("PGUSER"));
            if (db.open()) {
                QDeadlineTimer prazo(15000);
                while (!prazo.hasExpired() && !m_matou) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                          " WHERE usename = 'operador'"
                                          " AND wait_event_type = 'Lock'"));
                    m_matou = q.next() && q.value(0).toBool();
                    if (!m_matou)
                        QThread::msleep(20);
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }
    std::atomic<bool> m_matou{false};
    std::thread m_thread;
};

} // namespace

class TestConfirmacaoPesagem : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;
    std::unique_ptr<EstacaoPesagem> s;
    EtiquetasGravadas etiquetas;

    Estado& e() { return s->estado; }
    Tela& tela() { return s->estado.tela; }

    bool abrir()
    {
        f->recarregarContexto(OpcoesEstacao{}.origem);
        s = std::make_unique<EstacaoPesagem>(f->contexto);
        s->abertura.FormCreate();
        if (!s->abertura.FormShow())
            return false;
        s->confirmacao.setEtiquetas(&etiquetas);
        e().setFormaEntrada(feBalanca);
        s->modos.cxRadioGroup1Click();
        tela().Edit3.definirTexto(QStringLiteral("1001"));
        s->produtoLote.Edit3Exit();
        // The product chosen in scale mode opens the weighing; F1 only when it did not.
        if (tela().SpeedButton10.texto != u"F1-E&ncerrar")
            s->modos.FormKeyDown(Qt::Key_F1, Qt::NoModifier, QStringLiteral("Edit2"));
        return tela().SpeedButton10.texto == u"F1-E&ncerrar";
    }

    // A stable load just taken by the weight concern: the net to record, the station armed.
    void carga(double liquido)
    {
        e().peso.Peso_Gravar = liquido;
        tela().Edit2.valor = liquido;
        tela().B_Confirma.habilitar(true);
        e().modo.Nova_Pesagem = true;
        e().peso.leituraPeso = e().peso.leituraGravada + 1;
        e().peso.chegadaLeituraPeso = s->aquisicao.relogioMs();
    }

    int pesagens()
    {
        return f
            ->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa"
                     " WHERE id_ordem_producao = 1")
            .toInt();
    }

private slots:
    void init()
    {
        f.emplace();
        QVERIFY(f->ok());
        etiquetas = {};
        QVERIFY(abrir());
        QVERIFY(e().modo.Pesando);
    }
    void cleanup()
    {
        s.reset();
        f.reset();
    }

    // One load within the limits: one row with the station's values, its stock movements, the
    // order in production, "Peso Confirmado!", the OK sound and the station disarmed.
    void umaPeca()
    {
        const int antes = pesagens();
        carga(9.045);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 1);
        const QVariantMap r = [&] {
            Query q(f->biblioteca().db(),
                    "SELECT numero, peso, forma_entrada, usuario, nome_terminal, tara_carretilha,"
                    " data_movimento::date = current_date AS hoje, id_pesagem_desossa"
                    " FROM zeran_pec.pesagem_desossa WHERE id_ordem_producao = 1"
                    " ORDER BY id_pesagem_desossa DESC LIMIT 1");
            q.exec();
            q.next();
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m[q.record().fieldName(i)] = q.value(i);
            return m;
        }();
        QCOMPARE(r["peso"].toDouble(), 9.045);
        QCOMPARE(r["forma_entrada"].toString(), QStringLiteral("B"));
        QCOMPARE(r["usuario"].toString(), QStringLiteral("OPERADOR"));
        QCOMPARE(r["nome_terminal"].toString(), e().ordem.nomeTerminal);
        QVERIFY(r["hoje"].toBool());
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_ven.conta_corrente_produto"
                           " WHERE id_pesagem_desossa = :i",
                           {{"i", r["id_pesagem_desossa"]}})
                         .toInt() > 0,
                 true);
        QCOMPARE(f->scalar("SELECT situacao FROM zeran_pcp.ordem_producao"
                           " WHERE id_ordem_producao = 1")
                     .toString(),
                 QStringLiteral("P"));
        QVERIFY(tela().Label28.visivel);
        QVERIFY(!e().modo.Nova_Pesagem);
        QCOMPARE(f->sounds().played(), QStringList{kSomOk});
        QCOMPARE(etiquetas.chamadas, QStringList{QStringLiteral("liberar")});
        QCOMPARE(e().peso.Peso_Gravar, 0.0);
        QVERIFY(!e().v_erro);
    }

    // A hook of three pieces: the weight split with the last piece taking the rest, consecutive
    // numbers, the limits not checked (3.333 kg is under the minimum), one transaction.
    void gancheira()
    {
        const int antes = pesagens();
        tela().cbGancheira.marcado = true;
        tela().SpinGancheira.valor = 3;
        carga(10.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 3);
        Query q(f->biblioteca().db(),
                "SELECT peso, numero, xmin::text FROM zeran_pec.pesagem_desossa"
                " WHERE id_ordem_producao = 1 ORDER BY id_pesagem_desossa DESC LIMIT 3");
        q.exec();
        QList<double> pesos;
        QList<int> numeros;
        QSet<QString> transacoes;
        while (q.next()) {
            pesos.prepend(q.value(0).toDouble());
            numeros.prepend(q.value(1).toInt());
            transacoes << q.value(2).toString();
        }
        QCOMPARE(pesos, (QList<double>{3.333, 3.333, 3.334}));
        QCOMPARE(numeros[1], numeros[0] + 1);
        QCOMPARE(numeros[2], numeros[1] + 1);
        QCOMPARE(transacoes.size(), 1);
    }

    // The limits of one piece from the product's average gross weight (10 kg) and the
    // percentages (80 and 20): 8.00 to 12.00. Cancelling the message logs the refused weight and
    // writes nothing; the weighing is closed for the next load.
    void limites_data()
    {
        QTest::addColumn<double>("liquido");
        QTest::addColumn<QString>("texto");
        QTest::newRow("above") << 12.5
                               << QStringLiteral(
                                      "Peso Inválido !!! 12.50 acima do peso máximo 12.00");
        QTest::newRow("below") << 7.99
                               << QStringLiteral(
                                      "Peso Inválido !!! 7.99 abaixo do peso mínimo 8.00");
        QTest::newRow("at the maximum") << 12.0 << QString();
        QTest::newRow("at the minimum") << 8.0 << QString();
    }
    void limites()
    {
        QFETCH(double, liquido);
        QFETCH(QString, texto);
        e().ordem.Q_Parametros.setValue(QStringLiteral("limite_peso_minimo"), 80);
        e().ordem.Q_Parametros.setValue(QStringLiteral("limite_peso_maximo"), 20);
        f->exec("UPDATE zeran_ven.produto SET peso_bruto = 10 WHERE codigo_produto = '1001'");
        const int antes = pesagens();
        const int logs = f->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa_log").toInt();
        QString mostrado;
        int fonte = 0;
        if (!texto.isEmpty())
            f->prompts().answerDialog("F_MensagensPesagemDesossa", QDialog::Rejected,
                                      [&](QDialog& d) {
                                          auto& m = static_cast<TF_MensagensPesagemDesossa&>(d);
                                          mostrado = m.Label1->text();
                                          fonte = m.Label1->font().pointSize();
                                          QVERIFY(m.B_Continuar->isHidden());
                                          m.B_CancelarClick();
                                      });
        carga(liquido);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        if (texto.isEmpty()) {
            QCOMPARE(pesagens(), antes + 1);
            return;
        }
        QCOMPARE(mostrado, texto);
        QCOMPARE(fonte, 16);
        QCOMPARE(pesagens(), antes);
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa_log").toInt(), logs + 1);
        const QString log = f->scalar("SELECT descricao FROM zeran_pec.pesagem_desossa_log"
                                      " ORDER BY id_pesagem_desossa_log DESC LIMIT 1")
                                .toString();
        QVERIFY2(log.startsWith(QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ")), qPrintable(log));
        QCOMPARE(tela().SpeedButton10.texto, QStringLiteral("F1-&Abrir"));
        QVERIFY(!tela().Label28.visivel);
        QCOMPARE(f->sounds().played().first(), kSomErro);
    }

    // Loads that write nothing: a station not armed since the last load (the OK sound only), a
    // weight of zero, and a scale link gone silent since the weight was taken.
    void nadaGravado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("somOk");
        QTest::newRow("not armed") << "desarmada" << QString() << true;
        QTest::newRow("zero, manual") << "zero" << QString() << true;
        QTest::newRow("silent link")
            << "silencio"
            << QStringLiteral("Sem leitura recente da balança! Verifique a balança e pese "
                              "novamente.")
            << false;
        QTest::newRow("reading already recorded")
            << "gravada"
            << QStringLiteral("Sem leitura recente da balança! Verifique a balança e pese "
                              "novamente.")
            << false;
    }
    void nadaGravado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        QFETCH(bool, somOk);
        const int antes = pesagens();
        if (caso == u"zero") {
            e().setFormaEntrada(feManual);
            s->modos.cxRadioGroup1Click();
        }
        carga(caso == u"zero" ? 0.0 : 9.0);
        if (caso == u"desarmada")
            e().modo.Nova_Pesagem = false;
        if (caso == u"silencio")
            e().peso.chegadaLeituraPeso -= 3001;
        if (caso == u"gravada")
            e().peso.leituraGravada = e().peso.leituraPeso;
        if (!mensagem.isEmpty())
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&](QDialog& d) {
                QCOMPARE(static_cast<TF_Mensagem&>(d).lblPnlMsg->text(), mensagem);
            });
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes);
        QVERIFY(!tela().Label28.visivel);
        QCOMPARE(e().v_erro, !somOk);
        QCOMPARE(f->sounds().played().contains(kSomOk), somOk);
        QVERIFY(etiquetas.chamadas.isEmpty());
    }

    // A manual quantity under one piece is one piece, never none.
    void quantidadeManualFracionada()
    {
        e().setFormaEntrada(feManual);
        s->modos.cxRadioGroup1Click();
        tela().pnlQtdManual.mostrar(true);
        tela().nEdtQtdManual.valor = 0.5;
        const int antes = pesagens();
        tela().Edit2.valor = 9.0;
        tela().B_Confirma.habilitar(true);
        e().modo.Nova_Pesagem = true;
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 1);
    }

    // A carcass known to the station from an earlier read makes no quarter in scale mode: the
    // weighing records no carcass there, and a quarter must name one.
    void balancaNaoQuarteia()
    {
        f->exec("UPDATE zeran.config_zeran SET gerar_estoque_abate = 'X'");
        f->exec("INSERT INTO zeran_pcp.regra_quarteio_automatico (sequencial_produto)"
                " SELECT sequencial_produto FROM zeran_ven.produto WHERE codigo_produto = '1001'"
                " ON CONFLICT (sequencial_produto) DO UPDATE SET ativo = 1");
        e().ordem.Q_ParametroConfigZeran.setValue(QStringLiteral("gerar_estoque_abate"),
                                                  QStringLiteral("X"));
        e().leitura.id_registro_abate =
            f->scalar("SELECT min(id_registro_abate) FROM zeran_pec.registro_abate").toLongLong();
        e().leitura.banda = 1;
        e().leitura.tipo_peca = 1;
        const int quartos = f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt();
        carga(9.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt(), quartos);
        QVERIFY(f->scalar("SELECT id_registro_abate FROM zeran_pec.pesagem_desossa"
                          " ORDER BY id_pesagem_desossa DESC LIMIT 1")
                    .isNull());
    }

    // Manual mode never checks the limits.
    void manualSemLimites()
    {
        e().setFormaEntrada(feManual);
        s->modos.cxRadioGroup1Click();
        e().ordem.Q_Parametros.setValue(QStringLiteral("limite_peso_maximo"), 20);
        const int antes = pesagens();
        tela().Edit2.valor = 40.0;
        tela().B_Confirma.habilitar(true);
        e().modo.Nova_Pesagem = true;
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 1);
        QCOMPARE(f->scalar("SELECT forma_entrada FROM zeran_pec.pesagem_desossa"
                           " ORDER BY id_pesagem_desossa DESC LIMIT 1")
                     .toString(),
                 QStringLiteral("M"));
    }

    // The labels are rendered inside the transaction, after the pieces (which they read), and
    // sent once it is committed.
    void etiquetasNaTransacao()
    {
        f->exec("UPDATE zeran_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1"
                " WHERE id_linha_producao = 1");
        s.reset();
        QVERIFY(abrir());
        const int antes = pesagens();
        const QSqlDatabase db = f->biblioteca().session();
        bool naTransacao = false;
        int vistas = 0;
        etiquetas.aoImprimir = [&] {
            naTransacao = inTransaction(db);
            vistas = Query(db, QStringLiteral("SELECT count(*) FROM zeran_pec.pesagem_desossa"
                                              " WHERE id_ordem_producao = 1"))
                         .scalar()
                         .toInt();
        };
        carga(9.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QVERIFY(naTransacao);
        QCOMPARE(vistas, antes + 1);
        QCOMPARE(pesagens(), antes + 1);
        QCOMPARE(etiquetas.chamadas, (QStringList{"linha", "liberar"}));
    }

    // A transaction the host opened on the shared session is never committed by a confirmation:
    // the pieces are written inside it and stay the host's to end.
    void transacaoDoHospedeiro()
    {
        const QSqlDatabase db = f->biblioteca().session();
        Query::execDirect(db, QStringLiteral("BEGIN"));
        const int antes = pesagens();
        carga(9.0);
        s->confirmar(false);
        QVERIFY(inTransaction(db));
        QCOMPARE(pesagens(), antes); // another session sees nothing yet
        QVERIFY(!etiquetas.chamadas.contains(QStringLiteral("liberar"))); // nothing committed
        Query::execDirect(db, QStringLiteral("ROLLBACK"));
        QCOMPARE(pesagens(), antes);
    }

    // Refusals before anything is written: text, font, flags.
    void recusas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<int>("fonte");
        QTest::addColumn<QString>("texto");
        const QString linha = QStringLiteral("linha");
        QTest::newRow("concluded table")
            << "tabela" << linha << 27
            << QStringLiteral("Operação não Permitida! Ordem de Produção já conclúida! ");
        QTest::newRow("label not read")
            << "etiqueta" << linha << 27
            << QStringLiteral("Operação não Permitida! Realize a leitura da etiqueta antes de "
                              "realizar a pesagem! ");
        QTest::newRow("reader and scale without a label")
            << "semEtiqueta" << linha << 27
            << QStringLiteral("É necessário informar o codigo de barras de rastreabilidade para "
                              "a forma entrada Leitor/Balança!");
        QTest::newRow("composite label outside reader and scale")
            << "composto" << linha << 27
            << QStringLiteral("É necessário informar a forma entrada Leitor/Balança para ler uma "
                              "etiqueta de terceiro com produto composto!");
        QTest::newRow("no product (stock-control version 2)")
            << "semProduto" << linha << 27 << QStringLiteral("É necessário informar o produto!");
        QTest::newRow("no entry form")
            << "semForma" << QStringLiteral("painel") << 20
            << QStringLiteral("Informe a \"Forma de Entrada\" para continuar !");
        QTest::newRow("pieces exhausted")
            << "esgotado" << linha << 27
            << QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! ");
        QTest::newRow("yield control without a lot")
            << "semLote" << QStringLiteral("pesagem") << 20
            << QStringLiteral("É necessário informar o Lote!!!");
        QTest::newRow("yield control, lot not allowed")
            << "loteNegado" << QStringLiteral("pesagem") << 12
            << QStringLiteral("Lote Inexistente ou não permitido para o usuário ou Espécie de "
                              "Gado. Checar Cadastro de Lote!!!");
    }
    void recusas()
    {
        QFETCH(QString, caso);
        QFETCH(QString, dialogo);
        QFETCH(int, fonte);
        QFETCH(QString, texto);
        if (caso == u"tabela")
            f->exec("UPDATE zeran_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp ="
                    " (SELECT id_tabela_pcp FROM zeran_pcp.ordem_producao"
                    " WHERE id_ordem_producao = 1)");
        if (caso == u"etiqueta")
            tela().Panel_Etiqueta.mostrar(true);
        if (caso == u"semEtiqueta") {
            e().setFormaEntrada(feLeitorBalanca);
            s->modos.cxRadioGroup1Click();
            tela().Edit6.definirTexto(QStringLiteral("123"));
        }
        if (caso == u"composto")
            e().leitura.LeuProdutoCompostoBalanca = true;
        if (caso == u"semProduto") {
            e().ordem.versaoControleEstoque = 2;
            tela().Edit3.definirTexto(QString());
        }
        if (caso == u"semForma")
            e().setFormaEntrada(-1);
        if (caso == u"esgotado") {
            e().ordem.exigeMateriaPrimaOP = 1;
            e().consultas.Q_Total.setValue(QStringLiteral("qtde_restante_produto"), 0);
        }
        if (caso == u"semLote" || caso == u"loteNegado") {
            e().ordem.utiliza_rendimento = 1;
            e().ordem.versaoControleEstoque = 2; // the family check is not this case's
            tela().Edit4.definirTexto(caso == u"semLote" ? QString() : QStringLiteral("L001"));
            e().produto.id_parametro_lote = 999999;
        }
        const int antes = pesagens();
        const int logs = f->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa_log").toInt();
        carga(9.0);
        int fonteVista = 0;
        if (dialogo == u"pesagem") {
            f->prompts().answerDialog("F_MensagensPesagemDesossa", QDialog::Rejected,
                                      [&](QDialog& d) {
                                          auto& m = static_cast<TF_MensagensPesagemDesossa&>(d);
                                          QCOMPARE(m.Label1->text(), texto);
                                          QVERIFY(m.B_Continuar->isHidden());
                                          fonteVista = m.Label1->font().pointSize();
                                          m.B_CancelarClick();
                                      });
        } else {
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&](QDialog& d) {
                auto& m = static_cast<TF_Mensagem&>(d);
                if (dialogo == u"painel") {
                    QCOMPARE(m.caption(), texto);
                    fonteVista = m.captionLabel()->font().pointSize();
                } else {
                    QCOMPARE(m.lblPnlMsg->text(), texto);
                    fonteVista = m.lblPnlMsg->font().pointSize();
                }
            });
        }
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(fonteVista, fonte);
        QCOMPARE(pesagens(), antes);
        QVERIFY(e().v_erro);
        QCOMPARE(f->sounds().played(), QStringList{kSomErro});
        if (dialogo == u"pesagem") {
            // Cancelled: the log keeps the refused weight; the weighing is closed, the lot to type.
            QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa_log").toInt(),
                     logs + 1);
            QVERIFY(f->scalar("SELECT descricao FROM zeran_pec.pesagem_desossa_log"
                              " ORDER BY id_pesagem_desossa_log DESC LIMIT 1")
                        .toString()
                        .startsWith(QStringLiteral(" ID_PESAGEM: 0 NÚMERO: ")));
            QCOMPARE(tela().SpeedButton10.texto, QStringLiteral("F1-&Abrir"));
            QCOMPARE(tela().foco, QStringLiteral("Edit4"));
        }
    }

    // With yield control, an order of the hanging rail (origin "T") skips the lot checks.
    void tendalSemLote()
    {
        e().ordem.utiliza_rendimento = 1;
        e().ordem.versaoControleEstoque = 2;
        tela().Edit4.definirTexto(QString());
        ContextoEstacao& c = s->contexto;
        c.ordens[c.atual].setValue(QStringLiteral("origem"), QStringLiteral("T"));
        const int antes = pesagens();
        carga(9.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 1);
    }

    // F5 twice on one load: the second finds the station disarmed and writes nothing.
    void f5DuasVezes()
    {
        const int antes = pesagens();
        carga(9.0);
        s->confirmar(false);
        s->confirmar(false);
        QCOMPARE(pesagens(), antes + 1);
    }

    // A load resting on the scale with automatic confirmation is recorded once; removed and
    // placed again, the new load is recorded with its own weight, never the old one.
    void cargaParada()
    {
        tela().CheckBox1.mostrar(true);
        tela().CheckBox1.marcado = true;
        const int antes = pesagens();
        // An empty scale moves (unstable) near zero; a load settles.
        const auto pesar = [&](double kg, int quadros) {
            for (int i = 0; i < quadros; ++i) {
                s->aquisicao.ssClientBalancaRead(quadro(kg, kg > 0));
                QTest::qWait(20);
            }
        };
        pesar(0, 3);
        pesar(12.345, 40);
        QTRY_COMPARE(pesagens(), antes + 1);
        pesar(12.345, 40);
        QCOMPARE(pesagens(), antes + 1);
        pesar(0, 3);
        pesar(9.8, 10);
        QTRY_COMPARE(pesagens(), antes + 2);
        const double tara = std::abs(e().peso.taraExibida);
        QCOMPARE(
            f->scalar("SELECT array_agg(peso ORDER BY id_pesagem_desossa)::text"
                      " FROM zeran_pec.pesagem_desossa WHERE id_ordem_producao = 1")
                .toString(),
            QStringLiteral("{%1,%2}").arg(formatoPeso(12.345 - tara), formatoPeso(9.8 - tara)));
    }

    // Readings and F5 arriving while the pieces are written start no second confirmation and
    // leave the weight being written as it was taken.
    void reentrada()
    {
        f->exec("UPDATE zeran_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1"
                " WHERE id_linha_producao = 1");
        s.reset();
        QVERIFY(abrir());
        const int antes = pesagens();
        etiquetas.aoImprimir = [&] {
            s->aquisicao.ssClientBalancaRead(quadro(0, true));
            s->aquisicao.ssClientBalancaRead(quadro(14, true));
            s->aquisicao.ssClientBalancaRead(quadro(14, true));
            s->cliques.B_ConfirmaClick();
            QCoreApplication::processEvents();
        };
        carga(9.0);
        s->confirmar(false);
        QCOMPARE(pesagens(), antes + 1);
        QCOMPARE(f->scalar("SELECT peso FROM zeran_pec.pesagem_desossa"
                           " ORDER BY id_pesagem_desossa DESC LIMIT 1")
                     .toDouble(),
                 9.0);
        QCOMPARE(etiquetas.chamadas, (QStringList{"linha", "liberar"}));
    }

    // The station's session killed while it waits for a row lock inside the writing: nothing of
    // the confirmation remains, the error box says the connection was lost, and the next
    // confirmation comes back on a new session as the same user and company.
    void conexaoPerdida()
    {
        const int antes = pesagens();
        const QSqlDatabase outra = f->biblioteca().db();
        Query::execDirect(outra, QStringLiteral("BEGIN"));
        Query(outra, QStringLiteral("SELECT 1 FROM zeran_ven.produto WHERE codigo_produto = "
                                    "'1001' FOR UPDATE"))
            .exec();
        Carrasco carrasco(f->biblioteca().database().name());
        f->prompts().answer(QStringLiteral("Problemas ao confirmar processo. Processo cancelado!"),
                            QMessageBox::Ok);
        carga(9.0);
        s->confirmar(false);
        carrasco.aguardar();
        QVERIFY(carrasco.matou());
        Query::execDirect(outra, QStringLiteral("ROLLBACK"));
        QVERIFY(f->prompts().verifyDone());
        const QString texto = f->prompts().texts().last();
        QVERIFY2(texto.startsWith(TF_Erro::textoConexaoPerdida()), qPrintable(texto));
        QCOMPARE(pesagens(), antes);
        QVERIFY(e().v_erro);
        QCOMPARE(etiquetas.chamadas, QStringList{"descartar"});

        e().v_erro = false;
        carga(9.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), antes + 1);
        QCOMPARE(f->scalar("SELECT usuario FROM zeran_pec.pesagem_desossa"
                           " ORDER BY id_pesagem_desossa DESC LIMIT 1")
                     .toString(),
                 QStringLiteral("OPERADOR"));
        Query q(f->biblioteca().session(),
                QStringLiteral("SELECT pkg_zeran.get_empresa(), zeran.usuario()"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(),
                 f->contexto.linha.value(QStringLiteral("codigo_empresa")).toInt());
        QCOMPARE(q.value(1).toString(), QStringLiteral("OPERADOR"));
    }

    // A polled scale: a refused confirmation pauses 3 s, then the station waits for the next
    // weight (B_Confirma, "Aguardando Pesagem ...", Pesando). Closing the weighing or changing
    // the mode meanwhile drops the pause.
    void pausaPrix_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("pause runs out") << false;
        QTest::newRow("mode changed meanwhile") << true;
    }
    void pausaPrix()
    {
        QFETCH(bool, cancelar);
        e().balancas.parametroPeriferico.protocoloBalancaPrix = 1;
        s->modos.fecharPesagemExibida();
        e().modo.Pesando = false;
        tela().B_Confirma.habilitar(false);
        tela().lblAguardandoPesagem.mostrar(false);
        f->prompts().answerDialog("F_Mensagem", QDialog::Accepted);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QVERIFY(e().v_erro);
        if (cancelar) {
            e().setFormaEntrada(feManual);
            s->modos.cxRadioGroup1Click();
            e().modo.Pesando = false;
            QTest::qWait(3500);
            QVERIFY(!e().modo.Pesando);
            return;
        }
        QTest::qWait(2500);
        QVERIFY(!e().modo.Pesando);
        QTRY_VERIFY_WITH_TIMEOUT(e().modo.Pesando, 2000);
        QVERIFY(tela().B_Confirma.habilitado);
        QVERIFY(tela().lblAguardandoPesagem.visivel);
    }

    // While the production stop panel shows, every confirmation counts as the operator's
    // activity, written or not.
    void atividadeDoOperador()
    {
        int atividades = 0;
        s->cliques.atividadeOperador = [&] { ++atividades; };
        carga(9.0);
        s->confirmar(false);
        QCOMPARE(atividades, 0);
        tela().pnlParar.mostrar(true);
        carga(9.5);
        s->confirmar(false);
        s->confirmar(false);
        QCOMPARE(atividades, 2);
    }

    // Inside a hook batch the transaction is the batch's: the pieces are written in it, nothing
    // is committed nor sent to the printer until the batch ends it.
    void dentroDoLote()
    {
        f->exec("UPDATE zeran_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1"
                " WHERE id_linha_producao = 1");
        s.reset();
        QVERIFY(abrir());
        const QSqlDatabase db = f->biblioteca().session();
        const int antes = pesagens();
        e().leitura.lendo_gancheira = true;
        {
            Transaction lote(db);
            carga(9.0);
            s->confirmar(false);
            QVERIFY(inTransaction(db));
            QCOMPARE(pesagens(), antes);
            QCOMPARE(etiquetas.chamadas, QStringList{"linha"});
            lote.commit();
        }
        QCOMPARE(pesagens(), antes + 1);
        QCOMPARE(etiquetas.chamadas, QStringList{"linha"});
    }
};

QTEST_MAIN(TestConfirmacaoPesagem)
#include "tst_confirmacaopesagem.moc"
