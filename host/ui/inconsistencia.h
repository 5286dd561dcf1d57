#pragma once
// The accounting inconsistencies of a failed operation: a grid with a count footer and the A4
// report "Relação Inconsistências Contabilização".

#include "forms/report.h"
#include "forms/templates.h"

class QLabel;
class QSqlQueryModel;
class QTableView;

namespace zeran {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    QToolButton* B_Imprime = nullptr;
    QTableView* cxGrid1 = nullptr;
    QSqlQueryModel* Q_Inconsistencia = nullptr;
    QLabel* lbTotal = nullptr;

    // (Re)opens Q_Inconsistencia; returns its row count.
    int abrirInconsistencias();
    BandReport Relatorio() const;

    void B_ImprimeClick();

protected:
    void retranslateUi() override;
};

} // namespace zeran
