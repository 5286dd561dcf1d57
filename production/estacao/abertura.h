#pragma once
// FormCreate and FormShow: the station's opening from the list, without widgets;
// FormCloseQuery, FormClose and FormDestroy: its closing.

#include "production/estacao/dispositivosestacao.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/produtolote.h"
#include "production/estacao/totais.h"

namespace zeran {

class Abertura
{
public:
    Abertura(Nucleo& nucleo, OrdemEstacao& ordem, Totais& totais, DispositivosEstacao& dispositivos,
             PesoTaras& pesoTaras)
        : n(nucleo)
        , m_ordem(ordem)
        , m_totais(totais)
        , m_dispositivos(dispositivos)
        , m_pesoTaras(pesoTaras)
    {}
    Abertura(const Abertura&) = delete;
    Abertura& operator=(const Abertura&) = delete;

    void FormCreate();
    // The showing. False, after telling the operator and before any device is opened, when the
    // list's order is no longer started: the station closes.
    bool FormShow();
    void FormCloseQuery();
    void FormClose();
    void FormDestroy();

    bool verifica_habilitado_ue();
    void definirLayout(double layout);

private:
    void lerConfiguracoes();
    void lerParametros();
    void lerFuncionario();
    void formaEntradaInicial();
    void taras();
    void lerListas();
    void ultimosPassos();
    void pacotesGrf();
    Nucleo& n;
    OrdemEstacao& m_ordem;
    Totais& m_totais;
    DispositivosEstacao& m_dispositivos;
    PesoTaras& m_pesoTaras;
};

} // namespace zeran
