// Label layouts against the real database: new layouts through imprimirEtiquetaZPL, the label
// job's printing through a recording context, and the old layouts' composer.

#include "devices/envioimpressora.h"
#include "devices/etiquetazpl.h"
#include "devices/impressaoetiqueta.h"
#include "devices/layoutantigo.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/zplcampos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>

using namespace zeran;
using etiquetaproducao::ImpressaoEtiqueta;
using etiquetaproducao::TEtiqueta;
using etiquetazpl::TipoDados;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;

namespace {

// Checks label printing against a live database: new ZPL layouts through
// TParametrosEtiquetaList::imprimirEtiquetaZPL, the ImpressaoEtiqueta label job driven through the
// recording Contexto, and the old-layout composer layoutantigo::executar with textoEtiqueta.
// Gravador swaps every send hook for a lambda that records one Envio per call, so tests compare
// what would reach a printer without any device; for file sends it captures the bytes and
// permission bits while the file still exists. init() builds a fresh LibraryFixture before each
// test and cleanup() drops it, and the database tests return early when the fixture is not ok.
// Helper methods insert layout_exp rows, with their records and fields, before the code under test
// runs, and usado() reads back whether a layout's use was recorded. XDG_RUNTIME_DIR points at one
// temporary folder for the whole run, so the default label folder lands in a known place.
struct Envio
{
    QString tipo; // "texto", "porta", "spooler"
    // For text sends this is the text itself; for file sends arquivo_ stores the file's path here
    // instead.
    QString texto;
    // The port for text and port sends, or the printer name handed to the spooler hook.
    QString porta;
    // Only the text hook passes a real flag; arquivo_ always records false.
    bool unicode = false;
    // Left empty when the file could not be opened for reading.
    QByteArray bytes;    // a file's content when it was sent
    int modoArquivo = 0; // its permission bits
    int modoPasta = 0;   // its folder's
};

// One mostrarMensagem call with its arguments as given; tests expect fonte 20 for layout errors,
// and Gravador's failing file hooks pass 9.
struct Mensagem
{
    QString texto;
    int fonte = 0;
    bool som = false;
};

// Implements the job's callbacks by recording them, so a test can count messages, undos and
// classification marks after imprimirEtiqueta returns.
class Contexto : public etiquetaproducao::ContextoImpressaoEtiqueta
{
public:
    // Must be set to f->session() before the job runs; baseDados() hands it straight back.
    QSqlDatabase db;
    // Returned by quantidadeEtiquetasInternas(); parametros() sets it to 3 and expects
    // REPRESENTANTE to come out as "3" on an internal label.
    int internas = 0;
    QList<Mensagem> mensagens;
    // Reasons passed to desfazerEtiqueta, in call order; antigoDesfazer expects exactly one entry
    // on every failure and none after a print.
    QStringList desfeitas;
    // Counts marcarImpressaoClassificacao calls; only a printed old-layout label is expected to
    // add one.
    int marcacoes = 0;

    void mostrarMensagem(const QString& texto, int fonte, bool som) override
    {
        mensagens << Mensagem{texto, fonte, som};
    }
    void desfazerEtiqueta(const QString& motivo) override { desfeitas << motivo; }
    void marcarImpressaoClassificacao() override { ++marcacoes; }
    QSqlDatabase baseDados() const override { return db; }
    int quantidadeEtiquetasInternas() const override { return internas; }
};

// Returns a path's permission bits (07777 keeps setuid, setgid and sticky as well), or -1 when the
// path cannot be examined.
int modo(const QString& caminho)
{
    struct stat st = {};
    // lstat rather than stat, so a symlink reports its own mode and its target is never touched.
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    // Masks off the file-type bits: a regular file with mode 0100600 yields 0600, which is what
    // the tests compare against.
    return int(st.st_mode & 07777);
}

// Records every send; falhar makes the file senders report a failure.
struct Gravador
{
    QList<Envio> envios;
    bool falhar = false;

    // Replaces the job's three send hooks. Install again on each new ImpressaoEtiqueta, because
    // the hooks are set per object.
    void instalar(ImpressaoEtiqueta& impressao)
    {
        impressao.setEnviar([this](const QString& texto, const QString& porta, bool unicode) {
            envios << Envio{"texto", texto, porta, unicode, {}, 0, 0};
        });
        // The port hook returns a bool where true means failure, so returning falhar reports
        // failure exactly when the test asks for it.
        impressao.setEnviarArquivoPorta(
            [this](const QString& arquivo, const QString& porta, const impressao::Mensageiro& m) {
                // The file is read inside the hook because the job removes it once the send
                // returns; antigoArquivo checks that it is gone.
                envios << arquivo_(arquivo, "porta", porta);
                if (falhar)
                    m("Problemas ao abrir a porta " + porta + " da impressora !", 9, true);
                return falhar;
            });
        // The spooler hook reports through an int instead: 0 for success and 5 for the requested
        // failure.
        impressao.setEnviarArquivoSpooler([this](const QString& arquivo, const QString& impressora,
                                                 const impressao::Mensageiro& m) {
            envios << arquivo_(arquivo, "spooler", impressora);
            if (falhar)
                m("Impressora Padrão não localizada !", 9, true);
            return falhar ? 5 : 0;
        });
    }
    // The ZPL list has only a text sender, so only that hook is recorded.
    void instalar(etiquetazpl::TParametrosEtiquetaList& lista)
    {
        lista.setEnviar([this](const QString& texto, const QString& porta, bool unicode) {
            envios << Envio{"texto", texto, porta, unicode, {}, 0, 0};
        });
    }
    // Collects texto from every Envio in send order; for file sends this gives paths, so tests
    // call it only on ZPL lists.
    QStringList textos() const
    {
        QStringList out;
        for (const Envio& e : envios)
            out << e.texto;
        return out;
    }

private:
    // Builds the Envio while the file exists: its mode and its folder's mode are taken before the
    // content is read.
    static Envio arquivo_(const QString& arquivo, const QString& tipo, const QString& porta)
    {
        QFile f(arquivo);
        // QFileInfo::path() gives the containing folder, whose mode antigoArquivo expects to be
        // 0700.
        Envio e{tipo, arquivo, porta, false, {}, modo(arquivo), modo(QFileInfo(arquivo).path())};
        if (f.open(QIODevice::ReadOnly))
            e.bytes = f.readAll();
        return e;
    }
};

// One old-layout field as test data. Brace order is registro, tipo, conteudo, formato, tamanho,
// elimina, fixo, so {1, "C", "LOTE", {}, 6, 0, 1} is a fixed constant LOTE of width 6 in record 1,
// not trimmed.
struct Campo
{
    int registro = 1;
    QString tipo = "C";
    QString conteudo;
    QString formato = {};
    // A QVariant, so a row can give no width at all or a fractional one such as 3.9.
    QVariant tamanho = {};
    // Only the value 1 turns into eliminaEspacoVazio; any other number means no trimming.
    int elimina = 0;
    int fixo = 0;
};

// Copies a test Campo into the composer's CampoLayout, turning elimina into a bool and keeping the
// other members as they are.
layoutantigo::CampoLayout campoLayout(const Campo& c)
{
    layoutantigo::CampoLayout l;
    l.ordemRegistro = c.registro;
    l.tipo = c.tipo;
    l.conteudo = c.conteudo;
    l.formato = c.formato;
    l.tamanho = c.tamanho;
    l.eliminaEspacoVazio = c.elimina == 1;
    l.fixo = c.fixo;
    return l;
}

// A fixed clock for the job and for file naming; nomesDeArquivo advances the second argument to
// walk through the time-stamped names.
QDateTime momento(int segundo = 30)
{
    return QDateTime(QDate(2026, 12, 15), QTime(10, 20, segundo));
}

} // namespace

