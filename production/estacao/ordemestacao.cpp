#include "production/estacao/ordemestacao.h"

namespace zeran {

namespace ordem::sql {
const char* const Q_OrdemProducao = "";
} // namespace ordem::sql

void OrdemEstacao::abrirOrdens() {}
bool OrdemEstacao::posicionar(qlonglong)
{
    return false;
}
void OrdemEstacao::exibirOrdens() {}

} // namespace zeran
