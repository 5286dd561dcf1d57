#include "production/estacao/abertura.h"

namespace zeran {

void Abertura::FormCreate() {}
void Abertura::FormShow() {}
void Abertura::FormCloseQuery()
{
    n.estado.modo.Pesando = false;
}
void Abertura::FormClose()
{
    m_dispositivos.fecharLeitor();
}
void Abertura::FormDestroy()
{
    m_dispositivos.fecharTudo();
}
bool Abertura::verifica_habilitado_ue()
{
    return false;
}
void Abertura::definirLayout(double layout)
{
    n.estado.ordem.FpLayout = layout;
}
void Abertura::lerConfiguracoes() {}
void Abertura::lerParametros() {}
void Abertura::lerFuncionario() {}
void Abertura::formaEntradaInicial() {}
void Abertura::taras() {}
void Abertura::lerListas() {}
void Abertura::ultimosPassos() {}
void Abertura::pacotesGrf() {}

} // namespace zeran
