#pragma once
// What a confirmation asks of the weighing labels. It renders them inside its transaction, after
// the pieces, so that a label that cannot be rendered rolls the weighing back; they are sent only
// once the writing is committed (liberar), and dropped when it is rolled back (descartar). No
// transaction ever waits on a printer.
//
// Until the labels are built, nothing is printed.

namespace zeran {

class EtiquetasPesagem
{
public:
    virtual ~EtiquetasPesagem() = default;
    // The destination market's label (its demands' IMPRIME_ETIQUETA = 1).
    virtual void imprimirEtiquetaDestino() {}
    // The line entry label (the line's localiza_op_said_prod_codbarra = 1).
    virtual void imprimirEtiquetaEntradaLinha() {}
    virtual void liberar() {}
    virtual void descartar() {}
};

} // namespace zeran
