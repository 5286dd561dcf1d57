#pragma once
// Weight and tares. carregarTaraFixa: the opening. lerParametroProducao: the opening
// and the product. taraTotal: every weight shown.

#include "production/estacao/nucleo.h"

#include <QString>

namespace zeran {

class PesoTaras
{
public:
    explicit PesoTaras(Nucleo& nucleo)
        : n(nucleo)
    {}
    PesoTaras(const PesoTaras&) = delete;
    PesoTaras& operator=(const PesoTaras&) = delete;

    void carregarTaraFixa();
    // A column of the company's production parameters; 0 when there is no row or on error.
    double lerParametroProducao(const QString& coluna);
    // NumEdit1 + edtTaraGancheira + vTaraTotalRecipiente + edtTaraBalancim.
    double taraTotal() const;
    // Label19 and Label22 as "-" and the total tare ("0.000").
    void exibirTaraTotal();

private:
    Nucleo& n;
};

} // namespace zeran
