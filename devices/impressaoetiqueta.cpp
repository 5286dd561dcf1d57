/*
 * Renders one production label from a layout row and sends it to the label's printer.
 * imprimirEtiqueta reads the primary or secondary layout and picks a path. On the new path,
 * parametros fills a ZPL parameter list that prints through m_enviar. On the old path, the layout
 * query runs with bound parameters, and its text goes either straight to the printer as Unicode or
 * through a private 0600 file in Windows-1252, sent to a port or a spooler. Messages, undoing a
 * label and marking classification all go through the context. pastaArquivosEtiqueta and
 * criarArquivoEtiqueta supply that file's folder and an exclusively created file inside it.
 */
#include "devices/impressaoetiqueta.h"

#include "devices/layoutantigo.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeran::etiquetaproducao {

namespace sql {

// imprimirEtiqueta reads columns by position: 1 is DESCRICAO, 6 is SQL, 7 is ATIVO and 8 is
// NOVO_LAYOUT. COALESCE turns a missing flag into 0, which means the old path.
const QString layout = QStringLiteral(
    "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, "
    "L.ID_IDIOMA, L.SQL, L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT "
    "FROM ZERAN_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT");

const QString empresaLinha = QStringLiteral("SELECT CODIGO_EMPRESA FROM ZERAN_PCP.LINHA_PRODUCAO "
                                            "WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO");

// ESTACAO compared upper-cased: not a plain column look-up.
const QString maquina =
    QStringLiteral("SELECT ID_PARAMETRO_BALANCA FROM ZERAN_PCP.PARAMETRO_BALANCA "
                   "WHERE upper(ESTACAO) = :ESTACAO ORDER BY ID_PARAMETRO_BALANCA LIMIT 1");

const QString empresaConectada = QStringLiteral("SELECT pkg_zeran.get_empresa()");

} // namespace sql

namespace {

Q_LOGGING_CATEGORY(lcImpressao, "zeran.etiquetas")

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran::etiquetaproducao)
};

// Up to 15 significant digits an integral id prints with no decimal point, so 8214.0 prints as
// 8214.
QString textoId(double id)
{
    return QString::number(id, 'g', 15);
}

// The box number's characters a file name may carry.
QString nomeSeguro(const QString& texto)
{
    // Keeps only ASCII letters, digits, '_' and '-'. For example "A/12.b" becomes "A12b", so the
    // box number cannot add a path separator to the name.
    QString out;
    for (const QChar c : texto) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
            c == u'_' || c == u'-')
            out += c;
    }
    return out;
}

} // namespace

// The send functions and the clock start as the impressao functions and the current time.
// m_contexto is held by reference, so the context must outlive this object.
ImpressaoEtiqueta::ImpressaoEtiqueta(const TEtiqueta& etiqueta, ContextoImpressaoEtiqueta& contexto)
    : m_etiqueta(etiqueta)
    , m_contexto(contexto)
    , m_enviar(&impressao::enviarImpressora)
    , m_enviarArquivoPorta(&impressao::enviarArquivoPorta)
    , m_enviarArquivoSpooler(&impressao::enviarArquivoSpooler)
    , m_relogio(&QDateTime::currentDateTime)
{}

QVariant ImpressaoEtiqueta::codigoEmpresaLinha() const
{
    // A label with no production line gets a null value without a query.
    if (m_etiqueta.idLinhaProducao == 0)
        return {};
    Query q(m_contexto.baseDados(), sql::empresaLinha);
    return q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), m_etiqueta.idLinhaProducao).scalar();
}

