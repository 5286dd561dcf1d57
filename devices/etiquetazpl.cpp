/*
 * Prints a ZPL label layout from the database and converts the parameters bound into its data
 * statement. imprimirEtiquetaZPL reads the station's printer resolution unless one is given, then
 * loads the layout's SQL and the template for that resolution. It checks that every :name in the
 * statement has an entry in the list, binds each value after converterParametro, and runs the
 * statement. Each result row is rendered through renderizarLinha and handed to m_enviar, which is
 * enviarImpressora unless setEnviar replaced it.
 */
#include "devices/etiquetazpl.h"

#include "devices/envioimpressora.h"
#include "devices/substituicaozpl.h"
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QSqlRecord>

namespace zeran::etiquetazpl {

namespace sql {

// Read as text. Only "1", "2" or "3" select a template column below.
const QString resolucao =
    QStringLiteral("SELECT B.RESOLUCAO_IMPRESSORA_ZEBRA FROM ZERAN_PCP.PARAMETRO_BALANCA B "
                   "WHERE B.CODIGO_EMPRESA = pkg_zeran.get_empresa() AND B.ESTACAO = :ESTACAO");

// The column order is load-bearing: index 0 is the statement, and indexes 1, 2 and 3 are the 203,
// 300 and 600 dpi templates. This lets the resolution digit be used directly as the column index.
// Only rows with NOVO_LAYOUT = 1 are found.
const QString layout = QStringLiteral(
    "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "
    "FROM ZERAN_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND L.NOVO_LAYOUT = 1");

} // namespace sql

namespace {

Q_LOGGING_CATEGORY(lcEtiquetaZpl, "zeran.etiquetas")

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran::etiquetazpl)
};

// A null QVariant that still carries type T, so the bound NULL keeps the parameter's type.
template <typename T> QVariant nuloDe()
{
    return QVariant(QMetaType::fromType<T>());
}

} // namespace

// Every type first checks for null and returns a typed null. Otherwise it converts the value and
// returns nullopt when conversion fails. For example, Integer with "12a" gives nullopt, and Float
// with " 3.5 " gives 3.5.
std::optional<QVariant> converterParametro(const QVariant& valor, TipoDados tipo)
{
    // An unset date of the job record is an invalid QDate/QDateTime, which Qt 6 does not count
    // as null: it binds NULL, as an unset date always did.
    const int id = valor.metaType().id();
    // An empty string counts as null for every target type. So "" bound as Integer gives a typed
    // NULL rather than an error.
    const bool nulo = valor.isNull() || (id == QMetaType::QString && valor.toString().isEmpty()) ||
                      (id == QMetaType::QDate && !valor.toDate().isValid()) ||
                      (id == QMetaType::QDateTime && !valor.toDateTime().isValid());
    bool ok = true;
    switch (tipo) {
    case TipoDados::String:
        return nulo ? nuloDe<QString>() : QVariant(displayText(valor));
    case TipoDados::Integer: {
        if (nulo)
            return nuloDe<qlonglong>();
        const qlonglong n = valor.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(n);
    }
    case TipoDados::Float: {
        if (nulo)
            return nuloDe<double>();
        // A string is trimmed first, so surrounding spaces do not make the number invalid.
        const double d = id == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok)
                                                  : valor.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(d);
    }
    case TipoDados::Date: {
        if (nulo)
            return nuloDe<QDate>();
        const QDate d = id == QMetaType::QString ? tryStrToDate(valor.toString()).value_or(QDate())
                                                 : valor.toDate();
        if (!d.isValid())
            return std::nullopt;
        return QVariant(d);
    }
    case TipoDados::DateTime: {
        if (nulo)
            return nuloDe<QDateTime>();
        QDateTime dt;
        // A plain date, or a date parsed from a string, becomes the start of that day.
        if (id == QMetaType::QDate)
            dt = valor.toDate().startOfDay();
        else if (id == QMetaType::QString)
            dt = tryStrToDate(valor.toString()).value_or(QDate()).startOfDay();
        else
            dt = valor.toDateTime();
        if (!dt.isValid())
            return std::nullopt;
        return QVariant(dt);
    }
    }
    // Reached only for a tipo value outside the five enumerators.
    return std::nullopt;
}

TParametrosEtiquetaList::TParametrosEtiquetaList()
    : m_enviar(&impressao::enviarImpressora)
{}

void TParametrosEtiquetaList::Add(TParametrosEtiqueta parametro)
{
    m_itens.append(std::move(parametro));
}

const TParametrosEtiqueta& TParametrosEtiquetaList::Get(int index) const
{
    return m_itens.at(index);
}

// A linear search that returns the first match. Both sides are upper-cased by the current locale,
// so :id in the statement finds a parameter named ID.
const TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const QString& nome) const
{
    const QLocale locale;
    const QString procurado = locale.toUpper(nome);
    for (const TParametrosEtiqueta& p : m_itens) {
        if (locale.toUpper(p.nome) == procurado)
            return &p;
    }
    return nullptr;
}

