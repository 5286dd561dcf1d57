// The weighing confirmation of what a label named, against the database, on the station without
// its window: the box read consumed, a carcass piece quartered as it is weighed, the pieces of a
// hook each with its own label, a third party's box consumed once, the refusals met while the
// pieces are written, and two stations that read the same box or the same carcass piece.
//
// Every case opens the demo's export order 7 (product 3003, a forequarter quartered
// automatically; average gross weight 50 kg, limits 25 to 75 kg) and leaves the reading state as
// the label flow would: the forequarter boxes 00000004 to 00000006 are those of carcasses 3 to 5,
// side A; side B of carcass 3 has no quarter yet.

#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/ui/mensagens.h"
#include "production/estacao/estacaopesagem.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace zeran;
using namespace zeran::test;

namespace {

const QString kSomOk = QStringLiteral(":/zeran/sounds/ok.wav");
const QString kSomErro = QStringLiteral(":/zeran/sounds/erro.wav");
// Every origin carries order 7, and both pesagens() and pesagensGravadas() count only the
// weighings of this order.
constexpr qlonglong kOrdem = 7;
// Slaughter record ids are 1000000000000 plus the carcass number, the offset that lerCaixa and
// lerCarcaca subtract back, so 1000000000003 yields carcass 3.
constexpr qlonglong kCarcaca3 = 1000000000003;
constexpr qlonglong kCarcaca4 = 1000000000004;

OrigemContexto origemExportacao()
{
    // Starts from a default-built origin so that only the order differs from the station's
    // defaults.
    OrigemContexto o = OpcoesEstacao{}.origem;
    o.idOrdem = kOrdem;
    return o;
}

// The options init hands to the fixture, so the database context is already on order 7 before any
// station opens.
OpcoesEstacao opcoesExportacao()
{
    OpcoesEstacao o;
    o.origem = origemExportacao();
    return o;
}

// A label of the hook: the forequarter of side A of a lot 2 carcass, in its demo box.
EtiquetaGancheira etiquetaDe(int id, qlonglong carcaca, const QString& caixa)
{
    EtiquetaGancheira et;
    et.ID_ETIQUETA = id;
    // The record id is built with the same offset as kCarcaca3, so etiquetaDe(1, 3, ...) gives
    // 1000000000003, the record lerCaixa receives for the first label.
    et.ID_REGISTRO_ABATE = 1000000000000 + carcaca;
    et.BANDA = 1;
    et.CODBAR_ETIQUETA = caixa;
    // Product sequence 5 is also the product whose packaging the product-tare refusal edits and
    // the sequence quarteioAutomatico expects on the new quarter.
    et.SEQUENCIAL_PRODUTO = 5;
    et.ID_ORDEM_PRODUCAO = kOrdem;
    // Species 1 on every label; the species refusal changes one label to 2 so the hook mixes
    // species.
    et.ID_ESPECIE = 1;
    et.ID_TIPIFICACAO = 2;
    // Typification and quality 2 are what gancheiraEtiquetas expects to find on each recorded
    // piece.
    et.ID_QUALIDADE = 2;
    et.ID_CARCACA_PESAGEM = carcaca;
    return et;
}

// What one message showed, and what the database and the session looked like meanwhile.
struct Mostrada
{
    QString texto;
    int fonte = 0;
    // Starts true so that a message whose handler never ran fails the later check that no
    // transaction was open.
    bool emTransacao = true;
    // The -1 start cannot match any real count, so a comparison against it fails if the message
    // never showed.
    int pesagens = -1; // seen by another session
    QString foco;      // the focus the refusal asked for
};

} // namespace

