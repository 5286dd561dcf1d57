// The demo box label from its statements to the printer, against the same work done bare.
//
// Station: imprimirEtiquetaZPL of the demo's box layout for a demo box, on the operator's
// session, sent through the printer channel with its delivery check (the status query and the
// printer's close) to a simulated printer on loopback, the layout's use recorded. The station's
// resolution is read from its row, as a station called with an empty resolution does.
// Bare: the same four statements through QSqlQuery, each prepared once for the run (the
// resolution, the layout row, the data statement, the use record), the columns put into the
// template by plain replacement, and the same bytes written to the same printer by one blocking
// socket (connect, write, close: no status query, no confirmation).
// The two alternate label by label, with the engine alone (a sender that only keeps the text)
// and the channel alone (the rendered bytes) beside them, with the bare write alone as its floor.
//
//   bench/run-bench-etiqueta [labels per path, default 2000]
//
// The database is a clone of the test template (ERP_TEMPLATE_DB, as the tests use it); it needs
// the demo plant.

#include "devices/canalimpressora.h"
#include "devices/envioimpressora.h"
#include "devices/etiquetazpl.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"
#include "tests/support/libraryfixture.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/printersim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace zeran;

namespace {

constexpr double kLayout = 2;

// The engine's statements, word for word, so that the server plans the same texts.
const QString kResolucao =
    QStringLiteral("SELECT B.RESOLUCAO_IMPRESSORA_ZEBRA FROM ZERAN_PCP.PARAMETRO_BALANCA B "
                   "WHERE B.CODIGO_EMPRESA = pkg_zeran.get_empresa() AND B.ESTACAO = :ESTACAO");
const QString kLayoutLinha = QStringLiteral(
    "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "
    "FROM ZERAN_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND L.NOVO_LAYOUT = 1");
const QString kUtilizacao =
    QStringLiteral("SELECT pkg_layout_exp.setar_data_utilizacao(:id_layout_exp)");

[[noreturn]] void falhar(const QString& texto)
{
    std::fprintf(stderr, "failed: %s\n", qPrintable(texto));
    std::exit(1);
}

// A statement prepared once, bound by position as the query layer binds.
class Preparada
{
public:
    Preparada(const QSqlDatabase& db, const QString& sql)
        : m_q(db)
    {
        m_parsed = parseStatement(sql);
        if (!m_q.prepare(m_parsed.text))
            falhar(m_q.lastError().text());
    }
    QSqlQuery& exec(const QVariant& valor)
    {
        m_q.bindValue(0, valor);
        if (!m_q.exec())
            falhar(m_q.lastError().text());
        return m_q;
    }

private:
    ParsedStatement m_parsed;
    QSqlQuery m_q;
};

class Nua
{
public:
    Nua(const QSqlDatabase& db, const QString& sqlDados, quint16 porta)
        : m_resolucao(db, kResolucao)
        , m_layout(db, kLayoutLinha)
        , m_dados(db, sqlDados)
        , m_utilizacao(db, kUtilizacao)
        , m_porta(porta)
        , m_estacao(NomeEstacao())
    {}

    QByteArray etiqueta(double idLoteEntrada)
    {
        QSqlQuery& r = m_resolucao.exec(m_estacao);
        const int coluna = r.next() ? r.value(0).toInt() : 1;
        QSqlQuery& l = m_layout.exec(kLayout);
        if (!l.next())
            falhar(QStringLiteral("no layout row"));
        QString texto = l.value(coluna).toString();
        QSqlQuery& d = m_dados.exec(idLoteEntrada);
        if (!d.next())
            falhar(QStringLiteral("no data row"));
        const QSqlRecord registro = d.record();
        for (int i = 0; i < registro.count(); ++i)
            texto.replace(u"<<" + registro.fieldName(i).toUpper() + u">>", displayText(d.value(i)),
                          Qt::CaseInsensitive);
        m_utilizacao.exec(kLayout);
        return texto.toUtf8() + "\r\n";
    }

    void escrever(const QByteArray& bytes) const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(m_porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
            falhar(QStringLiteral("connect"));
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::write(s, bytes.constData() + feito, size_t(bytes.size() - feito));
            if (n <= 0)
                falhar(QStringLiteral("write"));
            feito += n;
        }
        ::close(s);
    }

private:
    Preparada m_resolucao, m_layout, m_dados, m_utilizacao;
    quint16 m_porta;
    QString m_estacao; // a bare program reads its name once
};

struct Figuras
{
    std::vector<double> ms;
    double mediana() const { return em(50); }
    double em(int percentil) const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * size_t(percentil) / 100)];
    }
    double maximo() const { return *std::max_element(ms.begin(), ms.end()); }
};

