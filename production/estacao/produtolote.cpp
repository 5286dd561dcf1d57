#include "production/estacao/produtolote.h"

namespace zeran {

void ProdutoLote::Edit3Exit() {}
SqlProduto ProdutoLote::sqlBuscaProduto(bool) const
{
    return {};
}
void ProdutoLote::SpeedButton1Click() {}
void ProdutoLote::Edit4Exit() {}
void ProdutoLote::SpeedButton12Click() {}
void ProdutoLote::ajustarFormaEntradaProduto() {}
bool ProdutoLote::produtoSobra()
{
    return false;
}

} // namespace zeran
