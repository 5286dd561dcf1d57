#include "production/estacao/pesotaras.h"

namespace zeran {

void PesoTaras::carregarTaraFixa() {}
double PesoTaras::lerParametroProducao(const QString&)
{
    return 0;
}
double PesoTaras::taraTotal() const
{
    return 0;
}
void PesoTaras::exibirTaraTotal() {}

} // namespace zeran