etiquetazpl::TParametrosEtiquetaList ImpressaoEtiqueta::parametros(const QString& sqlLayout,
                                                                   bool novoLayout) const
{
    using etiquetazpl::TipoDados;
    const TEtiqueta& e = m_etiqueta;
    // A parameter is added only when the layout's SQL names it, and its value function runs only
    // then. The MAQUINA and EMPRESA_CONECTADA queries therefore run only for layouts that use
    // them.
    const QStringList presentes = parseStatement(sqlLayout).params;
    etiquetazpl::TParametrosEtiquetaList lista;
    auto add = [&](const char* nome, TipoDados tipo, const std::function<QVariant()>& valor) {
        const QString n = QString::fromLatin1(nome);
        if (presentes.contains(n))
            lista.Add({n, valor(), tipo});
    };
    // Each value function captures a copy of the label field at the moment it is built.
    auto valor = [](const auto& v) { return [v] { return QVariant::fromValue(v); }; };
    const bool interna = novoLayout && e.etiquetaInterna;

    // On the new path, a label with a line takes the line's company even when it is null. On the
    // old path, a null or blank line company falls back to the label's own, so " " yields
    // e.codigoEmpresa.
    auto codigoEmpresa = [&]() -> QVariant {
        if (novoLayout)
            return e.idLinhaProducao == 0 ? e.codigoEmpresa : codigoEmpresaLinha();
        const QVariant linha = codigoEmpresaLinha();
        return linha.isNull() || linha.toString().trimmed().isEmpty() ? e.codigoEmpresa : linha;
    };

    add("ID_LOTE_ENTRADA", TipoDados::Float, valor(e.idLoteEntrada));
    add("NUMERO_CAIXA", TipoDados::String, valor(e.numeroCaixa));
    add("ID_IDIOMA", TipoDados::Float, valor(e.idIdioma));
    // The lowest ID_PARAMETRO_BALANCA whose upper-cased station matches this station's upper-cased
    // name.
    add("MAQUINA", TipoDados::String, [&] {
        Query q(m_contexto.baseDados(), sql::maquina);
        return q.bind(QStringLiteral("ESTACAO"), NomeEstacao().toUpper()).scalar();
    });
    add("DATA_IMPRESSA", TipoDados::DateTime, valor(e.dataImpressa));
    add("DATA_PRODUCAO", TipoDados::DateTime, valor(e.dataProducao));
    if (novoLayout)
        add("DATA", TipoDados::DateTime, valor(e.dataProducao));
    add("PESO", TipoDados::Float, valor(e.pesoLiquido));
    add("NUMERO_LOTE", TipoDados::Float, valor(e.numeroLote));
    add("DATA_VALIDADE", novoLayout ? TipoDados::DateTime : TipoDados::Date, valor(e.dataValidade));
    add("QUANTIDADE", TipoDados::Float, valor(e.qtdPC));
    add("CODIGO_PRODUTO", TipoDados::String, valor(e.codigoProduto));
    add("TARA_CAIXA", TipoDados::Float, valor(e.taraCaixa));
    add("TARA_EMBALAGEM", TipoDados::Float, valor(e.taraEmbalagem));
    add("PESO_BRUTO", TipoDados::Float, valor(e.pesoBruto));
    add("PESO_LIQUIDO", TipoDados::Float, valor(e.pesoLiquido));
    add("SEQUENCIAL_PRODUTO", TipoDados::Float, valor(e.sequencialProduto));
    add("CODIGO_EMPRESA", TipoDados::Float, codigoEmpresa);
    // On an internal label, EMPRESA carries the product code as a string instead of the company.
    if (interna)
        add("EMPRESA", TipoDados::String, valor(e.codigoProduto));
    else
        add("EMPRESA", TipoDados::Float, codigoEmpresa);
    add("CLIENTE", TipoDados::Float, valor(e.codigoCliente));
    add("CODIGO_FABRICA", TipoDados::String, valor(e.codigoFabricaCodBar));
    add("PRODUTO_SIMILAR", TipoDados::String, valor(e.codigoProdutoSimilar));
    add("SEQUENCIAL_PRODUTO_SIMILAR", TipoDados::Float, valor(e.sequencialProdutoSimilar));
    add("ID_CARCACA_PESAGEM", TipoDados::Float, valor(e.idCarcacaPesagem));
    add("CRACHA", TipoDados::String, valor(e.cracha));
    add("DATA_ABATE", TipoDados::DateTime, valor(e.dataAbate));
    add("EMPRESA_CONECTADA", TipoDados::Float,
        [&] { return Query(m_contexto.baseDados(), sql::empresaConectada).scalar(); });
    add("ID_PALLET", TipoDados::Float, valor(e.idPallet));
    add("ID_GANCHEIRA", TipoDados::Float, valor(e.idGancheira));
    add("BANDA", TipoDados::Integer, valor(e.banda));
    if (novoLayout) {
        add("RASTREABILIDADE", TipoDados::String, valor(e.rastreabilidade));
        add("ID_TABELA_PCP", TipoDados::Float, valor(e.idTabelaPcp));
        add("ID_ITEM_TABELA_PCP", TipoDados::Float, valor(e.idItemTabelaPcp));
    }
    if (interna) {
        // The count is read once and feeds two parameters.
        const int quantidade = m_contexto.quantidadeEtiquetasInternas();
        add("REPRESENTANTE", TipoDados::Integer, valor(quantidade));
        add("QUANTIDADE_ETIQUETAS", TipoDados::Integer, valor(quantidade));
        add("CODIGO_BARRA", TipoDados::String, valor(e.codigoBarrasEtiquetaInterna));
    }
    if (novoLayout) {
        // Extra parameters are added as strings whether or not the SQL names them.
        for (const ParametroAdicional& p : e.parametrosAdicionais)
            lista.Add({p.parametro, p.valor, TipoDados::String});
    }
    return lista;
}