// Each column fills <<NAME>> with the value's display text and <<UNICODE NAME>> with HexParaTexto
// of the value. Column names are upper-cased before matching. valores.value(i) yields an invalid
// QVariant for a column with no value.
QString renderizarLinha(const QString& modelo, const QStringList& colunas,
                        const QList<QVariant>& valores, bool* unicode)
{
    QList<zpl::Pedaco> pedacos = zpl::pedacosDoModelo(modelo);
    // Placeholders are found exact-case in the template's own text only, so a template without
    // this prefix has none of them: no column's value is decoded for nothing.
    const bool comUnicode = modelo.contains(QStringLiteral("<<UNICODE "), Qt::CaseSensitive);
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        // The ERP's database returned unquoted names in upper case; PostgreSQL folds them down.
        const QString nome = colunas[i].toUpper();
        const QVariant& valor = valores.value(i);
        zpl::substituirMarcador(pedacos, nome, displayText(valor));
        if (comUnicode &&
            zpl::substituirMarcador(pedacos, QStringLiteral("UNICODE ") + nome,
                                    HexParaTexto(valor.toString())) &&
            unicode)
            *unicode = true;
    }
    return zpl::montarEtiqueta(pedacos);
}

bool TParametrosEtiquetaList::imprimirEtiquetaZPL(const QSqlDatabase& db, const QString& porta,
                                                  const QString& sqlAlternativa,
                                                  const QString& resolucao, double idLayout) const
{
    // With 15 significant digits an integral id prints without exponent or decimals; for example,
    // 1234 gives "1234".
    const QString id = QString::number(idLayout, 'g', 15);

    QString res = resolucao;
    if (res.isEmpty()) {
        Query q(db, sql::resolucao, Query::Reused);
        q.bind(QStringLiteral("ESTACAO"), NomeEstacao());
        q.exec();
        // A station with no parameter row uses "1", the first template column.
        res = q.next() ? q.value(0).toString() : QStringLiteral("1");
    }

    // Every box's label runs these statements again: the session keeps them planned, so a label
    // costs their executions only, not a prepare and a release each.
    Query layout(db, sql::layout, Query::Reused);
    layout.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayout).exec();
    if (!layout.next())
        throw Error(Texto::tr("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    const QString sqlLayout = layout.value(0).toString();
    if (sqlLayout.trimmed().isEmpty())
        throw Error(
            Texto::tr(
                "O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.")
                .arg(id));
    QString modelo;
    // The digit is both the column index and, minus one, the index of the error text for that
    // resolution.
    if (res == u"1" || res == u"2" || res == u"3") {
        const int coluna = res.toInt();
        modelo = layout.value(coluna).toString();
        if (modelo.trimmed().isEmpty()) {
            const char* textos[] = {
                QT_TRANSLATE_NOOP("zeran::etiquetazpl", "O campo Código ZPL 203 dpi do Layout "
                                                        "Etiqueta (%1) está vazio. Por favor "
                                                        "verifique."),
                QT_TRANSLATE_NOOP("zeran::etiquetazpl", "O campo Código ZPL 300 dpi do Layout "
                                                        "Etiqueta (%1) está vazio. Por favor "
                                                        "verifique."),
                QT_TRANSLATE_NOOP("zeran::etiquetazpl", "O campo Código ZPL 600 dpi do Layout "
                                                        "Etiqueta (%1) está vazio. Por favor "
                                                        "verifique.")};
            throw Error(Texto::tr(textos[coluna - 1]).arg(id));
        }
    } else {
        // A plant may leave a station's resolution empty to switch its printing off.
        qCWarning(lcEtiquetaZpl,
                  "Layout %s: resolução de impressora \"%s\" desconhecida, "
                  "nenhuma etiqueta enviada",
                  qUtf8Printable(id), qUtf8Printable(res));
    }

    // An alternative statement replaces the layout's SQL for the data query. The layout's own SQL
    // must still be non-empty, since that was checked above.
    const QString comando = sqlAlternativa.isEmpty() ? sqlLayout : sqlAlternativa;
    const ParsedStatement analisado = parseStatement(comando);
    // All names are checked before the data statement is built, so a parameter with no entry
    // raises before anything runs.
    for (const QString& nome : analisado.params) {
        if (!GetParam(nome))
            throw Error(Texto::tr("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não "
                                  "previsto na Rotina de Impressão")
                            .arg(nome, id));
    }
    Query dados(db, comando, Query::Reused);
    for (const QString& nome : analisado.params) {
        // Never null here: the loop above raised for any name without a match.
        const TParametrosEtiqueta& p = *GetParam(nome);
        const std::optional<QVariant> valor = converterParametro(p.valor, p.tipoDados);
        // The message shows the numeric TipoDados ordinal, for example 9 for Date.
        if (!valor)
            throw Error(
                Texto::tr("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                    .arg(p.nome, displayText(p.valor), QString::number(int(p.tipoDados))));
        dados.bind(nome, *valor, Query::KeepEmpty);
    }
    dados.exec();

    // Column labels are read once, in result order, and matched by position with each row's
    // values.
    const QSqlRecord registro = dados.record();
    QStringList colunas;
    for (int i = 0; i < registro.count(); ++i)
        colunas << registro.fieldName(i);
    bool unicode = false;
    while (dados.next()) {
        QList<QVariant> valores;
        valores.reserve(colunas.size());
        for (int i = 0; i < colunas.size(); ++i)
            valores << dados.value(i);
        const QString texto = renderizarLinha(modelo, colunas, valores, &unicode);
        if (!texto.trimmed().isEmpty())
            m_enviar(texto, porta, unicode);
        // Layout use is registered once per row, even when that row's text was blank and nothing
        // was sent.
        RegistraUtilizacaoLayout(db, idLayout);
    }
    // Returns true whenever no exception was raised, including when there were no rows.
    return true;
}

} // namespace zeran::etiquetazpl
