#pragma once
// A label is built from template pieces (the layout's printer code and its constant fields) and
// value pieces (database text). A value can never become printer code: inside field data (after
// ^FD/^FV, up to the next command) its command prefixes are escaped, so the printer prints
// exactly the row's text and obeys only the layout. Everything else stays byte for byte: a value
// outside field data is printer code by the layout's design, a field whose values need no escape
// keeps all its bytes, and a template without ^XA is not printer code at all.
//
// Field data is found on the template as a whole, all template pieces in order, never on the
// values, so a value is never scanned again for placeholders or commands.

#include <QList>
#include <QString>

namespace zeran::zpl {

struct Pedaco
{
    enum Tipo
    {
        Modelo,
        Valor
    };
    Tipo tipo = Modelo;
    QString texto;

    friend bool operator==(const Pedaco&, const Pedaco&) = default;
};

// The indicators tried, in order, for a ^FH this module inserts.
inline constexpr char16_t indicadoresFH[] = u"_\\|#@!$%&*";

// The label text: template pieces unchanged, values written by the rules above. Error when a
// field needs an inserted ^FH and every indicator is taken by its template text.
QString montarEtiqueta(const QList<Pedaco>& pedacos);

// The placeholder rule of new layouts, one column at a time in column order: when a template
// piece holds "<<" + nome + ">>" in that exact case, every occurrence in the template pieces is
// replaced by a value piece, ignoring case. Value pieces are never searched.
// Returns true when something was replaced.
bool substituirMarcador(QList<Pedaco>& pedacos, const QString& nome, const QString& valor);

// The template as the first piece list.
QList<Pedaco> pedacosDoModelo(const QString& modelo);

} // namespace zeran::zpl
