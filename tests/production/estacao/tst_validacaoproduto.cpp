// The product checks made before a confirmation writes anything, against the database: the
// order's physical reception, the order's family and the slaughter date of a quartered box read.
// Each case starts from demo order 1 (table 1, family 1 "BOVINO DIANTEIRO" of materials 1001,
// 1002, 1003 and 1005) and changes what it needs. Product 3001 (material 1004) is of family 3.

#include "host/session/dbhelpers.h"
#include "host/ui/mensagens.h"
#include "production/estacao/validacaoproduto.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QTest>
#include <functional>

using namespace zeran;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

// Slaughter-record id given to the quartering inserted in caixaQuarteadaPorNumero.
constexpr qlonglong kRegistro = 1000000000001;

// The station's concerns the checks stand on.
struct Checagens
{
    // Members are built in declaration order. So ordem, totais and pesoTaras exist before
    // produtoLote takes them, and produtoLote and mercado exist before validacao. Reordering the
    // fields would pass objects not yet constructed.
    explicit Checagens(Nucleo& n)
        : ordem(n)
        , totais(n)
        , pesoTaras(n)
        , produtoLote(n, ordem, totais, pesoTaras)
        , mercado(n)
        , validacao(n, produtoLote, mercado)
    {}
    OrdemEstacao ordem;
    Totais totais;
    PesoTaras pesoTaras;
    ProdutoLote produtoLote;
    MercadoDestino mercado;
    ValidacaoProduto validacao;
};

// Writes a case's demo-data changes through the fixture; the station sees them only after
// recarregar.
class Cenario
{
public:
    explicit Cenario(EstacaoFixture& fixture)
        : f(fixture)
    {}
    void sql(const QString& s, const QVariantMap& v = {}) { f.exec(s, v); }

    // A reception bringing material (a material code) or products (sequencial_produto).
    void recepcao(qlonglong id, const QList<qlonglong>& materiais,
                  const QList<qlonglong>& produtos = {})
    {
        // The reception belongs to company 1. Material items are inserted positionally as
        // (reception, material). Product items get id reception * 100 + sequencial, so reception
        // 501 with product 1 gives 50101.
        sql("INSERT INTO zeran_ven.recepcao_produto (id_recepcao_produto, codigo_empresa) "
            "VALUES (:id, 1)",
            {{"id", id}});
        for (qlonglong m : materiais)
            sql("INSERT INTO zeran_ven.item_recepcao_material VALUES (:id, :m)",
                {{"id", id}, {"m", m}});
        for (qlonglong p : produtos)
            sql("INSERT INTO zeran_ven.item_recepcao_produto (id_item_recepcao_produto, "
                "id_recepcao_produto, sequencial_produto) VALUES (:id * 100 + :p, :id, :p)",
                {{"id", id}, {"p", p}});
    }
    void recepcaoDaOrdem(qlonglong ordem, qlonglong recepcao)
    {
        sql("UPDATE zeran_pcp.ordem_producao SET id_recepcao_produto = :r "
            "WHERE id_ordem_producao = :o",
            {{"r", recepcao}, {"o", ordem}});
    }
    // Product sequencial as an item of table 1, marked leftover or not.
    void itemTabela(qlonglong sequencial, int sobra)
    {
        // Item ids are 900 + sequencial, so product 4 gives 904. Situacao 'A' is fixed, and sobra
        // marks the item as a leftover or not.
        sql("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
            "sequencial_produto, situacao, sobra) VALUES (900 + :s, 1, :s, 'A', :sobra)",
            {{"s", sequencial}, {"sobra", sobra}});
    }
    Estado& e() { return f.estado; }

private:
    EstacaoFixture& f;
};

using Preparo = std::function<void(Cenario&)>;

// Midnight of the local date that is dias days before today; with 1 it is yesterday at 00:00.
QDateTime diasAtras(int dias)
{
    return QDateTime(QDate::currentDate().addDays(-dias), QTime(0, 0));
}

} // namespace

// Registers the preparo function type with the meta-type system, so it can serve as a QTest data
// column and be read with QFETCH.
Q_DECLARE_METATYPE(Preparo)

