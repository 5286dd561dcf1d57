/*
 * Helpers that read single values from the session given by database(), together with text and
 * station-name utilities. Table and column names go into SQL only after they match the identifier
 * pattern and are found in information_schema, and then only through quoteIdentifier. Values are
 * always bound as parameters. Names found in the catalogue are cached for the whole process.
 * lerParametrosSessao turns the host's hand-over rows into NAME=VALUE lines and deletes them.
 */
#include "host/session/dbhelpers.h"

#include "host/core/errors.h"
#include "host/core/paths.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <functional>
#include <utility>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcHelpers, "zeran.helpers")

const QRegularExpression& identifierPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// Names already found in a database's catalogue: callers pass program constants, so each is
// looked up once per database, not on every call.
bool knownName(const QSqlDatabase& db, const QString& name, const std::function<bool()>& lookUp)
{
    // Only names that were found get cached, so a name missing from the catalogue is looked up
    // again on each call. The key is built from host, database and name, not from the connection
    // name.
    static QSet<QString> known;
    const QString key = db.hostName() + u'|' + db.databaseName() + u'|' + name;
    if (known.contains(key))
        return true;
    if (!lookUp())
        return false;
    known.insert(key);
    return true;
}

// "schema.table" as the catalogue knows it; Error when there is no such table or view.
QString checkedTable(const QSqlDatabase& db, const QString& table)
{
    // Exactly one dot is required after lower-casing: " Zeran.Config_Zeran " passes as
    // zeran.config_zeran, while "config_zeran" or "a.b.c" throws.
    const QStringList parts = table.trimmed().toLower().split(u'.');
    if (parts.size() != 2 || !identifierPattern().match(parts[0]).hasMatch() ||
        !identifierPattern().match(parts[1]).hasMatch())
        throw Error(QStringLiteral("Tabela inválida: %1").arg(table));
    const bool exists = knownName(db, parts.join(u'.'), [&] {
        Query q(db, QStringLiteral("SELECT 1 FROM information_schema.tables "
                                   "WHERE table_schema = :s AND table_name = :t"));
        q.bind(QStringLiteral("s"), parts[0]).bind(QStringLiteral("t"), parts[1]);
        return q.scalar().isValid();
    });
    if (!exists)
        throw Error(QStringLiteral("Tabela inválida: %1").arg(table));
    return quoteIdentifier(parts[0]) + u'.' + quoteIdentifier(parts[1]);
}

QString checkedColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    const QStringList parts = table.trimmed().toLower().split(u'.');
    const QString name = column.trimmed().toLower();
    if (!identifierPattern().match(name).hasMatch())
        throw Error(QStringLiteral("Coluna inválida: %1").arg(column));
    // Only the column is checked against the pattern here; the cache key is the lower-cased table
    // plus the column, so "zeran.config_zeran.x" is cached separately per column.
    const bool exists = knownName(db, parts.join(u'.') + u'.' + name, [&] {
        Query q(db, QStringLiteral("SELECT 1 FROM information_schema.columns "
                                   "WHERE table_schema = :s AND table_name = :t "
                                   "AND column_name = :c"));
        q.bind(QStringLiteral("s"), parts.value(0))
            .bind(QStringLiteral("t"), parts.value(1))
            .bind(QStringLiteral("c"), name);
        return q.scalar().isValid();
    });
    if (!exists)
        throw Error(QStringLiteral("Coluna inválida: %1").arg(column));
    return quoteIdentifier(name);
}

} // namespace

QDateTime DataHoraServidor()
{
    return Query(database(), QStringLiteral("SELECT zeran.sysdate() AS \"Data\""))
        .scalar()
        .toDateTime();
}

QString UsuarioBanco()
{
    return Query(database(), QStringLiteral("SELECT zeran.usuario() AS \"USER\""))
        .scalar()
        .toString();
}

QVariant EmpresaAtual()
{
    return Query(database(), QStringLiteral("SELECT pkg_zeran.get_empresa() AS empresa")).scalar();
}

QString NomeEmpresa(double codigo_empresa)
{
    // Zero or a negative code means every company, so no query is run.
    if (codigo_empresa <= 0)
        return QStringLiteral("<Todas>");
    Query q(database(), QStringLiteral("SELECT razao_social AS nome FROM zeran_fis.empresa "
                                       "WHERE codigo_empresa = :empresa"));
    q.bind(QStringLiteral("empresa"), codigo_empresa);
    return q.scalar().toString().toUpper();
}