template <typename F> double medir(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void linha(const char* nome, const Figuras& f)
{
    std::printf("  %-34s %8.3f %8.3f %8.3f %8.3f\n", nome, f.mediana(), f.em(95), f.em(99),
                f.maximo());
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::TestEnvironment ambiente;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    const int vezes =
        argc > 1 ? std::clamp(QString::fromLatin1(argv[1]).toInt(), 50, 100000) : 2000;

    test::LibraryFixture f(test::LibraryOptions{.login = QStringLiteral("operador"),
                                                .station = QStringLiteral("ESTACAO01")});
    if (!f.ok())
        falhar(QStringLiteral("no database (ERP_TEMPLATE_DB and the cluster's environment, as "
                              "the tests have them)"));
    QSqlDatabase su = f.db();
    QSqlDatabase sessao = f.session();
    if (!Query(su, QStringLiteral("SELECT to_regclass('zeran.demo_plant') IS NOT NULL"))
             .scalar()
             .toBool())
        falhar(QStringLiteral("the template has no demo plant"));
    // The station prints at 203 dpi, read from its row.
    Query(su, QStringLiteral("UPDATE zeran_pcp.parametro_balanca SET resolucao_impressora_zebra "
                             "= '1' WHERE estacao = 'ESTACAO01'"))
        .exec();
    const double caixa =
        Query(su, QStringLiteral("SELECT min(id_lote_entrada) FROM zeran_pcp.lote_entrada"))
            .scalar()
            .toDouble();
    const QString sqlDados =
        Query(su, QStringLiteral("SELECT sql FROM zeran_ven.layout_exp WHERE id_layout_exp = 2"))
            .scalar()
            .toString();

    sim::PrinterSimulatorThread impressora;
    quint16 porta = 0;
    impressora.run([&](sim::PrinterSimulator& s) {
        QString erro;
        if (!s.listen(0, &erro))
            falhar(erro);
        porta = s.port();
    });
    const QString textoPorta = QStringLiteral("tcp://127.0.0.1:%1").arg(porta);

    etiquetazpl::TParametrosEtiquetaList estacao;
    estacao.Add({QStringLiteral("ID_LOTE_ENTRADA"), caixa, etiquetazpl::TipoDados::Float});
    etiquetazpl::TParametrosEtiquetaList soMontagem = estacao;
    QByteArray montada;
    soMontagem.setEnviar([&](const QString& texto, const QString&, bool) {
        montada = texto.toUtf8() + "\r\n"; // as enviarImpressora writes it
    });
    const auto imprimir = [&](const etiquetazpl::TParametrosEtiquetaList& l) {
        if (!l.imprimirEtiquetaZPL(sessao, textoPorta, QString(), QString(), kLayout))
            falhar(QStringLiteral("imprimirEtiquetaZPL returned false"));
    };
    impressao::CanalImpressora& canal = impressao::CanalImpressora::instancia();
    impressao::Envio envio;
    envio.porta = textoPorta;

    Nua nua(sessao, sqlDados, porta);
    imprimir(soMontagem);
    const QByteArray crua = nua.etiqueta(caixa);
    if (montada.isEmpty() || montada != crua)
        falhar(QStringLiteral("the bare label differs from the engine's:\n%1\n---\n%2")
                   .arg(QString::fromUtf8(montada), QString::fromUtf8(crua)));
    envio.dados = montada;
    std::printf("label: layout %g, box %.0f, %lld bytes; printer %s (normal mode)\n", kLayout,
                caixa, qlonglong(montada.size()), qPrintable(textoPorta));

    Figuras tEstacao, tNua, tMontagem, tEnvio, tEscrita;
    int jobs = 0;
    for (int i = -50; i < vezes; ++i) { // the first ones warm the caches
        double e = 0, n = 0;
        const auto pelaEstacao = [&] {
            try {
                e = medir([&] { imprimir(estacao); });
            } catch (const Error& erro) {
                falhar(erro.message());
            }
        };
        const auto nuamente = [&] { n = medir([&] { nua.escrever(nua.etiqueta(caixa)); }); };
        if (i % 2 == 0) {
            pelaEstacao();
            nuamente();
        } else {
            nuamente();
            pelaEstacao();
        }
        const double m = medir([&] { imprimir(soMontagem); });
        impressao::ResultadoEnvio r;
        const double s = medir([&] { r = canal.enviarAguardando(envio); });
        if (!r.enviado() || !r.aviso.isEmpty())
            falhar(QStringLiteral("send-only: %1 (%2)").arg(r.mensagem, r.causa));
        const double w = medir([&] { nua.escrever(montada); });
        jobs += 4;
        // The channel's results queued for this thread, untimed.
        QCoreApplication::processEvents();
        if (i < 0)
            continue;
        tEstacao.ms.push_back(e);
        tNua.ms.push_back(n);
        tMontagem.ms.push_back(m);
        tEnvio.ms.push_back(s);
        tEscrita.ms.push_back(w);
    }

    // The last bare write's close may still be on its way to the printer.
    int recebidos = 0;
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        impressora.run([&](sim::PrinterSimulator& s) { recebidos = s.jobCount(); });
        if (recebidos >= jobs || espera.elapsed() > 2000)
            break;
        QThread::msleep(10);
    }
    bool iguais = true;
    impressora.run([&](sim::PrinterSimulator& s) {
        for (const sim::PrinterSimulator::Job& j : s.jobs())
            for (const QByteArray& l : j.labels)
                iguais = iguais && montada.contains(l);
    });
    impressao::CanalImpressora::encerrar();

    std::printf("\n%d labels per path, alternated; the printer stored %d jobs (%d sent), %s\n",
                vezes, recebidos, jobs, iguais ? "every label as rendered" : "LABELS DIFFER");
    std::printf("  %-34s %8s %8s %8s %8s   (ms)\n", "", "median", "p95", "p99", "max");
    linha("station (imprimirEtiquetaZPL+channel)", tEstacao);
    linha("bare (QSqlQuery + socket write)", tNua);
    linha("render only (recording sender)", tMontagem);
    linha("send only (enviarAguardando)", tEnvio);
    linha("bare write only (the send's floor)", tEscrita);
    const double rMed = tEstacao.mediana() / tNua.mediana();
    const double rP99 = tEstacao.em(99) / tNua.em(99);
    std::printf("\nstation / bare: %.2f (median), %.2f (p99); goal <= 2: %s\n", rMed, rP99,
                rMed <= 2 && rP99 <= 2 ? "met" : "MISSED");
    return 0;
}