class TestValidacaoProduto : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;

    // Reloads the station's context with the default options' origin, so the checks see what a
    // preparo wrote.
    void recarregar() { f->recarregarContexto(OpcoesEstacao{}.origem); }

    // A line message expected with its text and font; no station sound while it is open.
    void esperarLinha(const QString& texto, int fonte)
    {
        // The dialog is answered Accepted. The expected text uses \r for line breaks, which the
        // label shows as \n, and no sound may have played by the time the dialog opens.
        f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [=, this](QDialog& d) {
            auto& m = static_cast<TF_Mensagem&>(d);
            QCOMPARE(m.lblPnlMsg->text(), QString(texto).replace(u'\r', u'\n'));
            QCOMPARE(m.lblPnlMsg->font().pointSize(), fonte);
            QCOMPARE(f->sounds().sounds(), 0);
        });
    }

private slots:
    void init()
    {
        f.emplace();
        if (!f->ok())
            return;
    }
    void cleanup() { f.reset(); }

    void recepcao_data()
    {
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("recepcoes"); // "" passes; else the list the refusal names

        // An order with no reception, or with a reception tied only to another order, does not
        // restrict the product.
        QTest::newRow("order without reception") << Preparo([](Cenario&) {}) << "3001"
                                                 << "";
        QTest::newRow("another order's reception does not count") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002});
            c.recepcaoDaOrdem(2, 501);
        }) << "3001"
                                                                  << "";
        // When the order has a reception, the product passes if either its material or the product
        // itself is an item of that reception.
        QTest::newRow("product by its material") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002, 1001});
            c.recepcaoDaOrdem(1, 501);
        }) << "1001"
                                                 << "";
        QTest::newRow("product as the product received") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002}, {1});
            c.recepcaoDaOrdem(1, 501);
        }) << "1001"
                                                         << "";
        QTest::newRow("code with blanks") << Preparo([](Cenario& c) {
            c.recepcao(501, {1001});
            c.recepcaoDaOrdem(1, 501);
        }) << " 1001 "
                                          << "";
        QTest::newRow("product not received") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002}, {3});
            c.recepcaoDaOrdem(1, 501);
        }) << "1001"
                                              << "501";
        // A product received only through order 2's reception 502 is still refused on order 1.
        QTest::newRow("received only by another reception") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002});
            c.recepcao(502, {1001}, {1});
            c.recepcaoDaOrdem(1, 501);
            c.recepcaoDaOrdem(2, 502);
        }) << "1001"
                                                            << "501";
        // Key 3 is the session's: what an earlier use left there must not admit the product.
        QTest::newRow("stale IN-list entries are dropped") << Preparo([](Cenario& c) {
            c.recepcao(501, {1002});
            c.recepcao(502, {1001});
            c.recepcaoDaOrdem(1, 501);
            // Pre-loads key 3 with reception 502, which received 1001. The check must still
            // refuse, because only 501 belongs to order 1.
            InsereClausulaIN(3, qlonglong(502));
        }) << "1001"
                                                           << "501";
        // The refusal prints the id as 12345678, without group separators.
        QTest::newRow("large reception id, no thousands separator") << Preparo([](Cenario& c) {
            c.recepcao(12345678, {1002});
            c.recepcaoDaOrdem(1, 12345678);
        }) << "1001"
                                                                    << "12345678";
        // The unknown code 9999 is refused like any product that was not received.
        QTest::newRow("unknown product") << Preparo([](Cenario& c) {
            c.recepcao(501, {1001});
            c.recepcaoDaOrdem(1, 501);
        }) << "9999"
                                         << "501";
    }
    void recepcao()
    {
        if (!f->ok())
            return;
        QFETCH(Preparo, preparo);
        QFETCH(QString, codigo);
        QFETCH(QString, recepcoes);

        Cenario c(*f);
        preparo(c);
        // The reload comes after the preparo, so the station reads the new reception links.
        recarregar();
        // A refusal shows one line message in font 18, naming the order's reception in brackets.
        if (!recepcoes.isEmpty())
            esperarLinha(QStringLiteral("Produto não permitido!\rO lote de matéria prima 1 da "
                                        "Ordem de Produção 1 está relacionado à recepção [%1] e "
                                        "este produto não foi recepcionado!")
                             .arg(recepcoes),
                         18);
        Checagens k(f->nucleo);
        const bool passou = k.validacao.validarProdutoRecepcao(codigo, 1, 1);
        // Every scripted prompt must have been used, so an expected refusal that never showed
        // fails here.
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(passou, recepcoes.isEmpty());
        // The caller decides what a failure sets; the check itself sets nothing.
        QVERIFY(!f->estado.v_erro);
        QVERIFY(!f->estado.leitura.erroUSB);
        QCOMPARE(f->sounds().sounds(), 0);
    }

    // Version 1 checks that the product belongs to the table's family. A leftover item of the
    // table passes, unless yield control is on and the table has a family. Version 2 skips the
    // check.
    void familia_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<int>("rendimento");
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("familia"); // null passes; else the family the refusal names

        const Preparo nada = [](Cenario&) {};
        const Preparo sobra = [](Cenario& c) { c.itemTabela(4, 1); };
        const Preparo semFamilia = [](Cenario& c) {
            c.sql("UPDATE zeran_pcp.tabela_pcp SET id_familia = NULL WHERE id_tabela_pcp = 1");
        };
        // A null QString means the product passes. The empty "" in the no-family row is not null,
        // so that row expects a refusal naming an empty family.
        const QString nula;
        const QString diant = QStringLiteral("BOVINO DIANTEIRO");

        QTest::newRow("v1 product of the family") << 1 << 0 << nada << "1002" << nula;
        QTest::newRow("v1 code with blanks") << 1 << 0 << nada << " 1002 " << nula;
        QTest::newRow("v1 outside the family") << 1 << 0 << nada << "3001" << diant;
        QTest::newRow("v1 item not leftover")
            << 1 << 0 << Preparo([](Cenario& c) { c.itemTabela(4, 0); }) << "3001" << diant;
        QTest::newRow("v1 leftover passes") << 1 << 0 << sobra << "3001" << nula;
        // With yield control the leftover exemption is lost, so 3001 of family 3 is refused.
        QTest::newRow("v1 yield control: leftover still checked")
            << 1 << 1 << sobra << "3001" << diant;
        QTest::newRow("v1 yield control without family: leftover passes")
            << 1 << 1 << Preparo([=](Cenario& c) {
                   sobra(c);
                   semFamilia(c);
               })
            << "3001" << nula;
        // Without a family on the table no material belongs to it.
        QTest::newRow("v1 without family, not leftover")
            << 1 << 0 << semFamilia << "1002" << QString("");
        QTest::newRow("v2 never checked") << 2 << 1 << nada << "3001" << nula;
    }
    void familia()
    {
        if (!f->ok())
            return;
        QFETCH(int, versao);
        QFETCH(int, rendimento);
        QFETCH(Preparo, preparo);
        QFETCH(QString, codigo);
        QFETCH(QString, familia);

        Cenario c(*f);
        preparo(c);
        recarregar();
        Estado& e = f->estado;
        e.ordem.versaoControleEstoque = versao;
        e.ordem.utiliza_rendimento = rendimento;
        e.tela.Edit3.definirTexto(codigo);
        // The refusal, in font 27, names the trimmed code and the family; " 1002 " prints as 1002.
        if (!familia.isNull())
            esperarLinha(QStringLiteral("O Produto %1 não pertence à Família %2")
                             .arg(codigo.trimmed(), familia),
                         27);
        Checagens k(f->nucleo);
        const bool passou = k.validacao.validarProdutoFamilia(codigo);
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(passou, familia.isNull());
        QVERIFY(!e.v_erro);
        QCOMPARE(f->sounds().sounds(), 0);
    }

    // The box's slaughter date must match the order's. It passes when either date is missing, no
    // box was read, the box is not quartered, its quartering has no slaughter record, or the
    // destination does not require the date.
    void dataAbate_data()
    {
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<bool>("passa");
        QTest::addColumn<bool>("erroUSB");
        QTest::addColumn<bool>("erroEtqGancheira");
        QTest::addColumn<bool>("limpaLeitura"); // Edit6 enabled, cleared, focused; CodBarra ""

        const Preparo nada = [](Cenario&) {};
        const Preparo outraData = [](Cenario& c) {
            c.sql("UPDATE zeran_pcp.ordem_producao SET data_abate = current_date "
                  "WHERE id_ordem_producao = 1");
        };
        // The destination's demand through the company parameter: the domestic market decides.
        const auto parametro = [](Cenario& c, int exige) {
            // Adds company parameter data_abate_mercado_destino = 1, which hands the decision to
            // destination 1's data_abate flag.
            QSqlField campo("data_abate_mercado_destino", QMetaType(QMetaType::Int));
            campo.setValue(1);
            c.e().ordem.Q_Parametros.append(campo);
            c.sql("UPDATE zeran_pec.destino_abate SET data_abate = :d WHERE id_destino_abate = 1",
                  {{"d", exige}});
        };

        QTest::newRow("same date") << nada << true << false << false << false;
        QTest::newRow("different date") << outraData << false << false << false << false;
        QTest::newRow("order without slaughter date") << Preparo([](Cenario& c) {
            c.sql("UPDATE zeran_pcp.ordem_producao SET data_abate = NULL "
                  "WHERE id_ordem_producao = 1");
        }) << true << false << false << false;
        QTest::newRow("box without slaughter date") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().leitura.Q_LoteEntrada.data_abate = QDateTime();
        }) << true << false << false << false;
        QTest::newRow("no box read") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().leitura.Q_LoteEntrada = {};
        }) << true << false << false << false;
        QTest::newRow("box not quartered") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().leitura.Q_LoteEntrada.numero_caixa = "00000001";
        }) << true << false << false << false;
        QTest::newRow("quartering without slaughter record") << Preparo([=](Cenario& c) {
            outraData(c);
            c.sql("UPDATE zeran_pcp.quarteio SET id_registro_abate = NULL WHERE id_quarteio = 1");
        }) << true << false << false << false;
        QTest::newRow("destination does not require it") << Preparo([=](Cenario& c) {
            outraData(c);
            parametro(c, 0);
        }) << true << false << false << false;
        QTest::newRow("destination requires it") << Preparo([=](Cenario& c) {
            outraData(c);
            parametro(c, 1);
        }) << false << false << false << false;
        // On a refusal, a wedge reader ("L") in reader mode also sets erroUSB. With CheckBox2
        // marked, every refusing reader or scale row clears the reading.
        QTest::newRow("wedge reader in reader mode") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().setFormaEntrada(feLeitor);
            c.e().tela.CheckBox2.marcado = true;
            c.e().balancas.parametroPeriferico.TipoLeitor = "L";
        }) << false << true << false << true;
        QTest::newRow("serial reader with CheckBox2") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().setFormaEntrada(feLeitorBalanca);
            c.e().tela.CheckBox2.marcado = true;
            c.e().balancas.parametroPeriferico.TipoLeitor = "S";
        }) << false << false << false << true;
        QTest::newRow("wedge reader in scale mode") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().setFormaEntrada(feBalanca);
            c.e().tela.CheckBox2.marcado = true;
            c.e().balancas.parametroPeriferico.TipoLeitor = "L";
        }) << false << false << false << true;
        // A hook batch read sets erroEtqGancheira instead and leaves Edit6 as the label read left
        // it.
        QTest::newRow("hook batch") << Preparo([=](Cenario& c) {
            outraData(c);
            c.e().leitura.lendo_gancheira = true;
        }) << false << false << true << false;
    }
    void dataAbate()
    {
        if (!f->ok())
            return;
        QFETCH(Preparo, preparo);
        QFETCH(bool, passa);
        QFETCH(bool, erroUSB);
        QFETCH(bool, erroEtqGancheira);
        QFETCH(bool, limpaLeitura);

        // The demo's quartered box 3 of carcass 1, slaughtered yesterday, as a label read left it;
        // the order's raw material was slaughtered the same day.
        Estado& e = f->estado;
        f->exec("UPDATE zeran_pcp.ordem_producao SET data_abate = current_date - 1 "
                "WHERE id_ordem_producao = 1");
        e.leitura.Q_LoteEntrada.id_lote_entrada = 3;
        e.leitura.Q_LoteEntrada.numero_caixa = "00000003";
        e.leitura.Q_LoteEntrada.data_abate = diasAtras(1);
        e.leitura.CodBarra = "00000003";
        e.tela.Edit6.definirTexto("00000003");
        // Edit6 starts disabled, so the clearing path shows when it is enabled again.
        e.tela.Edit6.habilitar(false);
        Cenario c(*f);
        preparo(c);
        recarregar();

        // Sound count seen when the dialog opens; it stays -1 if the dialog never opens.
        int somAoAbrir = -1;
        if (!passa) {
            // The message shows the box's date as dd/MM/yyyy in font 15, with only SpeedButton1
            // visible.
            const QString texto =
                QStringLiteral("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!")
                    .arg(diasAtras(1).toString("dd/MM/yyyy"));
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&, texto](QDialog& d) {
                auto& m = static_cast<TF_Mensagem&>(d);
                QCOMPARE(m.caption(), texto);
                QCOMPARE(m.captionLabel()->font().pointSize(), 15);
                QVERIFY(m.SpeedButton2->isHidden());
                QVERIFY(m.SpeedButton3->isHidden());
                QVERIFY(!m.SpeedButton1->isHidden());
                somAoAbrir = f->sounds().sounds();
            });
        }
        Checagens k(f->nucleo);
        const bool passou = k.validacao.validarDataAbateLote();
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(passou, passa);
        // The error sound follows the message; v_erro is the caller's.
        QCOMPARE(f->sounds().sounds(), passa ? 0 : 1);
        if (!passa)
            QCOMPARE(somAoAbrir, 0);
        QVERIFY(!e.v_erro);
        QCOMPARE(e.leitura.erroUSB, erroUSB);
        QCOMPARE(e.leitura.erroEtqGancheira, erroEtqGancheira);
        // When the reading is cleared, Edit6 is enabled and emptied, CodBarra is emptied and focus
        // goes to Edit6. Otherwise all three keep what the label read left.
        QCOMPARE(e.tela.Edit6.habilitado, limpaLeitura);
        QCOMPARE(e.tela.Edit6.texto, limpaLeitura ? QString() : QStringLiteral("00000003"));
        QCOMPARE(e.leitura.CodBarra, limpaLeitura ? QString() : QStringLiteral("00000003"));
        QCOMPARE(e.tela.foco, limpaLeitura ? QStringLiteral("Edit6") : QString());
    }

    // Box numbers repeat over the years: any box of the number that holds a quarter counts,
    // also a cancelled or shipped one.
    void caixaQuarteadaPorNumero()
    {
        if (!f->ok())
            return;
        Checagens k(f->nucleo);
        // Box 3 has a quartering in the demo. Box 1 has none, and an unknown number also counts as
        // not quartered.
        QVERIFY(!k.validacao.caixaNaoQuarteada("00000003"));
        QVERIFY(k.validacao.caixaNaoQuarteada("00000001"));
        QVERIFY(k.validacao.caixaNaoQuarteada("99999999"));
        // A cancelled, shipped box that reuses number 00000001 and has a quartering is enough to
        // make that number quartered.
        f->exec("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                "sequencial_produto, codigo_almoxarifado, cancelado, expedido) "
                "VALUES (950, '00000001', 5, 10, 1, 1)");
        f->exec("INSERT INTO zeran_pcp.quarteio (id_lote_entrada, id_registro_abate, banda) "
                "VALUES (950, :r, 1)",
                {{"r", kRegistro}});
        QVERIFY(!k.validacao.caixaNaoQuarteada("00000001"));
    }
};

QTEST_MAIN(TestValidacaoProduto)
#include "tst_validacaoproduto.moc"