bool ImpressaoEtiqueta::imprimirEtiqueta(bool secundaria)
{
    // Reset first, so a throw below leaves the label marked as not printed.
    m_etiquetaImpressa = false;
    double id = m_etiqueta.idLayoutImpressao;
    if (secundaria) {
        // A secondary layout id below 1 means there is none. It counts as printed, with no query.
        if (m_etiqueta.idLayoutImpressaoSecundaria < 1) {
            m_etiquetaImpressa = true;
            return true;
        }
        id = m_etiqueta.idLayoutImpressaoSecundaria;
    }
    Query q(m_contexto.baseDados(), sql::layout);
    q.bind(QStringLiteral("ID_LAYOUT"), id).exec();
    if (!q.next()) {
        m_contexto.mostrarMensagem(
            Texto::tr("Verifique a existência do Layout Informado(%1)!").arg(textoId(id)), 20,
            true);
        // A missing layout shows its message and aborts the caller instead of returning false.
        throw AbortSilently();
    }
    const QString descricao = q.value(1).toString();
    const QString sqlLayout = q.value(6).toString();
    // A null ATIVO counts as active; only 0 blocks, and only on the old path.
    const int ativo = q.value(7).isNull() ? 1 : q.value(7).toInt();
    // Any NOVO_LAYOUT other than 1 takes the old path.
    const bool novo = q.value(8).toInt() == 1;
    m_etiquetaImpressa =
        novo ? imprimirNovo(id, sqlLayout) : imprimirAntigo(id, descricao, sqlLayout, ativo);
    return m_etiquetaImpressa;
}

bool ImpressaoEtiqueta::imprimirNovo(double idLayout, const QString& sqlLayout)
{
    // A failed new layout leaves the label's rows in place: the label can be printed again.
    try {
        etiquetazpl::TParametrosEtiquetaList lista = parametros(sqlLayout, true);
        lista.setEnviar(m_enviar);
        return lista.imprimirEtiquetaZPL(m_contexto.baseDados(), m_etiqueta.portaImpressora,
                                         m_etiqueta.sqlFixaImpressao, QString(), idLayout);
    } catch (const Error& erro) {
        m_contexto.mostrarMensagem(erro.message(), 20, true);
        return false;
    }
}