// Drives one EstacaoPesagem per test through its reading and confirmation handlers and checks the
// rows the database holds afterwards. The fixture is rebuilt for every test.
class TestConfirmacaoLeitor : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;
    // Built by abrir from the fixture's context; familiaLista resets it and opens a second one in
    // reader mode.
    std::unique_ptr<EstacaoPesagem> s;

    // Shortcuts into the station's state, which the helpers write directly to reproduce what the
    // label flow would leave.
    Estado& e() { return s->estado; }
    Tela& tela() { return s->estado.tela; }
    EstadoLeitura& leitura() { return s->estado.leitura; }

    // Returns false if FormShow refuses, if the input mode did not stick, or if the product field
    // lost its 3003, so a failed opening stops the test at its QVERIFY.
    bool abrir(int modo)
    {
        // The context is reloaded before the station is built because the station is constructed
        // from f->contexto.
        f->recarregarContexto(origemExportacao());
        s = std::make_unique<EstacaoPesagem>(f->contexto);
        s->abertura.FormCreate();
        if (!s->abertura.FormShow())
            return false;
        e().setFormaEntrada(modo);
        // The mode is stored first and then applied through the radio-group click handler, the
        // same order the window follows.
        s->modos.cxRadioGroup1Click();
        tela().Edit3.definirTexto(QStringLiteral("3003"));
        // Typing 3003 alone is not enough; the exit handler of the product field is what loads the
        // product into the station.
        s->produtoLote.Edit3Exit();
        // The label panel is shown as it is after a label is read.
        tela().Panel_Etiqueta.mostrar(true);
        // Both checks read the state after the handlers ran, so a mode the radio handler rejects
        // or a product the exit handler clears fails the opening.
        return e().formaEntrada() == modo && tela().Edit3.texto == u"3003";
    }

    // A box label read: the box in stock, its carcass piece (a forequarter) and the label's text.
    void lerCaixa(const QString& numero, qlonglong registro, int banda)
    {
        EstadoLeitura& l = leitura();
        l.CodBarra = numero;
        l.numeroCaixaLida = numero;
        // The box is looked up again from stock, and its id is taken from what that lookup loaded,
        // not from the label text; in compostoUmaVez this yields 900.
        s->mercado.reabrirLoteEntrada();
        l.id_lote_entrada = l.Q_LoteEntrada.id_lote_entrada;
        l.id_registro_abate = registro;
        // Carcass number from the record: 1000000000003 gives 3.
        l.id_carcaca_pesagem = registro - 1000000000000;
        l.banda = banda;
        // Piece type 3 is the forequarter; the piece-yield refusal later overrides it with 1.
        l.tipo_peca = 3;
        l.LeuEtiquetaRastreabilidade = true;
        // The reader field shows the label text, as a real read would leave it.
        tela().Edit6.definirTexto(numero);
    }

    // A carcass label read: the piece, no box.
    void lerCarcaca(qlonglong registro, int banda)
    {
        EstadoLeitura& l = leitura();
        // The tag text ends in the carcass number, so kCarcaca3 gives "07600000000003".
        const QString brinco = QStringLiteral("0760000000000%1").arg(registro - 1000000000000);
        l.CodBarra = brinco;
        // The box fields are cleared so that no box from an earlier read remains and the
        // confirmation has no box to consume, only the carcass piece.
        l.numeroCaixaLida.clear();
        l.Q_LoteEntrada = {};
        l.id_lote_entrada = 0;
        l.id_registro_abate = registro;
        l.id_carcaca_pesagem = registro - 1000000000000;
        l.banda = banda;
        l.tipo_peca = 3;
        l.LeuEtiquetaRastreabilidade = true;
        tela().Edit6.definirTexto(brinco);
    }

    // The hook of the labels read, as the hook-label dialog leaves it open.
    void lerGancheira(const QList<EtiquetaGancheira>& etiquetas)
    {
        // Only the first label fills the box fields; the other pieces reach the confirmation
        // through qEtq.
        const EtiquetaGancheira& primeira = etiquetas.first();
        lerCaixa(primeira.CODBAR_ETIQUETA, primeira.ID_REGISTRO_ABATE, primeira.BANDA);
        tela().cbGancheira.marcado = true;
        // The hook piece count equals the number of labels, so three labels mean three weighings
        // of a third of the load each.
        tela().SpinGancheira.valor = int(etiquetas.size());
        e().modo.lendoEtiquetasQuarteio = true;
        // gancheiraEtiquetas expects this list to be empty, and lendoEtiquetasQuarteio cleared,
        // after a successful confirmation.
        leitura().qEtq = etiquetas;
    }

    // The load to record: typed or read from the scale just now, the station armed.
    void carga(double liquido)
    {
        e().peso.Peso_Gravar = liquido;
        // The same net load goes both to the value recorded and to the field the operator sees.
        tela().Edit2.valor = liquido;
        tela().B_Confirma.habilitar(true);
        e().modo.Nova_Pesagem = true;
        // The reading counter is set one past the last recorded reading and its arrival is stamped
        // with the station's clock, so the load counts as a new reading not yet recorded.
        e().peso.leituraPeso = e().peso.leituraGravada + 1;
        e().peso.chegadaLeituraPeso = s->aquisicao.relogioMs();
        // Enough pieces left on the order for any hook.
        e().consultas.Q_Total.setValue(QStringLiteral("qtde_restante_produto"), 100);
    }

    // Counts through the fixture's connection; recusasNaEscrita compares this count before and
    // after the confirmation.
    int pesagens()
    {
        return f
            ->scalar("SELECT count(*) FROM zeran_pec.pesagem_desossa WHERE id_ordem_producao = 7")
            .toInt();
    }
    QVariantMap linha(const QString& sql, const QVariantMap& valores = {})
    {
        // Binds each named value and returns the first row as a map, or an empty map when nothing
        // matches, which callers test with isEmpty or read as zero and false.
        Query q(f->biblioteca().db(), sql);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        QVariantMap m;
        if (!q.next())
            return m;
        for (int i = 0; i < q.record().count(); ++i)
            m[q.record().fieldName(i)] = q.value(i);
        return m;
    }
    // Ordered by id, so index i is the i-th piece written; the hook loops rely on this to match
    // pieces to labels.
    QList<QVariantMap> pesagensGravadas()
    {
        Query q(f->biblioteca().db(),
                "SELECT id_pesagem_desossa, peso, id_lote_entrada, id_registro_abate, banda,"
                " etiqueta_rastreabilidade, id_tipificacao_gado, id_qualidade_carcaca,"
                " id_especie_gado, tara_gancheira, forma_entrada, numero"
                " FROM zeran_pec.pesagem_desossa WHERE id_ordem_producao = 7"
                " ORDER BY id_pesagem_desossa");
        q.exec();
        QList<QVariantMap> out;
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m[q.record().fieldName(i)] = q.value(i);
            out << m;
        }
        return out;
    }
    // True only when the box is cancelled, its cancellation date is today and the user is
    // OPERADOR; a missing box gives an empty map and so false.
    bool caixaConsumida(qlonglong caixa)
    {
        const QVariantMap c = linha("SELECT cancelado, data_cancelamento = current_date AS hoje,"
                                    " usuario_cancelamento FROM zeran_pcp.lote_entrada"
                                    " WHERE id_lote_entrada = :c",
                                    {{"c", caixa}});
        return c.value("cancelado").toInt() == 1 && c.value("hoje").toBool() &&
               c.value("usuario_cancelamento").toString() == u"OPERADOR";
    }

    // Expects one message of the kind ("painel", "linha", "pesagem", "erro") and records it.
    void esperar(const QString& tipo, Mostrada& m)
    {
        // The station's own session is what registrar inspects, so emTransacao reports whether the
        // station had a transaction open while the message showed.
        const QSqlDatabase sessao = f->biblioteca().session();
        // Captures m by reference, so the Mostrada must live until confirmar returns; each handler
        // calls it first, before touching the dialog.
        const auto registrar = [this, sessao, &m] {
            m.emTransacao = inTransaction(sessao);
            m.pesagens = pesagens();
            m.foco = tela().foco;
        };
        if (tipo == u"erro") {
            // The error box is answered with Ok and records only the kind, since its text is read
            // from the seen prompts afterwards.
            f->prompts().answer(QStringLiteral(".:: Erro ::."), QMessageBox::Ok, [&m, registrar] {
                registrar();
                m.texto = QStringLiteral("erro");
            });
        } else if (tipo == u"pesagem") {
            // The weighing-message dialog must show without its continue button; the handler
            // cancels it, so the dialog ends rejected.
            f->prompts().answerDialog("F_MensagensPesagemDesossa", QDialog::Rejected,
                                      [&m, registrar](QDialog& d) {
                                          auto& w = static_cast<TF_MensagensPesagemDesossa&>(d);
                                          registrar();
                                          m.texto = w.Label1->text();
                                          m.fonte = w.Label1->font().pointSize();
                                          QVERIFY(w.B_Continuar->isHidden());
                                          w.B_CancelarClick();
                                      });
        } else {
            // Panel and line messages share one dialog: the panel form hides the lines area and
            // carries its text and font in the caption, the line form in lblPnlMsg.
            const bool painel = tipo == u"painel";
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted,
                                      [&m, registrar, painel](QDialog& d) {
                                          auto& w = static_cast<TF_Mensagem&>(d);
                                          registrar();
                                          // Compares the hidden state of the lines area with the
                                          // kind asked for, so a line message shown as a panel, or
                                          // the reverse, fails here.
                                          QCOMPARE(w.pnlMsgLinhas->isHidden(), painel);
                                          m.texto = painel ? w.caption() : w.lblPnlMsg->text();
                                          m.fonte = painel ? w.captionLabel()->font().pointSize()
                                                           : w.lblPnlMsg->font().pointSize();
                                      });
        }
    }

    // The station's state as the label flow leaves it, to confirm again as another station.
    struct Leitura
    {
        // Copies of the four parts of the state a read leaves behind, so the same read can be
        // confirmed a second time as if by another station.
        EstadoLeitura leitura;
        Tela tela;
        EstadoModo modo;
        EstadoPeso peso;
    };
    Leitura guardar() { return {e().leitura, e().tela, e().modo, e().peso}; }
    void restaurar(const Leitura& r)
    {
        e().leitura = r.leitura;
        e().tela = r.tela;
        e().modo = r.modo;
        e().peso = r.peso;
        // The error flag is cleared so that, after the second confirmation, v_erro shows that
        // run's own refusal.
        e().v_erro = false;
    }