// Registers QList<Campo> with the meta-type system so composicao_data can use it as a QTest
// column.
Q_DECLARE_METATYPE(QList<Campo>)

class TstEtiquetas : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> f;
    // Lives for the whole run because XDG_RUNTIME_DIR points at it; antigoArquivo expects label
    // files under its zeran-producao folder.
    std::optional<QTemporaryDir> runtime;

    // The fixture's own connection. Setup SQL and checks such as usado() go through it, while the
    // code under test gets f->session().
    QSqlDatabase su() const { return f->db(); }
    // Binds each map entry by its key as a named parameter before executing.
    void exec(const QString& sql, const QVariantMap& valores = {})
    {
        Query q(su(), sql);
        for (auto it = valores.begin(); it != valores.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }
    QVariant scalar(const QString& sql) { return Query(su(), sql).scalar(); }

    // Inserts an active new-style layout (novo_layout = 1) that uses the same ZPL for all three
    // resolutions; the default ZPL prints column V, so a row whose v is 'A' sends ^XA^FDA^FS^XZ.
    void novoLayout(int id, const QString& sql, const QString& zpl = "^XA^FD<<V>>^FS^XZ")
    {
        exec("INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, tipo, sql, ativo, "
             "novo_layout, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) "
             "VALUES (:id, 'TESTE', 'Z', :sql, 1, 1, :z, :z, :z)",
             {{"id", id}, {"sql", sql}, {"z", zpl}});
    }

    // Inserts an old layout, marked by a NULL novo_layout, with one layout_exp_registro row per
    // record number and one layout_exp_campo row per field.
    void layoutAntigo(int id, const QString& sql, const QList<Campo>& campos)
    {
        exec("INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, tipo, sql, ativo, "
             "novo_layout) VALUES (:id, 'TESTE', 'Z', :sql, 1, NULL)",
             {{"id", id}, {"sql", sql}});
        int ordem = 0;
        for (const Campo& c : campos) {
            // Record ids are id*100 plus the record number; ON CONFLICT DO NOTHING lets several
            // fields share one record row, so the first field of a record decides its fixo.
            const int registro = id * 100 + c.registro;
            exec("INSERT INTO zeran_ven.layout_exp_registro (id_layout_exp_registro, "
                 "id_layout_exp, ordem, fixo) VALUES (:r, :id, :o, :fixo) ON CONFLICT DO NOTHING",
                 {{"r", registro}, {"id", id}, {"o", c.registro}, {"fixo", c.fixo}});
            // ordem counts across all fields from 1, so layout 905's five fields get ids 90501 to
            // 90505 while its records are 90501, 90502 and 90503, in the other table.
            ++ordem;
            exec("INSERT INTO zeran_ven.layout_exp_campo (id_layout_exp_campo, "
                 "id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, "
                 "elimina_espaco_vazio) VALUES (:c, :r, :o, :tipo, :formato, :tamanho, "
                 ":conteudo, :conteudo, :elimina)",
                 {{"c", id * 100 + ordem},
                  {"r", registro},
                  {"o", ordem},
                  {"tipo", c.tipo},
                  {"formato", c.formato},
                  {"tamanho", c.tamanho},
                  {"conteudo", c.conteudo},
                  {"elimina", c.elimina}});
        }
    }

    // A non-null data_utilizacao means the printing code recorded that the layout was used.
    bool usado(int id)
    {
        return !scalar(QString("SELECT data_utilizacao FROM zeran_ven.layout_exp "
                               "WHERE id_layout_exp = %1")
                           .arg(id))
                    .isNull();
    }

    // The label job of the old layout 905.
    TEtiqueta etiquetaAntiga()
    {
        TEtiqueta e;
        e.idLayoutImpressao = 905;
        // This box number matches the WHERE of criarLayoutAntigo905, so its statement returns one
        // row; antigoDesfazer swaps in another number to get none.
        e.numeroCaixa = "00001234";
        e.portaImpressora = "tcp://127.0.0.1:9100";
        // Lets the job call marcarImpressaoClassificacao after a successful print, which the tests
        // count through Contexto::marcacoes.
        e.setaImpressaoClassificacaoFinalRastreabilidade = true;
        e.cracha = "1234";
        return e;
    }

    void criarLayoutAntigo905()
    {
        // One row with a text column D and a hex column H, filtered by :NUMERO_CAIXA. Records 1
        // and 3 open and close the label, and record 2 wraps D in field data; tests turn that
        // field into type U with content H to reach unicode mode.
        layoutAntigo(905,
                     "SELECT d, h FROM (VALUES ('Ação €✓'::text, "
                     "'4100E700E3006F002000AC201327'::text)) t(d, h) "
                     "WHERE :NUMERO_CAIXA::text = '00001234'",
                     {{1, "C", "^XA^CI27"},
                      {2, "C", "^FO1,1^FD"},
                      {2, "V", "D"},
                      {2, "C", "^FS"},
                      {3, "C", "^XZ"}});
    }

private slots:
    // Runs once, before any test, so the environment is set before any code works out the label
    // folder.
    void initTestCase()
    {
        runtime.emplace();
        // Points the runtime folder at the temporary directory, so label files never land in the
        // real user folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }

    // The station name matters: zplResolucao edits the parametro_balanca row for ESTACAO01.
    void init() { f.emplace(LibraryOptions{.login = "operador", .station = "ESTACAO01"}); }
    void cleanup() { f.reset(); }

    // ---------------------------------------------------------------- new layouts
    void zplMensagens_data()
    {
        QTest::addColumn<double>("id");
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QString>("resolucao");
        QTest::addColumn<QString>("alternativa");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        // Each row edits layout 901 after zplMensagens creates it with a valid statement and valid
        // ZPL.
        const QString upd = "UPDATE zeran_ven.layout_exp SET %1 WHERE id_layout_exp = 901";
        QTest::newRow("no row") << 999.0 << ""
                                << "1"
                                << "" << QVariant(5)
                                << "Layout Etiqueta (999) não localizado. Por favor verifique.";
        // A layout whose novo_layout is 0 is reported exactly like a missing one.
        QTest::newRow("not a new layout")
            << 901.0 << upd.arg("novo_layout = 0") << "1"
            << "" << QVariant(5) << "Layout Etiqueta (901) não localizado. Por favor verifique.";
        // A statement of spaces only counts as empty.
        QTest::newRow("blank statement")
            << 901.0 << upd.arg("sql = '  '") << "1"
            << "" << QVariant(5)
            << "O campo Comando SQL do Layout Etiqueta (901) está vazio. Por favor verifique.";
        // Resolution "1" reads the 203 dpi column, so only a blank in that column fails this row.
        QTest::newRow("blank 203")
            << 901.0 << upd.arg("layout_etiqueta = NULL") << "1"
            << "" << QVariant(5)
            << "O campo Código ZPL 203 dpi do Layout Etiqueta (901) está vazio. Por favor "
               "verifique.";
        // With resolution "2", a single space in the 300 dpi column still counts as blank.
        QTest::newRow("blank 300")
            << 901.0 << upd.arg("layout_etiqueta_300dpi = ' '") << "2"
            << "" << QVariant(5)
            << "O campo Código ZPL 300 dpi do Layout Etiqueta (901) está vazio. Por favor "
               "verifique.";
        QTest::newRow("blank 600")
            << 901.0 << upd.arg("layout_etiqueta_600dpi = NULL") << "3"
            << "" << QVariant(5)
            << "O campo Código ZPL 600 dpi do Layout Etiqueta (901) está vazio. Por favor "
               "verifique.";
        // The statement names :turno in lower case, yet the message reports TURNO in capitals.
        QTest::newRow("statement edited to use :TURNO")
            << 901.0 << upd.arg("sql = 'SELECT :ID_LOTE_ENTRADA::text AS v WHERE :turno::int = 1'")
            << "1"
            << "" << QVariant(5)
            << "Parâmetro (TURNO) informado no SQL do Layout de Etiqueta (901) não previsto na "
               "Rotina de Impressão";
        // A non-empty alternativa replaces the stored statement, so its :cracha is checked against
        // the list instead.
        QTest::newRow("alternative statement") << 901.0 << ""
                                               << "1"
                                               << "SELECT :cracha AS v" << QVariant(5)
                                               << "Parâmetro (CRACHA) informado no SQL do Layout "
                                                  "de Etiqueta (901) não previsto na Rotina de "
                                                  "Impressão";
        // A Float parameter holding "abc" cannot be converted; the message gives the value and the
        // numeric type code.
        QTest::newRow("value of another type")
            << 901.0 << ""
            << "1"
            << "" << QVariant("abc")
            << "Atenção Problemas no parâmetro ID_LOTE_ENTRADA com valor abc e tipo de dados 6";
    }

    // Every one of these errors must arrive before anything is sent and before the layout's use is
    // recorded.
    void zplMensagens()
    {
        QFETCH(double, id);
        QFETCH(QString, preparar);
        QFETCH(QString, resolucao);
        QFETCH(QString, alternativa);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        if (!f->ok())
            return;
        novoLayout(901, "SELECT :ID_LOTE_ENTRADA::text AS v");
        if (!preparar.isEmpty())
            exec(preparar);
        etiquetazpl::TParametrosEtiquetaList lista;
        lista.Add({"ID_LOTE_ENTRADA", valor, TipoDados::Float});
        Gravador g;
        g.instalar(lista);
        try {
            lista.imprimirEtiquetaZPL(f->session(), "P", alternativa, resolucao, id);
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), mensagem);
        }
        QVERIFY(g.envios.isEmpty());
        QVERIFY(!usado(901));
    }

    void zplResolucao_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QStringList>("enviados");
        // The resolution comes from this station's parametro_balanca row when the call passes an
        // empty resolution.
        const QString upd = "UPDATE zeran_pcp.parametro_balanca SET %1 WHERE estacao = 'ESTACAO01'";
        QTest::newRow("station's 1") << "" << QStringList{"^XA^FD203^FS^XZ"};
        // With no row for the station the 203 dpi code is used.
        QTest::newRow("no station row")
            << upd.arg("estacao = 'OUTRA'") << QStringList{"^XA^FD203^FS^XZ"};
        QTest::newRow("2") << upd.arg("resolucao_impressora_zebra = '2'")
                           << QStringList{"^XA^FD300^FS^XZ"};
        QTest::newRow("3") << upd.arg("resolucao_impressora_zebra = '3'")
                           << QStringList{"^XA^FD600^FS^XZ"};
        // A NULL resolution sends nothing, yet imprimirEtiquetaZPL still returns true.
        QTest::newRow("empty") << upd.arg("resolucao_impressora_zebra = NULL") << QStringList{};
    }

    void zplResolucao()
    {
        QFETCH(QString, preparar);
        QFETCH(QStringList, enviados);
        if (!f->ok())
            return;
        // Each resolution's ZPL prints its own dpi, so the sent text shows which column was
        // picked.
        exec("INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, sql, novo_layout, "
             "layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (902, 'R', "
             "'SELECT 1 AS n', 1, '^XA^FD203^FS^XZ', '^XA^FD300^FS^XZ', '^XA^FD600^FS^XZ')");
        if (!preparar.isEmpty())
            exec(preparar);
        etiquetazpl::TParametrosEtiquetaList lista;
        Gravador g;
        g.instalar(lista);
        QVERIFY(lista.imprimirEtiquetaZPL(f->session(), "P", "", "", 902));
        QCOMPARE(g.textos(), enviados);
    }

    void zplLinhas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("enviados");
        // One ZPL per result row, in query order: ORDER BY n sends A before B even though the
        // VALUES list gives B first.
        QTest::newRow("two rows in order")
            << "SELECT v FROM (VALUES (2, 'B'), (1, 'A')) t(n, v) WHERE :CRACHA = 'C' ORDER BY n"
            << QStringList{"^XA^FDA^FS^XZ", "^XA^FDB^FS^XZ"};
        // No row means nothing is sent, and zplLinhas then expects no use to be recorded either.
        QTest::newRow("no row") << "SELECT 'A' AS v WHERE :CRACHA = 'X'" << QStringList{};
    }

    void zplLinhas()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, enviados);
        if (!f->ok())
            return;
        novoLayout(903, sql);
        etiquetazpl::TParametrosEtiquetaList lista;
        // Provides :CRACHA as a String, so the WHERE in each row's statement compares against 'C'.
        lista.Add({"CRACHA", "C", TipoDados::String});
        Gravador g;
        g.instalar(lista);
        QVERIFY(lista.imprimirEtiquetaZPL(f->session(), "PORTA", "", "1", 903));
        QCOMPARE(g.textos(), enviados);
        for (const Envio& e : std::as_const(g.envios))
            QCOMPARE(e.porta, "PORTA");
        // Use is recorded only when at least one label was sent.
        QCOMPARE(usado(903), !enviados.isEmpty());
    }

    // The session dies in the middle of the data statement: nothing is sent and no use is
    // recorded.
    void zplSessaoPerdida()
    {
        if (!f->ok())
            return;
        // The function ends the backend that calls it. It is created through su() and granted to
        // PUBLIC, so the session's login can run it inside the layout statement.
        Query::execDirect(su(), "CREATE FUNCTION public.encerra_a_propria_sessao() RETURNS boolean "
                                "LANGUAGE plpgsql SECURITY DEFINER AS $$ BEGIN PERFORM "
                                "pg_terminate_backend(pg_backend_pid()); RETURN true; END $$; "
                                "GRANT EXECUTE ON FUNCTION public.encerra_a_propria_sessao() TO "
                                "PUBLIC");
        novoLayout(904, "SELECT 'x' AS v WHERE public.encerra_a_propria_sessao()");
        etiquetazpl::TParametrosEtiquetaList lista;
        Gravador g;
        g.instalar(lista);
        // The lost session surfaces as an Error from imprimirEtiquetaZPL.
        QVERIFY_THROWS_EXCEPTION(Error, lista.imprimirEtiquetaZPL(f->session(), "P", "", "1", 904));
        QVERIFY(g.envios.isEmpty());
        QVERIFY(!usado(904));
    }

    // ---------------------------------------------------------------- the label job
    void escolhaDoLayout()
    {
        if (!f->ok())
            return;
        Contexto c;
        c.db = f->session();
        Gravador g;

        TEtiqueta e;
        e.idLayoutImpressao = 999;
        // Passing true to imprimirEtiqueta asks for the secondary layout; with id 0.5 nothing is
        // sent, nothing is shown, and the call still returns true.
        e.idLayoutImpressaoSecundaria = 0.5;
        ImpressaoEtiqueta secundaria(e, c);
        g.instalar(secundaria);
        QVERIFY(secundaria.imprimirEtiqueta(true));
        QVERIFY(g.envios.isEmpty() && c.mensagens.isEmpty());

        ImpressaoEtiqueta semLayout(e, c);
        g.instalar(semLayout);
        // The primary layout 999 does not exist: the user gets one message at fonte 20 with sound,
        // then AbortSilently is thrown.
        QVERIFY_THROWS_EXCEPTION(AbortSilently, semLayout.imprimirEtiqueta(false));
        QCOMPARE(c.mensagens.size(), 1);
        QCOMPARE(c.mensagens[0].texto, "Verifique a existência do Layout Informado(999)!");
        QCOMPARE(c.mensagens[0].fonte, 20);
        QVERIFY(c.mensagens[0].som);
        c.mensagens.clear();

        // A null NOVO_LAYOUT is an old layout; the secondary one is printed when asked.
        criarLayoutAntigo905();
        e = etiquetaAntiga();
        // The primary id 1 does not matter here, because true selects the secondary layout 905.
        e.idLayoutImpressao = 1;
        e.idLayoutImpressaoSecundaria = 905;
        ImpressaoEtiqueta antigo(e, c);
        g.instalar(antigo);
        QVERIFY(antigo.imprimirEtiqueta(true));
        QCOMPARE(g.envios.size(), 1);
        // usaSpoolImpressora is unset, so the old layout's file goes through the port hook.
        QCOMPARE(g.envios[0].tipo, "porta");

        // A new layout's failure: its message at font 20, nothing undone.
        novoLayout(906, "SELECT 1 AS v WHERE :TURNO = 1");
        e.idLayoutImpressao = 906;
        ImpressaoEtiqueta novo(e, c);
        g.instalar(novo);
        QVERIFY(!novo.imprimirEtiqueta(false));
        QVERIFY(!novo.etiquetaImpressa());
        QCOMPARE(c.mensagens.size(), 1);
        QCOMPARE(c.mensagens[0].texto, "Parâmetro (TURNO) informado no SQL do Layout de Etiqueta "
                                       "(906) não previsto na Rotina de Impressão");
        QCOMPARE(c.mensagens[0].fonte, 20);
        QVERIFY(c.desfeitas.isEmpty());
        // The count is cumulative on c, so the single mark comes from layout 905's print earlier
        // in this test.
        QCOMPARE(c.marcacoes, 1); // only the old layout's printed label
    }

    // novo picks the new- or old-layout rules in parametros(); tipo is the expected TipoDados as
    // an int, 0 meaning the name is absent; valor is the converted value's display text, empty
    // meaning NULL.
    void parametros_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<bool>("interna");
        QTest::addColumn<double>("linha");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo"); // 0: not a parameter
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QDateTime>("validade");
        // The text momento() gives once converted with the DATA type, under the new rules.
        const QString producao = "15/12/2026 10:20:30";
        const QDateTime validade(QDate(2026, 12, 31), QTime(0, 0));
        QTest::newRow("DATA new") << true << false << 0.0 << "DATA" << 11 << producao << validade;
        QTest::newRow("DATA old") << false << false << 0.0 << "DATA" << 0 << "" << validade;
        QTest::newRow("RASTREABILIDADE new")
            << true << false << 0.0 << "RASTREABILIDADE" << 1 << "R1" << validade;
        QTest::newRow("RASTREABILIDADE old")
            << false << false << 0.0 << "RASTREABILIDADE" << 0 << "" << validade;
        QTest::newRow("ID_TABELA_PCP new")
            << true << false << 0.0 << "ID_TABELA_PCP" << 6 << "77" << validade;
        QTest::newRow("ID_ITEM_TABELA_PCP old")
            << false << false << 0.0 << "ID_ITEM_TABELA_PCP" << 0 << "" << validade;
        QTest::newRow("DATA_VALIDADE new")
            << true << false << 0.0 << "DATA_VALIDADE" << 11 << "31/12/2026" << validade;
        // The old rules bind DATA_VALIDADE as type 9, which shows the date without a time.
        QTest::newRow("DATA_VALIDADE old")
            << false << false << 0.0 << "DATA_VALIDADE" << 9 << "31/12/2026" << validade;
        // An unset date of the job record binds NULL instead of failing the label.
        QTest::newRow("DATA_VALIDADE unset new")
            << true << false << 0.0 << "DATA_VALIDADE" << 11 << "" << QDateTime();
        QTest::newRow("DATA_VALIDADE unset old")
            << false << false << 0.0 << "DATA_VALIDADE" << 9 << "" << QDateTime();
        // On an internal new label EMPRESA carries the product code 1001 as type 1, not the
        // company 7.
        QTest::newRow("EMPRESA internal new")
            << true << true << 1.0 << "EMPRESA" << 1 << "1001" << validade;
        QTest::newRow("EMPRESA new") << true << false << 1.0 << "EMPRESA" << 6 << "1" << validade;
        QTest::newRow("EMPRESA internal old")
            << false << true << 0.0 << "EMPRESA" << 6 << "7" << validade;
        QTest::newRow("CODIGO_EMPRESA new, no line")
            << true << false << 0.0 << "CODIGO_EMPRESA" << 6 << "7" << validade;
        QTest::newRow("CODIGO_EMPRESA new, line")
            << true << false << 1.0 << "CODIGO_EMPRESA" << 6 << "1" << validade;
        // An unknown line gives NULL under the new rules, while the old rules below fall back to
        // codigoEmpresa 7.
        QTest::newRow("CODIGO_EMPRESA new, unknown line")
            << true << false << 999.0 << "CODIGO_EMPRESA" << 6 << "" << validade;
        QTest::newRow("CODIGO_EMPRESA old, unknown line")
            << false << false << 999.0 << "CODIGO_EMPRESA" << 6 << "7" << validade;
        QTest::newRow("CODIGO_EMPRESA old, no line")
            << false << false << 0.0 << "CODIGO_EMPRESA" << 6 << "7" << validade;
        // Comes from Contexto::quantidadeEtiquetasInternas, which parametros() sets to 3.
        QTest::newRow("REPRESENTANTE internal new")
            << true << true << 0.0 << "REPRESENTANTE" << 3 << "3" << validade;
        // QUANTIDADE_ETIQUETAS is bound only for internal labels.
        QTest::newRow("QUANTIDADE_ETIQUETAS not internal")
            << true << false << 0.0 << "QUANTIDADE_ETIQUETAS" << 0 << "" << validade;
        QTest::newRow("CODIGO_BARRA internal old")
            << false << true << 0.0 << "CODIGO_BARRA" << 0 << "" << validade;
        QTest::newRow("CODIGO_BARRA internal new")
            << true << true << 0.0 << "CODIGO_BARRA" << 1 << "CB1" << validade;
        // Additional parameters are bound only by the new rules, as type 1 with their text kept as
        // given, comma included.
        QTest::newRow("additional new")
            << true << false << 0.0 << "EXTRA" << 1 << "12,5" << validade;
        QTest::newRow("additional old") << false << false << 0.0 << "EXTRA" << 0 << "" << validade;
        QTest::newRow("MAQUINA") << false << false << 0.0 << "MAQUINA" << 1 << "1" << validade;
        QTest::newRow("BANDA") << true << false << 0.0 << "BANDA" << 3 << "2" << validade;
    }

    // Checks one named parameter from parametros(). The job record fills every source a parameter
    // can come from, so each row only names the parameter and its expected result.
    void parametros()
    {
        QFETCH(bool, novo);
        QFETCH(bool, interna);
        QFETCH(double, linha);
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        QFETCH(QString, valor);
        QFETCH(QDateTime, validade);
        if (!f->ok())
            return;
        Contexto c;
        c.db = f->session();
        c.internas = 3;
        TEtiqueta e;
        e.etiquetaInterna = interna;
        e.idLinhaProducao = linha;
        e.codigoEmpresa = 7;
        e.codigoProduto = "1001";
        e.dataProducao = momento();
        e.dataValidade = validade;
        e.rastreabilidade = "R1";
        e.idTabelaPcp = 77;
        e.codigoBarrasEtiquetaInterna = "CB1";
        e.banda = 2;
        e.parametrosAdicionais = {{"EXTRA", "12,5"}};
        ImpressaoEtiqueta impressao(e, c);
        // The statement also names an unknown :outro_nao_previsto, which parametros() must leave
        // out instead of failing, as the last check confirms.
        const auto lista =
            impressao.parametros("SELECT :" + nome + " AS a, :outro_nao_previsto AS b", novo);
        const etiquetazpl::TParametrosEtiqueta* p = lista.GetParam(nome.toLower());
        if (tipo == 0) {
            QVERIFY(!p);
            return;
        }
        QVERIFY(p);
        QCOMPARE(int(p->tipoDados), tipo);
        const std::optional<QVariant> convertido =
            etiquetazpl::converterParametro(p->valor, p->tipoDados);
        QVERIFY(convertido);
        QCOMPARE(displayText(*convertido), valor);
        // The converted value is NULL exactly when the expected text is empty, as in the
        // unset-date and unknown-line rows.
        QCOMPARE(convertido->isNull(), valor.isEmpty());
        QVERIFY(!lista.GetParam("OUTRO_NAO_PREVISTO"));
    }

    // ---------------------------------------------------------------- old layouts
    void composicao_data()
    {
        // regras picks the rule set; lista is the expected start of the generated command (empty
        // skips that check); texto is the final label text.
        QTest::addColumn<int>("regras");
        QTest::addColumn<QList<Campo>>("campos");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("texto");
        const int pesagem = int(layoutantigo::Regras::EtiquetaPesagem);
        const int gerador = int(layoutantigo::Regras::GeradorEtiqueta);
        // The constant is padded to 6 and the value cut to 4, so LOTE and AB12XY give "LOTE
        // AB12". Both fields sit in record 1 and share the alias X1 around the wrapped statement.
        QTest::newRow("LOTE 6/4")
            << pesagem << QList<Campo>{{1, "C", "LOTE", {}, 6, 0, 1}, {1, "V", "LOTE", {}, 4, 0, 1}}
            << "SELECT 'AB12XY'::text AS lote"
            << "SELECT RPAD('LOTE', 6) AS X1, RPAD(\"lote\", 4) AS X1   FROM ("
            << "LOTE  AB12\r\n";
        // A width of 3.9 becomes 3, so ABCDEFGH prints as ABC.
        QTest::newRow("fractional width truncated")
            << pesagem << QList<Campo>{{1, "C", "ABCDEFGH", {}, 3.9, 0, 1}} << "SELECT 1 AS n"
            << "SELECT RPAD('ABCDEFGH', 3) AS X1"
            << "ABC\r\n";
        // A fixed field without a width pads to NULL: blank, and the label still prints.
        QTest::newRow("fixed width NULL") << pesagem
                                          << QList<Campo>{{1, "C", "A", {}, {}, 0, 1},
                                                          {1, "V", "N", "FM00", {}, 0, 1},
                                                          {1, "V", "S", {}, {}, 0, 1},
                                                          {1, "C", "|", {}, 1, 0, 1}}
                                          << "SELECT 7 AS n, 'xy'::text AS s"
                                          << "SELECT RPAD('A', NULL::integer) AS X1"
                                          << "|\r\n";
        QTest::newRow("fixed width NULL, old label composer")
            << gerador << QList<Campo>{{1, "C", "A", {}, {}, 0, 1}, {1, "C", "|", {}, 1, 0, 1}}
            << "SELECT 1 AS n"
            << "SELECT RPAD('A', NULL::integer) AS X1"
            << "|\r\n";
        // Each result row prints one line per record, in record order, and every line ends in
        // CRLF, so rows (a, b) and (c, d) give four lines.
        QTest::newRow("X1, X1_1, X2, X2_1")
            << gerador << QList<Campo>{{1, "V", "P"}, {1, "C", "-"}, {2, "V", "Q"}, {2, "C", "+"}}
            << "SELECT p, q FROM (VALUES ('a', 'b', 1), ('c', 'd', 2)) t(p, q, n) ORDER BY n"
            << "SELECT \"p\" AS X1, \r'-' AS X1, \r\"q\" AS X2, \r'+' AS X2   FROM ("
            << "a-\r\nb+\r\nc-\r\nd+\r\n";
        // Records 1 and 11 stay apart: their fields go on separate lines.
        QTest::newRow("X1 and X11 never mix")
            << gerador << QList<Campo>{{1, "C", "a"}, {11, "C", "b"}, {11, "C", "c"}}
            << "SELECT 1 AS n"
            << ""
            << "a\r\nbc\r\n";
        // With no fields the command selects NULL LINHA, so each of the two rows still prints a
        // blank line.
        QTest::newRow("no fields: an empty line per row")
            << pesagem << QList<Campo>{} << "SELECT n FROM generate_series(1, 2) n"
            << "SELECT NULL LINHA FROM ("
            << "\r\n\r\n";
        // The D and G format codes print a comma decimal separator and a dot group separator,
        // while a literal dot in FM0.00 stays a dot: 0.25 prints both as 0,25 and as 0.25.
        QTest::newRow("decimal comma")
            << gerador << QList<Campo>{{1, "V", "PESO", "FM9G990D000"}, {1, "C", " "},
                                       {1, "V", "N", "FM0000"},         {1, "C", " "},
                                       {1, "V", "R", "FM0D00"},         {1, "C", " "},
                                       {1, "V", "R", "FM0.00"}}
            << "SELECT 1234.5::float8 AS peso, 12::bigint AS n, 0.25::numeric AS r"
            << ""
            << "1.234,500 0012 0,25 0.25\r\n";
        QTest::newRow("date and date-time columns")
            << pesagem
            << QList<Campo>{{1, "V", "D", "DD/MM/YYYY"}, {1, "C", " "}, {1, "V", "T", "HH24:MI"}}
            << "SELECT DATE '2026-12-15' AS d, TIMESTAMP '2026-12-15 10:20:00' AS t"
            << ""
            << "15/12/2026 10:20\r\n";
        // A quote inside CONTEUDO is doubled in the identifier, and the name is lower-cased: A"B
        // becomes "a""b".
        QTest::newRow("CONTEUDO holding \"")
            << gerador << QList<Campo>{{1, "V", "A\"B"}} << "SELECT 'v'::text AS \"a\"\"b\""
            << "SELECT \"a\"\"b\" AS X1"
            << "v\r\n";
        // A quote is doubled in the literal, while :NOME, ?, $$ and the backslash stay literal
        // text and are never taken as parameters.
        QTest::newRow("constants holding ', :NAME, ?, $$ and \\")
            << gerador << QList<Campo>{{1, "C", "it's :NOME ? $$ \\n"}} << "SELECT 1 AS n"
            << "SELECT 'it''s :NOME ? $$ \\n' AS X1"
            << "it's :NOME ? $$ \\n\r\n";
        // The trimmed value keeps no padding: '  xy  ' comes out as "xy" although its width is 5,
        // while the constant A is padded to 3.
        QTest::newRow("fixed width and trimming") << gerador
                                                  << QList<Campo>{{1, "C", "A", {}, 3, 0, 1},
                                                                  {1, "V", "S", {}, 5, 1, 1},
                                                                  {1, "C", "|", {}, 1, 0, 1}}
                                                  << "SELECT '  xy  '::text AS s"
                                                  << ""
                                                  << "A  xy|\r\n";
        // A value inside field data that holds ^ is written in ZPL hex form: ^FH_ is added before
        // ^FD and A^B comes out as A_5EB.
        QTest::newRow("a value in field data across constants")
            << gerador
            << QList<Campo>{{1, "C", "^XA"},
                            {2, "C", "^FO1,1^FD"},
                            {2, "V", "D"},
                            {2, "C", "^FS"},
                            {3, "C", "^XZ"}}
            << "SELECT 'A^B'::text AS d"
            << ""
            << "^XA\r\n^FO1,1^FH_^FDA_5EB^FS\r\n^XZ\r\n";
        // A type U field reads the H column as hex; the label is then one text with no CRLF
        // between records.
        QTest::newRow("unicode") << gerador
                                 << QList<Campo>{{1, "C", "^XA^CI28^FD"},
                                                 {1, "U", "H"},
                                                 {2, "C", "^FS^XZ"}}
                                 << "SELECT '4100E700E3006F00'::text AS h"
                                 << ""
                                 << "^XA^CI28^FDAção^FS^XZ";
    }

    void composicao()
    {
        QFETCH(int, regras);
        QFETCH(QList<Campo>, campos);
        QFETCH(QString, sql);
        QFETCH(QString, lista);
        QFETCH(QString, texto);
        if (!f->ok())
            return;
        QList<layoutantigo::CampoLayout> cs;
        for (const Campo& c : campos)
            cs << campoLayout(c);
        // No parameters are bound, since none of these statements names one.
        const layoutantigo::Resultado r = layoutantigo::executar(
            f->session(), layoutantigo::Regras(regras), sql, cs, [](Query&) {});
        if (!lista.isEmpty())
            QVERIFY2(r.comando.startsWith(lista), qPrintable(r.comando));
        QCOMPARE(layoutantigo::textoEtiqueta(r), texto);
    }

    void colunaAusente()
    {
        if (!f->ok())
            return;
        // A V field must name a column of the statement; this one names none, and the Error
        // message quotes the field as written.
        QList<layoutantigo::CampoLayout> cs{campoLayout({1, "V", "NAO_HA"})};
        try {
            layoutantigo::executar(f->session(), layoutantigo::Regras::EtiquetaPesagem,
                                   "SELECT 1 AS n", cs, [](Query&) {});
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), "Campo 'NAO_HA' não encontrado");
        }
    }

    // Each failure undoes the label exactly once and sends nothing after the undo; the use is
    // recorded whatever happened; only a printed label marks the slaughter record.
    void antigoDesfazer_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QString>("numeroCaixa");
        QTest::addColumn<bool>("spooler");
        QTest::addColumn<bool>("falhar");
        QTest::addColumn<int>("colisoes");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("envios");
        // Edits the field of layout 905 whose content is D, the only value field in that layout.
        const QString campo = "UPDATE zeran_ven.layout_exp_campo SET %1 WHERE conteudo = 'D'";
        QTest::newRow("printed") << ""
                                 << "00001234" << false << false << 0 << "" << QStringList{"porta"};
        QTest::newRow("printed through the spooler")
            << ""
            << "00001234" << true << false << 0 << "" << QStringList{"spooler"};
        // In unicode mode the label goes once through the text hook, with no file.
        QTest::newRow("unicode: one UTF-8 text")
            << campo.arg("tipo = 'U', conteudo = 'H'") << "00001234" << false << false << 0 << ""
            << QStringList{"texto"};
        // A box number that matches no row fails with code 02, and the reason lists the bound
        // parameters and their count.
        QTest::newRow("02 no row") << ""
                                   << "99999999" << false << false << 0
                                   << "02-Etiqueta não impressa, faça a pesagem novamente.Layout "
                                      "(905) ! Parametros: NUMERO_CAIXA = 99999999\rTotal "
                                      "parametros: 1"
                                   << QStringList{};
        // A layout error fails with code 03 and carries the composer's own message.
        QTest::newRow("03 layout error")
            << campo.arg("conteudo = 'NAO_HA'") << "00001234" << false << false << 0
            << "03-Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r905 - "
               "TESTE!\r\rCampo 'NAO_HA' não encontrado"
            << QStringList{};
        // Eleven name collisions in the label folder give up with code 03, before anything is
        // sent.
        QTest::newRow("03 eleventh collision")
            << ""
            << "00001234" << false << false << 11 << "03-" << QStringList{};
        // The port send is attempted, and so recorded, before its failure undoes the label with
        // code 04.
        QTest::newRow("04 port") << ""
                                 << "00001234" << false << true << 0 << "04-Falha na impressão"
                                 << QStringList{"porta"};
        QTest::newRow("04 spooler")
            << ""
            << "00001234" << true << true << 0 << "04-Falha na impressão" << QStringList{"spooler"};
    }

    // Runs layout 905's job once under the row's conditions, then checks the result, the kinds of
    // send, the undo reason, the classification mark and the recorded use.
    void antigoDesfazer()
    {
        QFETCH(QString, preparar);
        QFETCH(QString, numeroCaixa);
        QFETCH(bool, spooler);
        QFETCH(bool, falhar);
        QFETCH(int, colisoes);
        QFETCH(QString, motivo);
        QFETCH(QStringList, envios);
        if (!f->ok())
            return;
        criarLayoutAntigo905();
        if (!preparar.isEmpty())
            exec(preparar);
        QTemporaryDir pasta;
        if (colisoes > 0) {
            // The same second every time: the time-stamped name collides as well.
            for (const char* n : {"etiqueta_00001234", "etiqueta_00001234151226_10_20_30"})
                QFile(pasta.filePath(n)).open(QIODevice::WriteOnly);
        }
        Contexto c;
        c.db = f->session();
        TEtiqueta e = etiquetaAntiga();
        e.numeroCaixa = numeroCaixa;
        e.usaSpoolImpressora = spooler;
        ImpressaoEtiqueta impressao(e, c);
        Gravador g;
        g.falhar = falhar;
        g.instalar(impressao);
        // The fixed clock makes every retry build the same time-stamped name, so the two files
        // created above are enough to collide every time.
        impressao.setRelogio([] { return momento(); });
        if (colisoes > 0)
            impressao.setPastaArquivos(pasta.path());
        const bool impressa = impressao.imprimirEtiqueta(false);

        // The job reports a print exactly when the row expects no undo reason.
        QCOMPARE(impressa, motivo.isEmpty());
        QStringList tipos;
        for (const Envio& en : std::as_const(g.envios))
            tipos << en.tipo;
        QCOMPARE(tipos, envios);
        if (motivo.isEmpty()) {
            QVERIFY(c.desfeitas.isEmpty());
        } else {
            QCOMPARE(c.desfeitas.size(), 1);
            // Checked with startsWith because the full reason can continue after the expected
            // text.
            QVERIFY2(c.desfeitas[0].startsWith(motivo), qPrintable(c.desfeitas[0]));
            QVERIFY(!c.mensagens.isEmpty());
        }
        QCOMPARE(c.marcacoes, impressa ? 1 : 0);
        // Use is recorded even when no row matched or the send failed.
        QVERIFY(usado(905));
        // No label file is left behind.
        const QString dir = etiquetaproducao::pastaArquivosEtiqueta();
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{});
    }

    // What the printer gets from an old layout: windows-1252 with '?' where it has no
    // character, CRLF lines, from a 0600 file in the user's 0700 folder that is gone afterwards;
    // in unicode mode one UTF-8 text.
    void antigoArquivo()
    {
        if (!f->ok())
            return;
        criarLayoutAntigo905();
        Contexto c;
        c.db = f->session();
        ImpressaoEtiqueta impressao(etiquetaAntiga(), c);
        Gravador g;
        g.instalar(impressao);
        QVERIFY(impressao.imprimirEtiqueta(false));
        QCOMPARE(g.envios.size(), 1);
        const Envio& en = g.envios[0];
        QCOMPARE(en.porta, "tcp://127.0.0.1:9100");
        // In windows-1252, a character the code page lacks is replaced by '?', and each record
        // ends in CRLF.
        QCOMPARE(en.bytes, QByteArray("^XA^CI27\r\n^FO1,1^FDA\xE7\xE3o \x80?^FS\r\n^XZ\r\n"));
        // zplsim::textosZpl reads the field data back from the bytes, as a printer simulator
        // would.
        QCOMPARE(zplsim::textosZpl(en.bytes), QStringList{"Ação €?"});
        QCOMPARE(en.modoArquivo, 0600);
        QCOMPARE(en.modoPasta, 0700);
        // The default label folder sits under the runtime directory set in initTestCase.
        QCOMPARE(QFileInfo(en.texto).path(), runtime->filePath("zeran-producao"));
        // The texto of a file send is its path, and the file has to be gone once the job returns.
        QVERIFY(!QFile::exists(en.texto));

        // Turns the value field into type U reading H, which switches the job to unicode mode.
        exec("UPDATE zeran_ven.layout_exp_campo SET tipo = 'U', conteudo = 'H' "
             "WHERE conteudo = 'D'");
        ImpressaoEtiqueta unicode(etiquetaAntiga(), c);
        g.envios.clear();
        g.instalar(unicode);
        QVERIFY(unicode.imprimirEtiqueta(false));
        QCOMPARE(g.envios.size(), 1);
        // In unicode mode the characters that windows-1252 replaced come through, and records are
        // joined without CRLF.
        QCOMPARE(g.envios[0].texto, "^XA^CI27^FO1,1^FDAção €✓^FS^XZ");
        QVERIFY(g.envios[0].unicode);
        QVERIFY(unicode.impressaoUnicode());
    }

    void antigoInativo()
    {
        if (!f->ok())
            return;
        criarLayoutAntigo905();
        // ativo = 0 must stop the job before any send or undo.
        exec("UPDATE zeran_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 905");
        Contexto c;
        c.db = f->session();
        ImpressaoEtiqueta impressao(etiquetaAntiga(), c);
        Gravador g;
        g.instalar(impressao);
        // The inactive layout is shown at fonte 20, then AbortSilently is thrown.
        QVERIFY_THROWS_EXCEPTION(AbortSilently, impressao.imprimirEtiqueta(false));
        QCOMPARE(c.mensagens.size(), 1);
        QCOMPARE(c.mensagens[0].texto,
                 "O Layout Informado(905) encontra-se inativo! Por favor, verifique!");
        QCOMPARE(c.mensagens[0].fonte, 20);
        QVERIFY(g.envios.isEmpty() && c.desfeitas.isEmpty());
    }

    void nomesDeArquivo()
    {
        QTemporaryDir pasta;
        // This file takes the plain name that "0000/12 ab" reduces to, which forces the
        // time-stamped name.
        QFile(pasta.filePath("etiqueta_000012ab")).open(QIODevice::WriteOnly);
        // Only [A-Za-z0-9_-] of the box number; the same second gets the time-stamped name.
        auto a = etiquetaproducao::criarArquivoEtiqueta(pasta.path(), "0000/12 ab",
                                                        [] { return momento(); });
        ::close(a.descritor);
        QCOMPARE(QFileInfo(a.caminho).fileName(), "etiqueta_000012ab151226_10_20_30");
        QCOMPARE(modo(a.caminho), 0600);

        // Ten names taken after the first: the eleventh collision gives up.
        QTemporaryDir cheia;
        QFile(cheia.filePath("etiqueta_1")).open(QIODevice::WriteOnly);
        // Creates the stamped names for seconds 00 to 09; relogio advances one second per call, so
        // the plain name and all ten stamped tries collide.
        for (int s = 0; s < 10; ++s)
            QFile(cheia.filePath(QString("etiqueta_1151226_10_20_%1").arg(s, 2, 10, QChar('0'))))
                .open(QIODevice::WriteOnly);
        int segundo = 0;
        auto relogio = [&segundo] { return momento(segundo++); };
        QVERIFY_THROWS_EXCEPTION(
            Error, etiquetaproducao::criarArquivoEtiqueta(cheia.path(), "1", relogio));
        // Freeing second 09 lets the tenth stamped try succeed once the clock is reset.
        QFile::remove(cheia.filePath("etiqueta_1151226_10_20_09"));
        segundo = 0;
        auto b = etiquetaproducao::criarArquivoEtiqueta(cheia.path(), "1", relogio);
        ::close(b.descritor);
        QCOMPARE(QFileInfo(b.caminho).fileName(), "etiqueta_1151226_10_20_09");

        // A symlink planted under the name is not followed.
        QTemporaryDir armadilha;
        QVERIFY(QFile::link(armadilha.filePath("alvo"), armadilha.filePath("etiqueta_9")));
        auto c =
            etiquetaproducao::criarArquivoEtiqueta(armadilha.path(), "9", [] { return momento(); });
        ::close(c.descritor);
        // The link's target is never created, so the name was not opened through the symlink.
        QVERIFY(!QFile::exists(armadilha.filePath("alvo")));
    }

    // The demo's old layout prints a weighing with the line entry label's parameter, under
    // both rule sets, in the code page its ^CI27 names.
    void layoutDemo()
    {
        if (!f->ok())
            return;
        // A weighing for production order 1 with weight 12.345, which layout 1's statement reads
        // once ID_ORDEM_PRODUCAO is bound.
        exec("INSERT INTO zeran_pec.pesagem_desossa (id_pesagem_desossa, numero, peso, "
             "id_ordem_producao, sequencial_produto, data_movimento) "
             "VALUES (900001, 5, 12.345, 1, 1, '2026-12-15 10:20')");
        const QString produto =
            scalar("SELECT concat(codigo_produto, ' - ', descricao) FROM zeran_ven.produto "
                   "WHERE sequencial_produto = 1")
                .toString();
        // Reads layout 1's fields from the database instead of building them in the test.
        QList<layoutantigo::CampoLayout> cs = layoutantigo::lerCampos(f->session(), 1);
        const QString sql =
            scalar("SELECT sql FROM zeran_ven.layout_exp WHERE id_layout_exp = 1").toString();
        for (const auto regras :
             {layoutantigo::Regras::GeradorEtiqueta, layoutantigo::Regras::EtiquetaPesagem}) {
            const layoutantigo::Resultado r = layoutantigo::executar(
                f->session(), regras, sql, cs, [](Query& q) { q.bind("ID_ORDEM_PRODUCAO", 1); });
            QVERIFY(!r.unicode);
            const QByteArray bytes = impressao::paraWindows1252(layoutantigo::textoEtiqueta(r));
            QVERIFY2(bytes.startsWith("^XA^CI27\r\n"), bytes.constData());
            const QStringList campos = zplsim::textosZpl(bytes);
            // Layout 1 prints four field-data blocks, compared in order below.
            QCOMPARE(campos.size(), 4);
            QCOMPARE(campos[0].simplified(), "OP 1 PECA 0005");
            QCOMPARE(campos[1].simplified(), produto.simplified());
            // Under both rule sets the weight prints with a comma decimal and three decimals.
            QCOMPARE(campos[2], "PESO: 12,345 kg");
            QCOMPARE(campos[3], "15/12/2026 10:20");
        }
    }
};

ZERAN_TEST_MAIN(TstEtiquetas)
#include "tst_etiquetas.moc"