bool ImpressaoEtiqueta::imprimirAntigo(double idLayout, const QString& descricao,
                                       const QString& sqlLayout, int ativo)
{
    const QString id = textoId(idLayout);
    // An inactive old layout aborts before any query, send or usage record.
    if (ativo == 0) {
        m_contexto.mostrarMensagem(
            Texto::tr("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(id),
            20, true);
        throw AbortSilently();
    }
    const QSqlDatabase db = m_contexto.baseDados();
    const impressao::Mensageiro mensageiro = [this](const QString& texto, int fonte, bool som) {
        m_contexto.mostrarMensagem(texto, fonte, som);
    };

    // Each failure undoes the label once and ends its printing; the layout's use is recorded
    // whatever the outcome.
    bool impressa = false;
    QString arquivo;
    QString motivo; // why the label is undone
    try {
        // A non-blank fixed SQL on the label replaces the layout's SQL, both for the parameter
        // list and for the query that is run.
        const QString sqlDados = m_etiqueta.sqlFixaImpressao.trimmed().isEmpty()
                                     ? sqlLayout
                                     : m_etiqueta.sqlFixaImpressao;
        const etiquetazpl::TParametrosEtiquetaList lista = parametros(sqlDados, false);
        const QStringList nomes = parseStatement(sqlDados).params;
        // Binds each name the SQL uses, converted to its listed type. A value that cannot be
        // converted throws an Error, which is reported below with reason "03-".
        auto vincular = [&](Query& q) {
            for (const QString& nome : nomes) {
                const etiquetazpl::TParametrosEtiqueta* p = lista.GetParam(nome);
                if (!p)
                    continue; // the query layer names it
                const std::optional<QVariant> v =
                    etiquetazpl::converterParametro(p->valor, p->tipoDados);
                if (!v)
                    throw Error(QCoreApplication::translate(
                                    "zeran::etiquetazpl",
                                    "Atenção Problemas no parâmetro %1 com valor %2 e tipo de "
                                    "dados %3")
                                    .arg(p->nome, displayText(p->valor),
                                         QString::number(int(p->tipoDados))));
                q.bind(nome, *v);
            }
        };
        const layoutantigo::Resultado resultado =
            layoutantigo::executar(db, layoutantigo::Regras::GeradorEtiqueta, sqlDados,
                                   layoutantigo::lerCampos(db, idLayout), vincular);
        // With no rows nothing is sent: every parameter is listed in the message, and the label is
        // undone with reason "02-".
        if (resultado.registros.isEmpty()) {
            QString mensagem =
                Texto::tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! "
                          "Parametros: ")
                    .arg(id);
            for (int i = 0; i < lista.Count(); ++i)
                mensagem += lista.Get(i).nome + QStringLiteral(" = ") +
                            displayText(lista.Get(i).valor) + u'\r';
            mensagem += Texto::tr("Total parametros: ") + QString::number(lista.Count());
            m_contexto.mostrarMensagem(mensagem, 20, true);
            motivo = QStringLiteral("02-") + mensagem;
        } else if (resultado.unicode) {
            // Unicode text skips the file and goes straight to the printer's port through
            // m_enviar.
            m_unicode = true;
            m_enviar(layoutantigo::textoEtiqueta(resultado), m_etiqueta.portaImpressora, true);
            impressa = true;
        } else {
            const QByteArray bytes =
                impressao::paraWindows1252(layoutantigo::textoEtiqueta(resultado));
            // The file goes into m_pasta when set, otherwise into the private runtime folder, and
            // is named after the box number.
            const ArquivoEtiqueta novo =
                criarArquivoEtiqueta(m_pasta.isEmpty() ? pastaArquivosEtiqueta() : m_pasta,
                                     m_etiqueta.numeroCaixa, m_relogio);
            arquivo = novo.caminho;
            qsizetype escrito = 0;
            // Partial writes continue and EINTR retries. A zero or failed write closes the
            // descriptor and throws, which the catch turns into reason "03-".
            while (escrito < bytes.size()) {
                const ssize_t n = ::write(novo.descritor, bytes.constData() + escrito,
                                          size_t(bytes.size() - escrito));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    const int erro = errno;
                    ::close(novo.descritor);
                    throw Error(QString::fromLocal8Bit(std::strerror(erro)));
                }
                escrito += n;
            }
            if (::close(novo.descritor) != 0)
                throw Error(QString::fromLocal8Bit(std::strerror(errno)));
            // The two senders report failure in opposite ways: the spooler returns nonzero on
            // failure, and the port sender returns true on failure.
            const bool falhou =
                m_etiqueta.usaSpoolImpressora
                    ? m_enviarArquivoSpooler(arquivo, QString(), mensageiro) != 0
                    : m_enviarArquivoPorta(arquivo, m_etiqueta.portaImpressora, mensageiro);
            if (falhou)
                motivo = Texto::tr("04-Falha na impressão");
            impressa = !falhou;
        }
    } catch (const Error& erro) {
        const QString mensagem =
            Texto::tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão "
                      "!\r%1 - %2!\r\r%3")
                .arg(id, descricao, erro.message());
        m_contexto.mostrarMensagem(mensagem, 9, true);
        motivo = QStringLiteral("03-") + mensagem;
        impressa = false;
    }
    // Once created, the file is removed on every outcome, including an Error thrown after its
    // creation.
    if (!arquivo.isEmpty() && !QFile::remove(arquivo))
        qCWarning(lcImpressao, "Arquivo de etiqueta %s não removido", qUtf8Printable(arquivo));
    // Each path sets at most one reason, so the label is undone at most once.
    if (!motivo.isEmpty())
        m_contexto.desfazerEtiqueta(motivo);

    // Usage is recorded after success or failure alike, but never for layout id 0.
    if (idLayout != 0)
        RegistraUtilizacaoLayout(db, idLayout);
    // Classification is marked only for a printed label whose flag is set and whose badge is not
    // blank.
    if (impressa && m_etiqueta.setaImpressaoClassificacaoFinalRastreabilidade &&
        !m_etiqueta.cracha.trimmed().isEmpty())
        m_contexto.marcarImpressaoClassificacao();
    return impressa;
}

