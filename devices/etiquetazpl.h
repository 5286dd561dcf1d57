#pragma once
// The parameters of a label layout's data statement and the printing of a new layout: ZPL code
// per printer resolution with <<COLUMN>> placeholders filled from the statement's rows.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace zeran::etiquetazpl {

// The type a parameter is bound with. The numbers are the described system's type ordinals,
// which the binding message shows.
enum class TipoDados
{
    String = 1,
    Integer = 3,
    Float = 6,
    Date = 9,
    DateTime = 11
};

struct TParametrosEtiqueta
{
    QString nome; // as written after the colon in the statement
    QVariant valor;
    TipoDados tipoDados = TipoDados::String;
};

// valor converted to tipo; nullopt when it cannot be (a null value converts to a typed null).
std::optional<QVariant> converterParametro(const QVariant& valor, TipoDados tipo);

// Sends one label text (text, port, unicode mark) and raises on failure.
using EnviarEtiqueta =
    std::function<void(const QString& texto, const QString& porta, bool unicode)>;

class TParametrosEtiquetaList
{
public:
    TParametrosEtiquetaList();

    void Add(TParametrosEtiqueta parametro);
    const TParametrosEtiqueta& Get(int index) const;
    // The first record whose name equals nome, both upper-cased by the locale's rules; null when
    // there is none.
    const TParametrosEtiqueta* GetParam(const QString& nome) const;
    int Count() const { return int(m_itens.size()); }

    // Renders and sends a new layout, one label per row of its data statement, on db. Raises
    // zeran::Error with the operator's message on any problem. An empty resolution reads the
    // station's; an unknown one renders an empty template, so nothing is sent. No row: nothing
    // is printed, and the result is still true.
    bool imprimirEtiquetaZPL(const QSqlDatabase& db, const QString& porta,
                             const QString& sqlAlternativa, const QString& resolucao,
                             double idLayout) const;

    // Where labels go; enviarImpressora unless replaced.
    void setEnviar(EnviarEtiqueta enviar) { m_enviar = std::move(enviar); }

private:
    QList<TParametrosEtiqueta> m_itens;
    EnviarEtiqueta m_enviar;
};

// The label texts of a template and one row's values (column labels in result order): the
// placeholder rule and the safe substitution. unicode is set when a <<UNICODE NAME>> was filled.
QString renderizarLinha(const QString& modelo, const QStringList& colunas,
                        const QList<QVariant>& valores, bool* unicode = nullptr);

} // namespace zeran::etiquetazpl
