#pragma once
// Tares: the trolley (NumEdit1), the hook (cbGancheira, edtTaraGancheira), the balancim and the
// industrial recipient with its rods, and what the weight panel shows of them. carregarTaraFixa:
// the opening. lerParametroProducao: the opening and the product. The handlers: their controls,
// F8 and F9, the product, the mode change.
//
// The tare shown in Label19 is kept as a number (EstadoPeso::taraExibida): the weight taken
// from a stable reading subtracts it, and nothing reads it back from the label's text.

#include "production/estacao/nucleo.h"

#include <QString>
#include <QVariant>

namespace zeran {

namespace pesotaras::sql {
extern const char* const TaraFixa;
extern const char* const TarasProduto;
extern const char* const PaineisTara;
extern const char* const Q_RecipienteIndustrial;
extern const char* const UltimoRecipiente;
} // namespace pesotaras::sql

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
    // Label19 as "-" and the tare, and the number kept with it.
    void mostrarTara(double tara);
    // Label19 and Label22 as "-" and the total tare ("0.000").
    void exibirTaraTotal();
    // Label22 (and the net kept with it) as the gross on display less the total tare.
    void exibirLiquido();

    void NumEdit1Exit();
    void edtTaraGancheiraExit();
    void cbGancheiraClick();
    // F8 and F9. peloBotao: the button or its key (the opening's runs announce nothing).
    void SpeedButton4Click(bool peloBotao);
    void SpeedButton2Click(bool peloBotao);
    void chkBalancimClick();
    // For the product in Edit3.
    void habilitaPaineisTara();
    void setTaraRecipiente();
    void cmbRecipienteIndustrialCloseUp();
    void edtVarasExit();
    void carregarUltimoRecipiente();

private:
    // cbGancheiraClick; manterTara: F8 set the hook tare already (and may have announced it).
    void aplicarGancheira(bool manterTara);
    void recusarGancheira();
    // Q_RecipienteIndustrial's row of a recipient id (-1 none), and the combo's current recipient
    // (the chosen one while it is listed, else the first).
    int indiceRecipiente(const QVariant& id) const;
    QVariant recipienteAtual() const;

    Nucleo& n;
};

} // namespace zeran