QString pastaArquivosEtiqueta()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The folder is $XDG_RUNTIME_DIR/zeran-producao, or the temp folder's zeran-producao-<uid>
    // when that variable is empty.
    const QString pasta =
        !runtime.isEmpty()
            ? QString(QString::fromLocal8Bit(runtime) + QStringLiteral("/zeran-producao"))
            : QString(QDir::tempPath() + QStringLiteral("/zeran-producao-") +
                      QString::number(::getuid()));
    const QByteArray caminho = QFile::encodeName(pasta);
    // An existing path is accepted here and checked next. lstat does not follow links, so a
    // symlink reads as not a folder and is refused, as is a folder owned by another user.
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        throw Error(Texto::tr("Não foi possível criar a pasta %1: %2")
                        .arg(pasta, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st = {};
    if (::lstat(caminho.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw Error(Texto::tr("A pasta %1 não é uma pasta própria do usuário.").arg(pasta));
    // Any group or other permission bits are removed; if chmod fails, the folder is refused.
    if ((st.st_mode & 077) != 0 && ::chmod(caminho.constData(), 0700) != 0)
        throw Error(Texto::tr("A pasta %1 não é uma pasta própria do usuário.").arg(pasta));
    return pasta;
}

ArquivoEtiqueta criarArquivoEtiqueta(const QString& pasta, const QString& numeroCaixa,
                                     const std::function<QDateTime()>& relogio)
{
    const QString base = pasta + QStringLiteral("/etiqueta_") + nomeSeguro(numeroCaixa);
    QString nome = base;
    for (int colisoes = 0;;) {
        // O_EXCL with O_NOFOLLOW never reuses an existing file and never follows a link at that
        // name.
        const int fd = ::open(QFile::encodeName(nome).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return {nome, fd};
        if (errno != EEXIST)
            throw Error(Texto::tr("Não foi possível criar o arquivo de impressão %1: %2")
                            .arg(nome, QString::fromLocal8Bit(std::strerror(errno))));
        // The first attempt plus ten retries are allowed, so the eleventh name clash throws.
        if (++colisoes > 10)
            throw Error(
                Texto::tr("Não foi possível criar o arquivo de impressão %1: nomes esgotados.")
                    .arg(base));
        // Retries append the clock formatted as ddMMyy_HH_mm_ss. Within one second the same name
        // repeats, and each repeat counts toward the limit.
        nome = base + relogio().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
    }
}

} // namespace zeran::etiquetaproducao
