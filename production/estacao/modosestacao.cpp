#include "production/estacao/modosestacao.h"

namespace zeran {

namespace modos::sql {
const char* const Q_EtiquetasMaterial = "";
} // namespace modos::sql

void ModosEstacao::cxRadioGroup1Click() {}
void ModosEstacao::cxRadioGroup1Editing() {}
void ModosEstacao::ajustarPainelEnderecamento() {}
void ModosEstacao::SpeedButton10Click() {}
void ModosEstacao::cmbOrdemProducaoClick() {}
void ModosEstacao::SpeedButton9Click() {}
void ModosEstacao::SpeedButton8Click() {}
void ModosEstacao::SpeedButton7Click() {}
void ModosEstacao::SpeedButton6Click() {}
void ModosEstacao::SpeedButton5Click() {}
void ModosEstacao::SpeedButton13Click() {}
void ModosEstacao::fecharPesagemExibida() {}
bool ModosEstacao::FormKeyDown(int, Qt::KeyboardModifiers, const QString&)
{
    return false;
}
void ModosEstacao::entradaCodigoBarras() {}
void ModosEstacao::Edit3Enter() {}
void ModosEstacao::b_pararClick() {}
void ModosEstacao::b_ImpressoraClick() {}
void ModosEstacao::B_CarregarGRFClick() {}

} // namespace zeran
