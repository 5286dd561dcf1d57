/*
 * Turns an old export layout's field rows into one SQL statement over the layout's data statement,
 * runs it and splits each result row into label lines made of template and value pieces. lerCampos
 * loads the fields sorted by record, then by field. executar first probes the data statement with
 * LIMIT 0 to learn its column labels and types. It then builds one expression per field
 * (montarExpressaoCampo or montarColunaEtiqueta, chosen by Regras), joins them with montarComando
 * and runs the result. textoEtiqueta flattens that result for zpl::montarEtiqueta. The same
 * vincular callback binds both statements, so it must be able to bind a query more than once.
 */
#include "devices/layoutantigo.h"

#include "devices/rotinas.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>
#include <QSqlField>
#include <cmath>

namespace zeran::layoutantigo {

namespace sql {

// lerCampos reads these columns by position (0 and 4 to 10; the three id columns go unread). The
// ORDER BY keeps each record's fields adjacent, which executar needs when it starts a new line at
// each change of record.
const QString campos = QStringLiteral(
    "SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, "
    "l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, "
    "l.ELIMINA_ESPACO_VAZIO, r.FIXO "
    "FROM ZERAN_VEN.LAYOUT_EXP_CAMPO l, ZERAN_VEN.LAYOUT_EXP_REGISTRO r "
    "WHERE l.id_layout_exp_registro = r.id_layout_exp_registro "
    "AND r.id_layout_exp = :id_layout_exp ORDER BY r.ordem, l.ordem");

} // namespace sql

namespace {

// Oracle's NLS argument: decimal comma, group point.
const QString nls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");

// Doubles embedded quotes: O'K becomes 'O''K'.
QString literal(const QString& texto)
{
    QString out = texto;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

// The real result label whose upper-cased form is the field's CONTEUDO.
QString coluna(const CampoLayout& campo, const QSqlRecord& colunas, Familia* familia)
{
    // Comparing upper-cased forms makes the match case-insensitive, and the first matching column
    // wins. The real label is quoted, so a mixed-case label still resolves; no match throws, which
    // aborts the whole statement.
    const QString procurado = campo.conteudo.toUpper();
    for (int i = 0; i < colunas.count(); ++i) {
        if (colunas.fieldName(i).toUpper() == procurado) {
            *familia = familiaTipo(colunas.field(i).metaType());
            return quoteIdentifier(colunas.fieldName(i));
        }
    }
    throw Error(QCoreApplication::translate("zeran::layoutantigo", "Campo '%1' não encontrado")
                    .arg(campo.conteudo));
}

// A field without a width pads to NULL, as Oracle's RPAD(x, NULL) did: the
// field is blank and the label prints.
QString tamanho(const CampoLayout& campo)
{
    bool ok = false;
    // A width of "12.9" yields "12"; NULL or a non-number yields NULL::integer.
    const double t = campo.tamanho.toDouble(&ok);
    if (campo.tamanho.isNull() || !ok) {
        qCWarning(lcDevices).noquote()
            << "layout field" << (campo.nome.isEmpty() ? campo.conteudo : campo.nome)
            << "is fixed-width without a width: it prints blank";
        return QStringLiteral("NULL::integer");
    }
    // Oracle truncated a fractional width.
    return QString::number(qlonglong(std::trunc(t)));
}

QString numero(const QString& col, const CampoLayout& campo)
{
    // The column is cast to numeric, then formatted with the field's FORMATO as a quoted literal
    // plus the NLS argument.
    return QStringLiteral("zeran.to_char_nls((%1)::numeric, %2, %3)")
        .arg(col, literal(campo.formato), nls);
}

QString dataHora(const QString& col, const CampoLayout& campo)
{
    // Casting to timestamp lets date columns take time formats too.
    return QStringLiteral("TO_CHAR((%1)::timestamp, %2)").arg(col, literal(campo.formato));
}

struct Partes
{
    bool constante = false;
    QString valor; // the literal, or the column's text expression
    Familia familia = Familia::Texto;
};

Partes partes(const CampoLayout& campo, const QSqlRecord& colunas, bool unicodePermitido)
{
    const QString tipo = campo.tipo.trimmed().toUpper();
    // "V" is always a column and "U" is one only when unicode is allowed; any other type, blank
    // included, prints CONTEUDO as a constant.
    const bool ehColuna = tipo == u"V" || (unicodePermitido && tipo == u"U");
    Partes p;
    if (!ehColuna) {
        p.constante = true;
        p.valor = literal(campo.conteudo);
        return p;
    }
    p.valor = coluna(campo, colunas, &p.familia);
    return p;
}

} // namespace

Familia familiaTipo(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return Familia::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Familia::DataHora;
    case QMetaType::QString:
        return Familia::Texto;
    default:
        return Familia::Outra;
    }
}

Expressao montarExpressaoCampo(const CampoLayout& campo, const QSqlRecord& colunas)
{
    // Under these rules "U" fields are columns and ELIMINA_ESPACO_VAZIO is applied.
    const Partes p = partes(campo, colunas, true);
    Expressao e;
    e.linha = campo.ordemRegistro;
    e.constante = p.constante;
    // Only a column field of type "U" is unicode; its value is later decoded from hex in executar.
    e.unicode = !p.constante && campo.tipo.trimmed().toUpper() == u"U";
    const bool fixo = campo.fixo == 1;
    const bool elimina = campo.eliminaEspacoVazio;
    QString x;
    if (p.constante) {
        // ELIMINA takes precedence over the fixed width: the value is trimmed and never padded.
        x = elimina
                ? QStringLiteral("TRIM(%1)").arg(p.valor)
                : (fixo ? QStringLiteral("RPAD(%1, %2)").arg(p.valor, tamanho(campo)) : p.valor);
    } else {
        switch (p.familia) {
        case Familia::Numero: {
            const QString n = numero(p.valor, campo);
            if (fixo)
                x = elimina ? QStringLiteral("TRIM(%1)").arg(n)
                            : QStringLiteral("RPAD(TRIM(%1), %2)").arg(n, tamanho(campo));
            else
                x = elimina ? QStringLiteral("TRIM( %1)").arg(n) : n;
            break;
        }
        case Familia::DataHora: {
            const QString d = dataHora(p.valor, campo);
            if (fixo)
                x = elimina ? QStringLiteral("TRIM(%1)").arg(d)
                            : QStringLiteral("RPAD(%1, %2)").arg(d, tamanho(campo));
            else
                x = elimina ? QStringLiteral("TRIM( %1)").arg(d) : d;
            break;
        }
        case Familia::Texto:
            x = elimina ? QStringLiteral("TRIM(%1)").arg(p.valor)
                        : (fixo ? QStringLiteral("RPAD(%1, %2)").arg(p.valor, tamanho(campo))
                                : p.valor);
            break;
        case Familia::Outra:
            // Returns an empty sql, so executar drops the field and it adds no column to the
            // statement.
            return e;
        }
    }
    // The alias is X plus the record order, so all fields of record 3 are "AS X3", and a unicode
    // one is "AS X3UNICODE".
    e.sql = x + QStringLiteral(" AS X") + QString::number(campo.ordemRegistro) +
            (e.unicode ? QStringLiteral("UNICODE") : QString());
    return e;
}

Expressao montarColunaEtiqueta(const CampoLayout& campo, const QSqlRecord& colunas)
{
    // Here "U" counts as a constant, ELIMINA_ESPACO_VAZIO is ignored and aliases get no unicode
    // suffix.
    const Partes p = partes(campo, colunas, false);
    Expressao e;
    e.linha = campo.ordemRegistro;
    e.constante = p.constante;
    const bool fixo = campo.fixo == 1;
    QString x;
    if (p.constante) {
        x = fixo ? QStringLiteral("RPAD(%1, %2)").arg(p.valor, tamanho(campo)) : p.valor;
    } else {
        switch (p.familia) {
        case Familia::Numero:
            x = fixo ? QStringLiteral("RPAD(TRIM(%1), %2)")
                           .arg(numero(p.valor, campo), tamanho(campo))
                     : numero(p.valor, campo);
            break;
        case Familia::DataHora:
            x = fixo ? QStringLiteral("RPAD(%1, %2)").arg(dataHora(p.valor, campo), tamanho(campo))
                     : dataHora(p.valor, campo);
            break;
        case Familia::Texto:
            x = fixo ? QStringLiteral("RPAD(%1, %2)").arg(p.valor, tamanho(campo)) : p.valor;
            break;
        case Familia::Outra:
            return e;
        }
    }
    e.sql = x + QStringLiteral(" AS X") + QString::number(campo.ordemRegistro);
    return e;
}

QString montarComando(Regras regras, const QList<Expressao>& expressoes, const QString& sqlDados)
{
    QString lista;
    for (const Expressao& e : expressoes) {
        if (e.sql.isEmpty())
            continue;
        if (lista.isEmpty())
            lista = QStringLiteral("SELECT ") + e.sql;
        else
            lista += (regras == Regras::GeradorEtiqueta ? QStringLiteral(", \r")
                                                        : QStringLiteral(", ")) +
                     e.sql;
    }
    // The data statement may end in a line comment: its closing parenthesis goes on a line of
    // its own. PostgreSQL wants the derived table named.
    const QString de = QStringLiteral("(") + sqlDados + QStringLiteral("\n) AS d");
    // With no field columns, each data row still yields one NULL column, which executar turns into
    // a record of one empty value piece.
    if (lista.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM ") + de;
    return lista + QStringLiteral("   FROM ") + de;
}

QList<CampoLayout> lerCampos(const QSqlDatabase& db, double idLayout)
{
    Query q(db, sql::campos);
    q.bind(QStringLiteral("id_layout_exp"), idLayout).exec();
    QList<CampoLayout> out;
    while (q.next()) {
        CampoLayout c;
        c.ordemRegistro = q.value(0).toInt();
        c.tipo = q.value(4).toString();
        c.formato = q.value(5).toString();
        // Kept as a QVariant so that tamanho() can tell a NULL width from a number.
        c.tamanho = q.value(6);
        c.conteudo = q.value(7).toString();
        c.nome = q.value(8).toString();
        c.eliminaEspacoVazio = q.value(9).toInt() == 1;
        // Only 1 means fixed width; every other value, including NULL, means the field is not
        // padded.
        c.fixo = q.value(10).toInt();
        out << c;
    }
    return out;
}

namespace {

// Strips leading spaces from the first pieces of the line, moving to the next piece while the
// current one becomes empty, and does the same from the end. The pieces " ", " AB ", "C  " become
// "", "AB ", "C".
void aparar(Linha& linha)
{
    for (qsizetype i = 0; i < linha.size(); ++i) {
        QString& t = linha[i].texto;
        qsizetype n = 0;
        while (n < t.size() && t[n].isSpace())
            ++n;
        t.remove(0, n);
        if (!t.isEmpty())
            break;
    }
    for (qsizetype i = linha.size() - 1; i >= 0; --i) {
        QString& t = linha[i].texto;
        qsizetype n = t.size();
        while (n > 0 && t[n - 1].isSpace())
            --n;
        t.truncate(n);
        if (!t.isEmpty())
            break;
    }
}

} // namespace

Resultado executar(const QSqlDatabase& db, Regras regras, const QString& sqlDados,
                   const QList<CampoLayout>& campos, const std::function<void(Query&)>& vincular)
{
    QSqlRecord colunas;
    {
        // LIMIT 0 yields the column labels and types without fetching rows; coluna and familiaTipo
        // depend on them.
        Query tipos(db, QStringLiteral("SELECT * FROM (") + sqlDados +
                            QStringLiteral("\n) AS d LIMIT 0"));
        vincular(tipos);
        tipos.exec();
        colunas = tipos.record();
    }
    QList<Expressao> expressoes;
    Resultado r;
    for (const CampoLayout& c : campos) {
        Expressao e = regras == Regras::GeradorEtiqueta ? montarExpressaoCampo(c, colunas)
                                                        : montarColunaEtiqueta(c, colunas);
        if (e.sql.isEmpty())
            continue;
        // One unicode field switches the whole result to unicode handling.
        r.unicode = r.unicode || e.unicode;
        expressoes << e;
    }
    r.comando = montarComando(regras, expressoes, sqlDados);
    Query q(db, r.comando);
    vincular(q);
    q.exec();
    const int n = q.record().count();
    while (q.next()) {
        Registro registro;
        Linha linha;
        for (int i = 0; i < n; ++i) {
            const QString texto = q.value(i).toString();
            // Column i matches expressoes[i] because dropped fields add no column. The NULL LINHA
            // column has no expression and is treated as a value.
            const Expressao* e = i < expressoes.size() ? &expressoes[i] : nullptr;
            const zpl::Pedaco::Tipo tipo =
                e && e->constante ? zpl::Pedaco::Modelo : zpl::Pedaco::Valor;
            // In unicode mode a data row becomes one line, with no split by record and no
            // trimming.
            if (r.unicode) {
                linha << zpl::Pedaco{tipo, e && e->unicode ? HexParaTexto(texto) : texto};
                continue;
            }
            // A change of record closes the line: expressions from records 1, 1, 2 give the lines
            // [X1, X1] and [X2].
            if (i > 0 && e && expressoes[i - 1].linha != e->linha) {
                aparar(linha);
                registro << linha;
                linha.clear();
            }
            linha << zpl::Pedaco{tipo, texto};
        }
        if (!r.unicode)
            aparar(linha);
        // Each data row becomes one Registro.
        registro << linha;
        r.registros << registro;
    }
    return r;
}

QString textoEtiqueta(const Resultado& resultado)
{
    QList<zpl::Pedaco> pedacos;
    for (const Registro& registro : resultado.registros) {
        for (const Linha& linha : registro) {
            pedacos << linha;
            // Every line of a non-unicode result ends with a CRLF template piece; a unicode result
            // gets no separators.
            if (!resultado.unicode)
                pedacos << zpl::Pedaco{zpl::Pedaco::Modelo, QStringLiteral("\r\n")};
        }
    }
    return zpl::montarEtiqueta(pedacos);
}

} // namespace zeran::layoutantigo
