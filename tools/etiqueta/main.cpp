// zeran-etiqueta: prints a new label layout for given parameters, to a printer port or to stdout,
// through the library's layout engine and printer channel: a plant's IT tries a layout and a
// printer with it, and the demo prints its box label at each resolution.
//
//   zeran-etiqueta --layout 2 --caixa 00000001 --resolucao 1 --stdout
//   zeran-etiqueta --layout 2 --param ID_LOTE_ENTRADA=1 --resolucao 3 --porta tcp://127.0.0.1:9100
//
// It logs in with the libpq environment (PGHOST, PGPORT, PGUSER, PGPASSWORD or PGPASSFILE,
// PGDATABASE, PGSERVICE…), as erp/install does. Exit 0 when every label was delivered, 1 with the
// reason on stderr otherwise.

#include "devices/canalimpressora.h"
#include "devices/envioimpressora.h"
#include "devices/etiquetazpl.h"
#include "devices/impressaoetiqueta.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <utility>

using namespace zeran;
using etiquetazpl::TipoDados;

namespace {

namespace sql {

// The newest box of that number that is not cancelled, else the newest one.
const QString caixa = QStringLiteral(
    "SELECT id_lote_entrada FROM zeran_pcp.lote_entrada WHERE numero_caixa = :NUMERO_CAIXA "
    "ORDER BY coalesce(cancelado, 0), id_lote_entrada DESC LIMIT 1");

} // namespace sql

const QString conexao = QStringLiteral("zeran-etiqueta");

// Only its parameter table is wanted from the label job: nothing here prints or undoes.
class ContextoTipos : public etiquetaproducao::ContextoImpressaoEtiqueta
{
public:
    explicit ContextoTipos(QSqlDatabase db)
        : m_db(std::move(db))
    {}
    void mostrarMensagem(const QString&, int, bool) override {}
    void desfazerEtiqueta(const QString&) override {}
    void marcarImpressaoClassificacao() override {}
    QSqlDatabase baseDados() const override { return m_db; }
    int quantidadeEtiquetasInternas() const override { return 0; }

private:
    QSqlDatabase m_db;
};

// The types the station binds the layout's parameters with, for those its statement uses. An
// old layout is refused.
etiquetazpl::TParametrosEtiquetaList tiposConhecidos(const QSqlDatabase& db, double idLayout)
{
    Query q(db, etiquetaproducao::sql::layout);
    q.bind(QStringLiteral("ID_LAYOUT"), idLayout).exec();
    if (!q.next())
        return {}; // the layout engine says what is missing
    // The engine would only say that it found no layout.
    if (q.value(QStringLiteral("NOVO_LAYOUT")).toInt() != 1)
        throw Error(QStringLiteral("layout %1 is an old (field-by-field) layout: only new layouts "
                                   "are printed here")
                        .arg(q.value(QStringLiteral("ID_LAYOUT_EXP")).toString()));
    ContextoTipos contexto(db);
    const etiquetaproducao::ImpressaoEtiqueta impressao({}, contexto);
    return impressao.parametros(q.value(QStringLiteral("SQL")).toString(), true);
}

std::optional<TipoDados> tipoDe(const QString& nome)
{
    static const std::pair<const char*, TipoDados> tipos[] = {{"string", TipoDados::String},
                                                              {"integer", TipoDados::Integer},
                                                              {"float", TipoDados::Float},
                                                              {"date", TipoDados::Date},
                                                              {"datetime", TipoDados::DateTime}};
    for (const auto& [texto, tipo] : tipos) {
        if (nome == QLatin1String(texto))
            return tipo;
    }
    return std::nullopt;
}

// NOME=VALOR[:tipo]. A value that itself ends in ":string" (or another type) takes the type
// after it: "X=a:string:string".
etiquetazpl::TParametrosEtiqueta
lerParametro(const QString& texto, const etiquetazpl::TParametrosEtiquetaList& conhecidos)
{
    const qsizetype igual = texto.indexOf(u'=');
    if (igual <= 0)
        throw Error(QStringLiteral("--param %1: expected NOME=VALOR[:tipo]").arg(texto));
    etiquetazpl::TParametrosEtiqueta p;
    p.nome = texto.left(igual).trimmed();
    if (p.nome.startsWith(u':')) // as the statement writes it
        p.nome.remove(0, 1);
    QString valor = texto.mid(igual + 1);
    std::optional<TipoDados> tipo;
    if (const qsizetype doisPontos = valor.lastIndexOf(u':'); doisPontos >= 0) {
        tipo = tipoDe(valor.mid(doisPontos + 1));
        if (tipo)
            valor.truncate(doisPontos);
    }
    if (!tipo) {
        const etiquetazpl::TParametrosEtiqueta* conhecido = conhecidos.GetParam(p.nome);
        tipo = conhecido ? conhecido->tipoDados : TipoDados::String;
    }
    p.tipoDados = *tipo;
    p.valor = valor;
    // ISO dates read the same on every station; any other text is read as the station reads it.
    if (p.tipoDados == TipoDados::Date) {
        if (const QDate d = QDate::fromString(valor, Qt::ISODate); d.isValid())
            p.valor = d;
    } else if (p.tipoDados == TipoDados::DateTime) {
        if (const QDateTime dt = QDateTime::fromString(valor, Qt::ISODate); dt.isValid())
            p.valor = dt;
        else if (const QDate d = QDate::fromString(valor, Qt::ISODate); d.isValid())
            p.valor = d.startOfDay();
    }
    return p;
}

// What the channel would carry for a label: UTF-8 and a CRLF, as enviarImpressora writes it.
QByteArray bytesEtiqueta(const QString& texto)
{
    return texto.toUtf8() + "\r\n";
}

void enviarParaSaida(const QString& texto, const QString&, bool)
{
    const QByteArray bytes = bytesEtiqueta(texto);
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        throw Error(QStringLiteral("cannot write to stdout"));
}

// The library's routine for the spooler's generic printer; any other port straight through the
// channel, so that a failure tells what really happened besides the operator's message.
void enviarParaPorta(const QString& texto, const QString& porta, bool unicode)
{
    if (porta.trimmed().compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        impressao::enviarImpressora(texto, porta, unicode);
        return;
    }
    impressao::Envio envio;
    envio.porta = porta;
    envio.dados = bytesEtiqueta(texto);
    const impressao::ResultadoEnvio r =
        impressao::CanalImpressora::instancia().enviarAguardando(std::move(envio));
    if (!r.enviado())
        throw Error(r.causa.isEmpty()
                        ? r.mensagem
                        : r.mensagem + QStringLiteral(" (") + r.causa + QStringLiteral(")"));
    if (!r.aviso.isEmpty())
        QTextStream(stderr) << "warning: " << r.aviso << Qt::endl;
}

int executar(const QCommandLineParser& cli, const QCommandLineOption& layoutOpt,
             const QCommandLineOption& resolucaoOpt, const QCommandLineOption& portaOpt,
             const QCommandLineOption& saidaOpt, const QCommandLineOption& paramOpt,
             const QCommandLineOption& caixaOpt)
{
    bool ok = false;
    const double idLayout = cli.value(layoutOpt).toDouble(&ok);
    if (!cli.isSet(layoutOpt) || !ok)
        throw Error(QStringLiteral("--layout ID is required (a number)"));
    const QString resolucao = cli.value(resolucaoOpt);
    if (cli.isSet(resolucaoOpt) && resolucao != u"1" && resolucao != u"2" && resolucao != u"3")
        throw Error(QStringLiteral("--resolucao takes 1 (203 dpi), 2 (300 dpi) or 3 (600 dpi)"));
    if (cli.isSet(portaOpt) && cli.isSet(saidaOpt))
        throw Error(QStringLiteral("--porta and --stdout exclude each other"));
    const bool paraPorta = cli.isSet(portaOpt);
    if (paraPorta && cli.value(portaOpt).trimmed().isEmpty())
        throw Error(QStringLiteral("--porta needs a port"));

    // Host, user, password and database come from the libpq environment when left empty.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexao);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw Error(QStringLiteral("cannot connect to the database: ") + db.lastError().text());

    const etiquetazpl::TParametrosEtiquetaList conhecidos = tiposConhecidos(db, idLayout);
    etiquetazpl::TParametrosEtiquetaList lista;
    // The engine binds the first of a name: a second one would be ignored without a word.
    const auto adicionar = [&](etiquetazpl::TParametrosEtiqueta p) {
        if (lista.GetParam(p.nome))
            throw Error(QStringLiteral("parameter %1 given twice").arg(p.nome));
        lista.Add(std::move(p));
    };
    for (const QString& texto : cli.values(paramOpt))
        adicionar(lerParametro(texto, conhecidos));
    if (cli.isSet(caixaOpt)) {
        const QString caixa = cli.value(caixaOpt);
        const QVariant id =
            Query(db, sql::caixa).bind(QStringLiteral("NUMERO_CAIXA"), caixa).scalar();
        if (id.isNull())
            throw Error(QStringLiteral("box %1 not found").arg(caixa));
        adicionar({QStringLiteral("ID_LOTE_ENTRADA"), id.toDouble(), TipoDados::Float});
    }

    int etiquetas = 0;
    lista.setEnviar([&](const QString& texto, const QString& porta, bool unicode) {
        (paraPorta ? enviarParaPorta : enviarParaSaida)(texto, porta, unicode);
        ++etiquetas;
    });
    lista.imprimirEtiquetaZPL(db, paraPorta ? cli.value(portaOpt) : QString(), QString(), resolucao,
                              idLayout);
    // Not a failure for the layout engine (a station may print nothing on purpose), but whoever
    // tries a layout wants to know.
    if (etiquetas == 0)
        QTextStream(stderr) << "nothing printed: the layout's statement selected no row, or the "
                               "resolution has no template"
                            << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeran-etiqueta"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Prints a new label layout to a printer port or to stdout. The database "
                       "login comes from the libpq environment (PGHOST, PGPORT, PGUSER, "
                       "PGPASSWORD or PGPASSFILE, PGDATABASE)."));
    cli.addHelpOption();
    const QCommandLineOption layoutOpt(QStringLiteral("layout"),
                                       QStringLiteral("The layout (ID_LAYOUT_EXP) to print."),
                                       QStringLiteral("ID"));
    const QCommandLineOption resolucaoOpt(
        QStringLiteral("resolucao"),
        QStringLiteral("1 (203 dpi), 2 (300 dpi) or 3 (600 dpi); the station's when left out."),
        QStringLiteral("1|2|3"));
    const QCommandLineOption portaOpt(
        QStringLiteral("porta"),
        QStringLiteral("The printer port, as the station's printer form takes it "
                       "(tcp://HOST[:PORT], cups:QUEUE, LPT1, COM1, GENERIC…)."),
        QStringLiteral("PORT"));
    const QCommandLineOption saidaOpt(
        QStringLiteral("stdout"),
        QStringLiteral("Write the printer's bytes to stdout (the default without --porta)."));
    const QCommandLineOption paramOpt(
        QStringLiteral("param"),
        QStringLiteral("A parameter of the layout's statement; tipo is string, integer, float, "
                       "date or datetime (default: the station's type for a parameter it knows, "
                       "else string). Dates as the station writes them or in ISO 8601. May be "
                       "repeated."),
        QStringLiteral("NOME=VALOR[:tipo]"));
    const QCommandLineOption caixaOpt(
        QStringLiteral("caixa"),
        QStringLiteral("A box number: binds its ID_LOTE_ENTRADA (float), as the box label needs."),
        QStringLiteral("NUMERO"));
    cli.addOptions({layoutOpt, resolucaoOpt, portaOpt, saidaOpt, paramOpt, caixaOpt});
    cli.process(app);
    if (!cli.positionalArguments().isEmpty()) {
        QTextStream(stderr) << "unexpected argument: " << cli.positionalArguments().constFirst()
                            << Qt::endl;
        return 1;
    }

    int resultado = 1;
    try {
        resultado = executar(cli, layoutOpt, resolucaoOpt, portaOpt, saidaOpt, paramOpt, caixaOpt);
    } catch (const Error& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
    }
    // Joins the printer's worker before the application goes.
    impressao::CanalImpressora::encerrar();
    QSqlDatabase::removeDatabase(conexao);
    return resultado;
}