QImage LogotipoEmpresa()
{
    QImage image;
    try {
        const QSqlDatabase db = database();
        QByteArray bytes;
        // The query runs under a savepoint inside an open transaction, so a failure leaves bytes
        // empty without aborting the caller's work.
        tolerateDatabaseError(db, [&] {
            bytes = Query(db, QStringLiteral("SELECT logotipo FROM zeran_fis.empresa "
                                             "WHERE codigo_empresa = pkg_zeran.get_empresa()"))
                        .scalar()
                        .toByteArray();
        });
        if (bytes.isEmpty())
            return image;
        // Pictures stored by older tools carry a small header of their own before the bitmap.
        const qsizetype bm = bytes.indexOf("BM");
        // The bytes are first tried as they are. If that fails and a "BM" marker lies at offset 1
        // to 63, loading is tried again from there: with 8 bytes in front, the retry starts at
        // offset 8.
        if (!image.loadFromData(bytes) && bm > 0 && bm < 64)
            image.loadFromData(bytes.mid(bm));
    } catch (const std::exception& e) {
        // Errors from database() and from the query end up here, and the caller gets a null image.
        qCInfo(lcHelpers) << "no company logo:" << e.what();
    }
    return image;
}

QVariant LerConfiguracao(const QString& expression)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:(?:nvl|coalesce)\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*,\\s*"
                       "(-?[0-9]+(?:\\.[0-9]+)?)\\s*\\)|([A-Za-z_][A-Za-z0-9_]*))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(expression);
    if (!m.hasMatch())
        throw Error(QStringLiteral("Expressão de configuração inválida: %1").arg(expression));
    const QSqlDatabase db = database();
    const QString table = QStringLiteral("zeran.config_zeran");
    // Group 1 is filled only by the nvl/coalesce form: "NVL(dias, 30)" selects coalesce(<quoted
    // dias>, :padrao) with 30.0 bound, while a bare "dias" selects the column alone.
    const bool withDefault = !m.captured(1).isEmpty();
    const QString column = checkedColumn(db, table, withDefault ? m.captured(1) : m.captured(3));
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM zeran.config_zeran");
    if (withDefault)
        sql = QStringLiteral("SELECT coalesce(") + column +
              QStringLiteral(", :padrao) FROM zeran.config_zeran");
    Query q(db, sql);
    if (withDefault)
        q.bind(QStringLiteral("padrao"), m.captured(2).toDouble());
    return q.scalar();
}

QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QVariant& key, const QString& condition,
                    const QVariantMap& conditionValues)
{
    const QSqlDatabase db = database();
    const QString t = checkedTable(db, table);
    QString sql = QStringLiteral("SELECT ") + checkedColumn(db, table, column) +
                  QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") +
                  checkedColumn(db, table, keyColumn) + QStringLiteral(" = :1");
    // The condition text is inserted as given, in parentheses, and its placeholders are bound from
    // conditionValues after the key's ":1".
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral("\nAND (") + condition + u')';
    Query q(db, sql);
    q.bind(QStringLiteral("1"), key);
    for (auto it = conditionValues.cbegin(); it != conditionValues.cend(); ++it)
        q.bind(it.key(), it.value());
    return q.scalar();
}

double ProximaSequencia(const QString& name)
{
    const QString trimmed = name.trimmed();
    double value = 0;
    const QSqlDatabase db = database();
    const bool ok = tolerateDatabaseError(db, [&] {
        // The name is bound as text and cast to regclass on the server. An unknown sequence fails
        // there, and tolerateDatabaseError turns that into false without aborting an open
        // transaction.
        Query q(db, QStringLiteral("SELECT nextval(:seq::regclass) AS sequencial"));
        q.bind(QStringLiteral("seq"), trimmed);
        value = q.scalar().toDouble();
    });
    if (!ok)
        throw Error(QStringLiteral("Sequence ") + trimmed + QStringLiteral(" não existe!"));
    return value;
}

void LimpaClausulaIN(int chave)
{
    Query(database(), QStringLiteral("DELETE FROM zeran.clausula_in WHERE chave = :chave"))
        .bind(QStringLiteral("chave"), chave)
        .exec();
}

