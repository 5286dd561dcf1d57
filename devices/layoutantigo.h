#pragma once
// Old label layouts, described field by field: the database formats every field through one
// composed statement over the layout's data statement, and each line record becomes one printed
// line. The box label generator and the weighing station's labels share the composition, each
// with its own rules.
//
// Identifiers in the composed text are the data statement's real result labels (quoted), and
// every constant and format is one literal with its quotes doubled, so a field's text can never
// change the statement.

#include "devices/substituicaozpl.h"

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

namespace zeran {
class Query;
}

namespace zeran::layoutantigo {

namespace sql {
// The fields of a layout in printing order (:id_layout_exp).
extern const QString campos;
} // namespace sql

struct CampoLayout
{
    int ordemRegistro = 0;
    QString tipo; // "V" a column, "U" a column holding hexadecimal UTF-16, else a constant
    QString formato;
    QVariant tamanho;
    QString conteudo;
    QString nome;
    bool eliminaEspacoVazio = false;
    int fixo = 0;
};

enum class Regras
{
    GeradorEtiqueta, // the box label generator: trimming option and unicode fields
    EtiquetaPesagem  // the weighing station's labels
};

enum class Familia
{
    Numero,
    DataHora,
    Texto,
    Outra
};
Familia familiaTipo(QMetaType tipo);

// One field's select expression and where its result goes. An empty sql adds nothing.
struct Expressao
{
    QString sql;
    int linha = 0;
    bool constante = false;
    bool unicode = false;
};

// colunas: the data statement's result (labels and types). Error "Campo 'X' não encontrado"
// for a column field naming no column.
Expressao montarExpressaoCampo(const CampoLayout& campo, const QSqlRecord& colunas);
Expressao montarColunaEtiqueta(const CampoLayout& campo, const QSqlRecord& colunas);

// The composed statement over the data statement: the select list (or the single null column of
// a layout without expressions) and its FROM.
QString montarComando(Regras regras, const QList<Expressao>& expressoes, const QString& sqlDados);

QList<CampoLayout> lerCampos(const QSqlDatabase& db, double idLayout);

using Linha = QList<zpl::Pedaco>;
// One row of the composed statement: its printed lines, each trimmed; in unicode mode a single
// untrimmed "line" with every column, the unicode ones decoded.
using Registro = QList<Linha>;

struct Resultado
{
    QString comando; // the composed statement as run
    bool unicode = false;
    QList<Registro> registros;
};

// Opens the data statement once for its column types, composes and runs the outer statement
// (vincular binds the parameters on each opening) and groups the columns into lines by their
// position in the select list.
Resultado executar(const QSqlDatabase& db, Regras regras, const QString& sqlDados,
                   const QList<CampoLayout>& campos, const std::function<void(Query&)>& vincular);

// The printer text of the rows, by the safe substitution: in text mode every line followed by
// CRLF, in unicode mode everything in one text without breaks.
QString textoEtiqueta(const Resultado& resultado);

} // namespace zeran::layoutantigo
