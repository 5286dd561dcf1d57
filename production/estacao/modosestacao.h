#pragma once
// The entry mode (cxRadioGroup1Click), opening and closing the weighing (SpeedButton10Click, F1),
// the order choice (cmbOrdemProducaoClick), the key table (FormKeyDown) and the command buttons.

#include "production/estacao/aquisicaopeso.h"
#include "production/estacao/dispositivosestacao.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/produtolote.h"
#include "production/estacao/totais.h"

#include <QString>
#include <Qt>

namespace zeran {

namespace modos::sql {
extern const char* const Q_EtiquetasMaterial;
} // namespace modos::sql

class ModosEstacao
{
public:
    ModosEstacao(Nucleo& nucleo, OrdemEstacao& ordem, Totais& totais,
                 DispositivosEstacao& dispositivos, PesoTaras& pesoTaras, AquisicaoPeso& aquisicao,
                 ProdutoLote& produtoLote)
        : n(nucleo)
        , m_ordem(ordem)
        , m_totais(totais)
        , m_dispositivos(dispositivos)
        , m_pesoTaras(pesoTaras)
        , m_aquisicao(aquisicao)
        , m_produtoLote(produtoLote)
    {}
    ModosEstacao(const ModosEstacao&) = delete;
    ModosEstacao& operator=(const ModosEstacao&) = delete;

    void cxRadioGroup1Click();
    // Before the operator's change of mode: the mode in force.
    void cxRadioGroup1Editing();
    void ajustarPainelEnderecamento();

    void SpeedButton10Click();
    void cmbOrdemProducaoClick();

    // The bottom bar's buttons (a click does what the key does).
    void SpeedButton9Click();  // F2
    void SpeedButton8Click();  // F3
    void SpeedButton7Click();  // F4
    void SpeedButton6Click();  // F6
    void SpeedButton5Click();  // F7
    void SpeedButton13Click(); // F11
    // "Weighing closed" of the key table: b_Liga off, F1's caption "F1-&Abrir" in green; Pesando
    // stays as it is, but readings are handled as a closed weighing's until it opens again.
    void fecharPesagemExibida();

    // The key table, acting before the focused control. foco: the object name of the control
    // with the focus. True when the key was the station's (the control does not get it).
    bool FormKeyDown(int key, Qt::KeyboardModifiers modificadores, const QString& foco);

    // Shift+Ctrl+E in the reader modes: a barcode typed in the input box.
    void entradaCodigoBarras();
    // Entering Edit3 switches b_Liga off.
    void Edit3Enter();

    void b_pararClick();
    void b_ImpressoraClick();
    void B_CarregarGRFClick();

private:
    bool habilitado(const Exibicao& botao) const;
    bool podeFocar(const Exibicao& campo) const;
    bool pesagemAberta() const; // F1's caption is "F1-E&ncerrar"
    void legendaF1(bool aberta);
    // cbGancheira and CheckBox2 changed by code run their handlers, as a click would.
    void desmarcarGancheira();
    void marcarCheckBox2(bool marcado);
    // The three configuration errors; false after telling the operator.
    bool configuracaoValida();
    // The mode change's part for scale, manual and reader-and-scale modes; false when a mode
    // change run inside it (the order's product choosing another mode) has done the rest.
    bool modoBalancaOuManual(int modo);
    void modoLeitorSomente();
    // The lock-down: the warning, every input disabled until the station opens again, abort.
    [[noreturn]] void bloquear(const QString& texto);

    Nucleo& n;
    OrdemEstacao& m_ordem;
    Totais& m_totais;
    DispositivosEstacao& m_dispositivos;
    PesoTaras& m_pesoTaras;
    AquisicaoPeso& m_aquisicao;
    ProdutoLote& m_produtoLote;
};

} // namespace zeran