void InsereClausulaIN(int chave, const QVariant& value)
{
    QString column;
    if (!value.isNull()) {
        // The variant's type picks the column: QVariant(42) goes to numero, a QDate to data, a
        // QString to caracter. A null value or any other type, such as bool, throws below.
        switch (value.metaType().id()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::UChar:
        case QMetaType::SChar:
            column = QStringLiteral("numero");
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            column = QStringLiteral("data");
            break;
        case QMetaType::QString:
            column = QStringLiteral("caracter");
            break;
        default:
            break;
        }
    }
    if (column.isEmpty())
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    Query(database(), QStringLiteral("INSERT INTO zeran.clausula_in (chave, ") + column +
                          QStringLiteral(") VALUES (:chave, :dados)"))
        .bind(QStringLiteral("chave"), chave)
        .bind(QStringLiteral("dados"), value, Query::KeepEmpty)
        .exec();
}

QString SubstituiTexto(const QString& text, const QString& search, const QString& replacement)
{
    // An empty search would match at the same position forever, so the text is returned unchanged.
    if (search.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(search, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        // Scanning continues in the original text after the match, so matches do not overlap and
        // the replacement is never scanned again: "aaa" with search "aa" gives the replacement
        // followed by "a".
        from = at + search.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void SubstituiTextoSQL(QString& sql, const QString& marker, const QString& replacement)
{
    // Line by line, so a marker that contains a newline is never matched.
    QStringList lines = sql.split(u'\n');
    for (QString& line : lines)
        line = SubstituiTexto(line, marker, replacement);
    sql = lines.join(u'\n');
}

void RegistraUtilizacaoLayout(const QString& databaseName, double idLayoutExp)
{
    RegistraUtilizacaoLayout(database(databaseName), idLayoutExp);
}

void RegistraUtilizacaoLayout(const QSqlDatabase& db, double idLayoutExp)
{
    // Once for every label printed: kept prepared for the session.
    Query(db, QStringLiteral("SELECT pkg_layout_exp.setar_data_utilizacao(:id_layout_exp)"),
          Query::Reused)
        .bind(QStringLiteral("id_layout_exp"), idLayoutExp)
        .exec();
}

QString HexParaTexto(const QString& hex)
{
    // Pairs from the left (QByteArray::fromHex pairs from the right, which shifts an odd text).
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // A trailing odd digit is ignored, and a pair that is not hex gives byte 0.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(hex.mid(i, 2).toUShort(nullptr, 16));
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
    return out;
}

QString nomeEstacaoDe(const QString& configured, const QString& hostName)
{
    const QString name = configured.trimmed();
    // A name that contains '?' or U+00FF falls back to the host name's first label: with no usable
    // name, "pc7.lan" gives "PC7".
    if (!name.isEmpty() && !name.contains(u'?') && !name.contains(QChar(0xFF)))
        return name.toUpper();
    return hostName.section(u'.', 0, 0).trimmed().toUpper();
}

namespace {

QString& arquivoAdministrador()
{
    static QString path = QStringLiteral("/etc/zeran-producao/estacao");
    return path;
}

QString primeiraLinha(const QString& path)
{
    QFile f(path);
    // Only the first line is read, trimmed; an unreadable file gives a null string, which counts
    // as empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

} // namespace

QString setArquivoEstacaoAdministrador(QString path)
{
    // Returns the previous path, so a caller can put it back afterwards.
    return std::exchange(arquivoAdministrador(), std::move(path));
}

QString NomeEstacao()
{
    // The administrator's name wins: the station's name decides which orders and scale
    // parameters are its own, so an operator's setting must not pose as another station.
    QString configured = primeiraLinha(arquivoAdministrador());
    // Three sources in order: the administrator's file, then the user's configuration file, then
    // the machine's host name.
    if (configured.isEmpty())
        configured = primeiraLinha(configFile(QStringLiteral("estacao")));
    return nomeEstacaoDe(configured, QSysInfo::machineHostName());
}

QStringList lerParametrosSessao(const QSqlDatabase& db)
{
    QStringList lines;
    Query q(db, QStringLiteral("SELECT name, c_value FROM zeran.zeran_session "
                               "WHERE name LIKE '*BDE*%' ORDER BY n_value"));
    q.exec();
    while (q.next()) {
        QString name = q.value(0).toString();
        // A row named "*BDE*DEFAULT COMPANY" with c_value "3" becomes "DEFAULT COMPANY=3", the
        // form that TDataModule_Library::param reads.
        name.remove(QStringLiteral("*BDE*"));
        lines << name + u'=' + q.value(1).toString();
    }
    // The rows are deleted after they are read, so each hand-over is read only once.
    Query(db, QStringLiteral("DELETE FROM zeran.zeran_session WHERE name LIKE '*BDE*%'")).exec();
    return lines;
}

} // namespace zeran