private slots:
    // A fresh fixture for each test, opened on order 7.
    void init()
    {
        f.emplace(opcoesExportacao());
        QVERIFY(f->ok());
    }
    void cleanup()
    {
        // The station is dropped before the fixture whose context it was built from.
        s.reset();
        f.reset();
    }

    // The box read is what is weighed: one weighing consuming it, the box cancelled today by the
    // user, the weighing's stock movements posted, no new quarter.
    void caixaConsumida_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("forma");
        // Each mode is stored in forma_entrada as its own letter: L for reader, A for reader and
        // scale.
        QTest::newRow("reader") << int(feLeitor) << "L";
        QTest::newRow("reader and scale") << int(feLeitorBalanca) << "A";
    }
    void caixaConsumida()
    {
        QFETCH(int, modo);
        QFETCH(QString, forma);
        QVERIFY(abrir(modo));
        // Counted before the read, so the later equal count shows that the box read made no
        // quarter.
        const int quarteios = f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt();
        lerCaixa(QStringLiteral("00000004"), kCarcaca3, 1);
        carga(52.1);
        // Called with false in every case here.
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        const QList<QVariantMap> p = pesagensGravadas();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0]["id_lote_entrada"].toLongLong(), 4);
        QCOMPARE(p[0]["peso"].toDouble(), 52.1);
        QCOMPARE(p[0]["forma_entrada"].toString(), forma);
        QCOMPARE(p[0]["etiqueta_rastreabilidade"].toString(), QStringLiteral("00000004"));
        QCOMPARE(p[0]["id_registro_abate"].toLongLong(), kCarcaca3);
        QVERIFY(caixaConsumida(4));
        // The weighing posted at least one stock movement of its own.
        QVERIFY(f->scalar("SELECT count(*) FROM zeran_ven.conta_corrente_produto"
                          " WHERE id_pesagem_desossa = :i",
                          {{"i", p[0]["id_pesagem_desossa"]}})
                    .toInt() > 0);
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt(), quarteios);
        QVERIFY(!e().v_erro);
        // Label28 shows only after a successful confirmation; the refusal tests expect it hidden.
        QVERIFY(tela().Label28.visivel);
        // Exactly one sound, the success one, so the flow played no error sound along the way.
        QCOMPARE(f->sounds().played(), QStringList{kSomOk});
    }

    // A carcass piece read without a box, of a product quartered automatically: its quarter
    // (with the tare shown, negative) and a new box are made, and the weighing consumes the box.
    void quarteioAutomatico()
    {
        QVERIFY(abrir(feLeitorBalanca));
        lerCarcaca(kCarcaca3, 2);
        // The displayed tare is stored on the quarter with its sign flipped: 3.3 shown becomes
        // -3.3.
        e().peso.taraExibida = 3.3;
        carga(50.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        const QList<QVariantMap> p = pesagensGravadas();
        QCOMPARE(p.size(), 1);
        const QVariantMap q =
            linha("SELECT q.id_lote_entrada, q.tara, q.peso, q.sequencial_produto,"
                  " le.origem, le.peso AS peso_caixa, le.quarteio"
                  " FROM zeran_pcp.quarteio q"
                  " JOIN zeran_pcp.lote_entrada le"
                  " ON le.id_lote_entrada = q.id_lote_entrada"
                  " WHERE q.id_registro_abate = :r AND q.banda = 2"
                  " AND q.tipo_peca = 3 AND q.data_estorno IS NULL",
                  {{"r", kCarcaca3}});
        QVERIFY(!q.isEmpty());
        QCOMPARE(q["tara"].toDouble(), -3.3);
        QCOMPARE(q["peso"].toDouble(), 50.0);
        QCOMPARE(q["sequencial_produto"].toLongLong(), 5);
        // The new box is written with origin QA and its weight equals the 50 kg load.
        QCOMPARE(q["origem"].toString(), QStringLiteral("QA"));
        QCOMPARE(q["peso_caixa"].toDouble(), 50.0);
        QCOMPARE(p[0]["id_lote_entrada"], q["id_lote_entrada"]);
        QCOMPARE(p[0]["banda"].toInt(), 2);
        QVERIFY(caixaConsumida(q["id_lote_entrada"].toLongLong()));
        // Quartering side B of carcass 3 leaves b3 set to 1 on its slaughter record.
        QCOMPARE(f->scalar("SELECT b3 FROM zeran_pec.registro_abate WHERE id_registro_abate = :r",
                           {{"r", kCarcaca3}})
                     .toInt(),
                 1);
        QVERIFY(tela().Label28.visivel);
    }

    // The pieces of a hook, each from its own label: its carcass, side, label, typification and
    // quality, and its own box consumed; the hook tare shared.
    void gancheiraEtiquetas()
    {
        QVERIFY(abrir(feLeitorBalanca));
        lerGancheira({etiquetaDe(1, 3, QStringLiteral("00000004")),
                      etiquetaDe(2, 4, QStringLiteral("00000005")),
                      etiquetaDe(3, 5, QStringLiteral("00000006"))});
        // The hook tare and the load are split evenly over the three labels: 1.5 / 3 gives 0.5 kg
        // of tare per piece, and 150 / 3 gives 50 kg.
        tela().edtTaraGancheira.valor = 1.5;
        carga(150.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        const QList<QVariantMap> p = pesagensGravadas();
        QCOMPARE(p.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Piece i belongs to carcass 3 + i and to box 4 + i, in the order of the labels.
            QCOMPARE(p[i]["id_registro_abate"].toLongLong(), 1000000000003 + i);
            QCOMPARE(p[i]["id_lote_entrada"].toLongLong(), 4 + i);
            QCOMPARE(p[i]["etiqueta_rastreabilidade"].toString(),
                     QStringLiteral("0000000%1").arg(4 + i));
            QCOMPARE(p[i]["banda"].toInt(), 1);
            QCOMPARE(p[i]["id_tipificacao_gado"].toInt(), 2);
            QCOMPARE(p[i]["id_qualidade_carcaca"].toInt(), 2);
            QCOMPARE(p[i]["tara_gancheira"].toDouble(), 0.5);
            QCOMPARE(p[i]["peso"].toDouble(), 50.0);
            QVERIFY(caixaConsumida(4 + i));
        }
        // A successful hook leaves no labels pending and quits label-reading mode.
        QVERIFY(leitura().qEtq.isEmpty());
        QVERIFY(!e().modo.lendoEtiquetasQuarteio);
    }

    // A third party's box with a composite product: every piece of the hook is quartered, and
    // the box leaves stock once, with one exit movement.
    void compostoUmaVez()
    {
        // A box of product 5 that is not one of the demo's boxes, inserted before the station
        // opens so the station's box lookup finds it.
        f->exec("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao,"
                " sequencial_produto, peso, quantidade, tipo_movimento, especie_movimento,"
                " liberado, codigo_almoxarifado, id_endereco_almoxarifado, id_parametro_lote,"
                " data_validade, codigo_sif, tara_total, producao, desossa, cancelado, expedido)"
                " VALUES (900, 'T0000900', current_date, 5, 100, 1, 51, 'QUA', 1, 10, 100, 1,"
                " current_date + 10, '9999', 0, 0, 0, 0, 0)");
        QVERIFY(abrir(feLeitorBalanca));
        lerCaixa(QStringLiteral("T0000900"), kCarcaca3, 2);
        // The lookup in lerCaixa found the inserted box.
        QCOMPARE(leitura().Q_LoteEntrada.id_lote_entrada, 900);
        // The read is switched from a traceability label to a composite product weighed on the
        // scale, the branch that quarters each piece of the hook.
        leitura().LeuEtiquetaRastreabilidade = false;
        leitura().LeuProdutoCompostoBalanca = true;
        tela().cbGancheira.marcado = true;
        // Two hook pieces from one box: two quarters, two new boxes, two weighings.
        tela().SpinGancheira.valor = 2;
        carga(100.0);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        const QList<QVariantMap> p = pesagensGravadas();
        QCOMPARE(p.size(), 2);
        // Each piece is weighed into its own new box, neither of them the box read.
        QVERIFY(p[0]["id_lote_entrada"] != p[1]["id_lote_entrada"]);
        QVERIFY(p[0]["id_lote_entrada"].toLongLong() != 900);
        QCOMPARE(f->scalar("SELECT cancelado FROM zeran_pcp.lote_entrada"
                           " WHERE id_lote_entrada = 900")
                     .toInt(),
                 1);
        // The box read is cancelled with a single stock movement, not one per piece.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_ven.conta_corrente_produto"
                           " WHERE id_lote_entrada = 900")
                     .toInt(),
                 1);
        // Carcass 3 side B had no quarter before, so two live quarters means one per hook piece.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio WHERE id_registro_abate = :r"
                           " AND banda = 2 AND data_estorno IS NULL",
                           {{"r", kCarcaca3}})
                     .toInt(),
                 2);
    }

    // Refusals met while the pieces are written: the message, shown with no transaction open,
    // the flags, and the pieces that remain.
    void recusasNaEscrita_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("fonte");
        QTest::addColumn<QString>("foco");
        // Every row expects 0, so none of these refusals leaves a weighing behind.
        QTest::addColumn<int>("restam"); // weighings left

        QTest::newRow("product tare below zero")
            << "taraProduto"
            << "painel"
            << QStringLiteral("Valor da tara do produto não pode ser menor que zero! Verifique no "
                              "cadastro do produto as embalagens cadastradas, embalagem individual "
                              "e coletiva!")
            << 20 << QString() << 0;
        QTest::newRow("hook tare below zero")
            << "taraGancheira"
            << "painel" << QStringLiteral("Valor da tara gancheira não pode ser menor que zero!")
            << 20 << "edtTaraGancheira" << 0;
        QTest::newRow("trolley tare below zero")
            << "taraCarretilha"
            << "painel" << QStringLiteral("Valor da tara carretilha não pode ser menor que zero!")
            << 20 << "NumEdit1" << 0;
        QTest::newRow("label species not allowed for the lot")
            << "especie"
            << "linha"
            << QStringLiteral("Lote Informado não permitido para o usuário ou Espécie de Gado "
                              "código 2. Checar Cadastro de permissões do Lote e Espécies de "
                              "Gado!!!")
            << 20 << QString() << 0;
        QTest::newRow("product outside the piece's yield family")
            << "rendimentoPeca"
            << "pesagem"
            << QStringLiteral("O produto 3003 - DIANTEIRO BOVINO não pertence a família do "
                              "Traseiro!. Verifique nos Parâmetros de Rendimento!!")
            << 14 << QString() << 0;
        QTest::newRow("product outside the list's family")
            << "familiaLista"
            << "pesagem"
            << QStringLiteral("Produto não permitido porque não pertence à Família BOVINO "
                              "DIANTEIRO!")
            << 12 << "Edit4" << 0;
        QTest::newRow("carcass piece shipped")
            << "expedida"
            << "painel" << QStringLiteral("Esta etiqueta ja foi expedida no sistema!!") << 20
            << "Edit6" << 0;
    }
    void recusasNaEscrita()
    {
        QFETCH(QString, caso);
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(int, fonte);
        QFETCH(QString, foco);
        QFETCH(int, restam);

        // A negative individual package on product 5 makes the product's tare fall below zero when
        // the carcass piece is quartered.
        if (caso == u"taraProduto")
            f->exec("UPDATE zeran_ven.produto SET embalagem_individual = -1"
                    " WHERE sequencial_produto = 5");
        QVERIFY(abrir(feLeitorBalanca));
        // These three cases need the order to use yield parameters, a lot in Edit4 and the species
        // panel showing species 1.
        const bool rendimento =
            caso == u"especie" || caso == u"rendimentoPeca" || caso == u"familiaLista";
        if (rendimento) {
            e().ordem.utiliza_rendimento = 1;
            e().produto.id_parametro_lote = 1;
            tela().Edit4.definirTexto(QStringLiteral("L001"));
            tela().pnlDadosEspecie.mostrar(true);
            tela().DBLookupComboBox1.valor = 1;
        }
        // The second label is of species 2 while the panel holds species 1, so the hook mixes
        // species.
        if (caso == u"especie") {
            EtiquetaGancheira suina = etiquetaDe(2, 4, QStringLiteral("00000005"));
            suina.ID_ESPECIE = 2;
            lerGancheira({etiquetaDe(1, 3, QStringLiteral("00000004")), suina});
            carga(100.0);
        } else if (caso == u"familiaLista") {
            // Reader mode checks the list's family; stock-control version 2 leaves the family
            // to this check alone.
            s.reset();
            QVERIFY(abrir(feLeitor));
            e().ordem.utiliza_rendimento = 1;
            e().ordem.versaoControleEstoque = 2;
            e().produto.id_parametro_lote = 1;
            tela().Edit4.definirTexto(QStringLiteral("L001"));
            // Product 3001 is typed after 3003 was loaded, with no exit handler run.
            tela().Edit3.definirTexto(QStringLiteral("3001"));
            lerCaixa(QStringLiteral("00000004"), kCarcaca3, 1);
            carga(52.1);
        } else if (caso == u"expedida") {
            // The box read was shipped meanwhile.
            lerCaixa(QStringLiteral("00000004"), kCarcaca3, 1);
            // The box is marked as shipped after it was read, so the refusal comes only when the
            // piece is written.
            f->exec("UPDATE zeran_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 4");
            carga(52.1);
        } else if (caso == u"taraProduto") {
            lerCarcaca(kCarcaca3, 2);
            carga(50.0);
        } else {
            lerCarcaca(kCarcaca3, 1);
            carga(52.1);
        }
        // Piece type 1 puts the forequarter product 3003 outside the piece's yield family.
        if (caso == u"rendimentoPeca")
            leitura().tipo_peca = 1;
        if (caso == u"taraGancheira")
            tela().edtTaraGancheira.valor = -0.5;
        if (caso == u"taraCarretilha")
            tela().NumEdit1.valor = -0.5;
        // CheckBox2 is also set in pecaDoMeioRecusada, the other shipped-box case.
        if (caso == u"expedida")
            tela().CheckBox2.marcado = true;

        // Both counts are taken after the setup and before the confirmation, so the comparisons
        // cover only what the confirmation wrote.
        const int antes = pesagens();
        const int quarteios = f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt();
        Mostrada m;
        Mostrada erro;
        // The handlers are registered before confirmar because the messages show during that call;
        // the species case queues the error box after the line message.
        esperar(tipo, m);
        if (caso == u"especie")
            esperar(QStringLiteral("erro"), erro);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(m.texto, texto);
        QCOMPARE(m.fonte, fonte);
        QVERIFY(!m.emTransacao);
        if (caso == u"especie") {
            QVERIFY(!erro.emTransacao);
            // The last prompt seen is the error box, whose text is the refusal followed by the
            // cancellation sentence, on a new line.
            const Prompt& p = f->prompts().seen().last();
            QCOMPARE(p.text,
                     texto + u'\n' +
                         QStringLiteral("Problemas ao confirmar processo. Processo cancelado!"));
            QCOMPARE(p.kind, PromptKind::Error);
        }
        QCOMPARE(pesagens(), antes + restam);
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio").toInt(), quarteios);
        // No box was cancelled today, so no refusal consumed its box.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.lote_entrada"
                           " WHERE cancelado = 1 AND data_cancelamento = current_date")
                     .toInt(),
                 0);
        // v_erro marks the refusal for the caller.
        QVERIFY(e().v_erro);
        // A wedge reader in a reader mode: the end always leaves erroUSB for the next label.
        QCOMPARE(e().leitura.erroUSB,
                 e().balancas.parametroPeriferico.TipoLeitor == QLatin1String("L"));
        // Outside a hook batch the batch error flag stays clear; recusaNoLoteGancheira covers the
        // opposite.
        QVERIFY(!e().leitura.erroEtqGancheira);
        // Rows with no focus name skip this check.
        if (!foco.isEmpty())
            QCOMPARE(m.foco, foco);
        QVERIFY(!tela().Label28.visivel);
        // Only the first sound is checked, which must be the error sound.
        QCOMPARE(f->sounds().played().first(), kSomErro);
    }

    // Inside a hook batch the refusal is the batch's: no message while its transaction is open,
    // erroEtqGancheira set, and the batch's transaction still usable.
    void recusaNoLoteGancheira()
    {
        QVERIFY(abrir(feLeitorBalanca));
        lerCaixa(QStringLiteral("00000004"), kCarcaca3, 1);
        f->exec("UPDATE zeran_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 4");
        carga(52.1);
        const QSqlDatabase sessao = f->biblioteca().session();
        // An open transaction on the station's session stands for the hook batch's transaction.
        Query::execDirect(sessao, QStringLiteral("BEGIN"));
        // The lendo_gancheira flag is what tells the confirmation it runs inside a batch.
        leitura().lendo_gancheira = true;
        // No handler is registered, so verifyDone next also shows that no message was shown inside
        // the batch.
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QVERIFY(inTransaction(sessao));
        // A query still runs on the session, so the refusal did not leave the transaction
        // unusable.
        QCOMPARE(Query(sessao, QStringLiteral("SELECT 1")).scalar().toInt(), 1);
        // Rolled back here, before the weighings are counted.
        Query::execDirect(sessao, QStringLiteral("ROLLBACK"));
        QVERIFY(e().v_erro);
        QVERIFY(leitura().erroEtqGancheira);
        // The refusal is kept in mensagensLote, to be shown once the batch ends.
        QCOMPARE(leitura().mensagensLote.size(), 1);
        QCOMPARE(leitura().mensagensLote.first().texto,
                 QStringLiteral("Esta etiqueta ja foi expedida no sistema!!"));
        QCOMPARE(pesagens(), 0);
    }

    // The second of three hook pieces was shipped: the first is recorded and committed before
    // the panel message shows, the third is never written.
    void pecaDoMeioRecusada()
    {
        // The middle piece's box is shipped before the station opens.
        f->exec("UPDATE zeran_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 5");
        QVERIFY(abrir(feLeitorBalanca));
        lerGancheira({etiquetaDe(1, 3, QStringLiteral("00000004")),
                      etiquetaDe(2, 4, QStringLiteral("00000005")),
                      etiquetaDe(3, 5, QStringLiteral("00000006"))});
        tela().CheckBox2.marcado = true;
        carga(150.0);
        Mostrada m;
        esperar(QStringLiteral("painel"), m);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(m.texto, QStringLiteral("Esta etiqueta ja foi expedida no sistema!!"));
        QVERIFY(!m.emTransacao);
        QCOMPARE(m.pesagens, 1); // another session saw the first piece while the message showed
        const QList<QVariantMap> p = pesagensGravadas();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0]["id_registro_abate"].toLongLong(), kCarcaca3);
        QCOMPARE(p[0]["id_lote_entrada"].toLongLong(), 4);
        QVERIFY(caixaConsumida(4));
        // Box 6 stays in stock because the third piece was never written.
        QVERIFY(!caixaConsumida(6));
        // Carcass 4 keeps a single live quarter, so the refused piece added none.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio WHERE id_registro_abate = :r"
                           " AND data_estorno IS NULL",
                           {{"r", kCarcaca4}})
                     .toInt(),
                 1);
        QVERIFY(e().v_erro);
        QVERIFY(!tela().Label28.visivel);
    }

    // Two stations read the same box (or the same carcass piece) before either confirmed: the
    // first records it, the second is refused and writes nothing.
    void duasEstacoes_data()
    {
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::newRow("box") << true << QStringLiteral("Etiqueta já lida na Desossa!");
        QTest::newRow("quarter") << false << QStringLiteral("A Etiqueta já foi lida!");
    }
    void duasEstacoes()
    {
        QFETCH(bool, caixa);
        QFETCH(QString, texto);
        QVERIFY(abrir(feLeitorBalanca));
        if (caixa)
            lerCaixa(QStringLiteral("00000004"), kCarcaca3, 1);
        else
            lerCarcaca(kCarcaca3, 2);
        carga(52.1);
        // Saved after the load is set and before the first confirmation, so both confirmations
        // start from the same read.
        const Leitura lida = guardar();
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(pesagens(), 1);

        // The second station confirms the same read after the first recorded it.
        restaurar(lida);
        Mostrada m;
        esperar(QStringLiteral("linha"), m);
        s->confirmar(false);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(m.texto, texto);
        // Both refusal texts show as line messages in font 27.
        QCOMPARE(m.fonte, 27);
        QVERIFY(!m.emTransacao);
        QVERIFY(e().v_erro);
        QCOMPARE(pesagens(), 1);
        // For the carcass case the consumed box is the one the first confirmation created with the
        // quarter, found by its quarter row.
        const qlonglong consumida =
            caixa ? 4
                  : f->scalar("SELECT id_lote_entrada FROM zeran_pcp.quarteio"
                              " WHERE id_registro_abate = :r AND banda = 2 AND tipo_peca = 3",
                              {{"r", kCarcaca3}})
                        .toLongLong();
        // Only the first confirmation consumed a box.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.lote_entrada"
                           " WHERE cancelado = 1 AND data_cancelamento = current_date")
                     .toInt(),
                 1);
        QVERIFY(caixaConsumida(consumida));
        // One live quarter on the side read: side A keeps the one it had, and side B has only the
        // one the first station made.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_pcp.quarteio WHERE id_registro_abate = :r"
                           " AND banda = :b AND data_estorno IS NULL",
                           {{"r", kCarcaca3}, {"b", caixa ? 1 : 2}})
                     .toInt(),
                 1);
        // Stock movements belong to one weighing only, so the refused second confirmation posted
        // none.
        QCOMPARE(f->scalar("SELECT count(DISTINCT id_pesagem_desossa)"
                           " FROM zeran_ven.conta_corrente_produto"
                           " WHERE id_pesagem_desossa IS NOT NULL")
                     .toInt(),
                 1);
    }
};

// QTEST_MAIN supplies main, which runs each private slot in turn with init before it and cleanup
// after it, and each _data slot fills the rows of its test.
QTEST_MAIN(TestConfirmacaoLeitor)
#include "tst_confirmacaoleitor.moc"
