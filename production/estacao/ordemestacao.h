#pragma once
// The station's orders: Q_OrdemProducao (the started orders of the line and day, read at the
// opening) and its cursor, kept in step with the context's copy of the list. Reached from the
// opening, the product of another order of the table (stock-control version 2) and the
// order change.

#include "production/estacao/nucleo.h"

namespace zeran {

namespace ordem::sql {
extern const char* const Q_OrdemProducao;
} // namespace ordem::sql

class OrdemEstacao
{
public:
    explicit OrdemEstacao(Nucleo& nucleo)
        : n(nucleo)
    {}
    OrdemEstacao(const OrdemEstacao&) = delete;
    OrdemEstacao& operator=(const OrdemEstacao&) = delete;

    // Puts Q_OrdemProducao (read again), the order combo and the context's cursor on idOrdem.
    // An order the context's copy lacks is read with the list's own statement. False, and
    // nothing moved, when the order is not among the started orders now.
    bool posicionar(qlonglong idOrdem);

private:
    void exibirOrdens();
    Nucleo& n;
};

} // namespace zeran
