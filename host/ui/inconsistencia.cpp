/*
 * Lists the rows of zeran_fis.inconsistencia_contabilizacao in a grid with a bold total below, and
 * prints the same rows as a band report. The constructor builds the grid over an empty
 * QSqlQueryModel and fills the report's header values. abrirInconsistencias runs the query, hands
 * it to the model and then calls retranslateUi, which puts the column titles on the new columns
 * and recounts the total. Relatorio and B_ImprimeClick read that same model, so the report prints
 * whatever the last call to abrirInconsistencias loaded.
 */
#include "host/ui/inconsistencia.h"

#include "host/core/dialogs.h"
#include "host/core/formatsettings.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zeran {

namespace {

// Gives this file's free code a tr() in the translation context zeran.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// Columns of Q_Inconsistencia as the grid and the report show them.
enum Column
{
    // Each value is the column index in the SELECT of abrirInconsistencias, in order. Descricao is
    // the error text cut to 250 characters and DescricaoErro is the full text.
    Empresa,
    Data,
    Chave,
    Especie,
    Documento,
    Descricao,
    DescricaoErro
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), Glyph::Print);
    // The exit button stays last.
    ToolBar1->layout()->removeWidget(B_Sair);
    static_cast<QBoxLayout*>(ToolBar1->layout())
        ->insertWidget(ToolBar1->layout()->count() - 1, B_Sair);
    auto* layout = new QVBoxLayout(clientArea());
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setItemDelegate(new FormatDelegate(cxGrid1));
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    Q_Inconsistencia = new QSqlQueryModel(this);
    cxGrid1->setModel(Q_Inconsistencia);
    layout->addWidget(cxGrid1, 1);
    lbTotal = new QLabel(clientArea());
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    QFont f = lbTotal->font();
    f.setBold(true);
    lbTotal->setFont(f);
    layout->addWidget(lbTotal);
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    resize(1000, 560);

    // FormCreate
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The period takes its date from DataHoraServidor, not the local clock, and uses the same day
    // on both sides of " a ".
    const QString today = dateToStr(DataHoraServidor().date());
    sPeriodoContabil = today + QStringLiteral(" a ") + today;
    // The model is still empty here, so the total reads "Total: 0" until abrirInconsistencias
    // runs.
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
}

int TF_ProcessarContabilizacaoInconsistencia::abrirInconsistencias()
{
    Query q(database(),
            QStringLiteral("SELECT i.codigo_empresa, i.data, i.chave, i.especie, i.documento, "
                           "substr(i.descricao_erro, 1, 250) AS descricao, i.descricao_erro "
                           "FROM zeran_fis.inconsistencia_contabilizacao i "
                           "ORDER BY i.data, i.especie"));
    q.exec();
    // The count is taken from q before its query is moved into the model.
    const int rows = q.size();
    Q_Inconsistencia->setQuery(std::move(q.raw()));
    // The grid shows only the cut Descricao. The full text stays in the model for the report's
    // last column.
    cxGrid1->setColumnHidden(DescricaoErro, true);
    // This call sets the titles on the columns the new query produced and recounts lbTotal.
    retranslateUi();
    return rows;
}

BandReport TF_ProcessarContabilizacaoInconsistencia::Relatorio() const
{
    BandReport r;
    r.title = Texto::tr("Relação Inconsistências Contabilização");
    r.headerFields = {{Texto::tr("Empresa:"), sEmpresaContabil},
                      {Texto::tr("Período:"), sPeriodoContabil}};
    // The report prints DescricaoErro, the full text, under "Descrição". Only that column has the
    // final flag set to true.
    r.columns = {{Texto::tr("Empresa"), Empresa, 16, Qt::AlignLeft, false},
                 {Texto::tr("Data"), Data, 34, Qt::AlignLeft, false},
                 {Texto::tr("Chave"), Chave, 24, Qt::AlignLeft, false},
                 {Texto::tr("Espécie"), Especie, 18, Qt::AlignLeft, false},
                 {Texto::tr("Documento"), Documento, 22, Qt::AlignLeft, false},
                 {Texto::tr("Descrição"), DescricaoErro, 76, Qt::AlignLeft, true}};
    r.model = Q_Inconsistencia;
    r.footerCaption = Texto::tr("Produção - Entrada de produção");
    // The emission date comes from the local clock, while the header period comes from the server
    // date.
    r.emissionDate = QDate::currentDate();
    return r;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // When the print dialog is declined, nothing is rendered.
    if (!askPrint(printer, this))
        return;
    Relatorio().render(printer);
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(Texto::tr("Inconsistências Contábeis"));
    setToolButtonText(B_Imprime, Texto::tr("&Imprime"), Texto::tr("Imprimir o relatório"));
    const QStringList titles = {Texto::tr("Empresa"),   Texto::tr("Data"),
                                Texto::tr("Chave"),     Texto::tr("Espécie"),
                                Texto::tr("Documento"), Texto::tr("Descrição")};
    // There are six titles for columns 0 to 5, so the hidden DescricaoErro keeps its field name as
    // its title.
    for (int c = 0; c < titles.size(); ++c)
        Q_Inconsistencia->setHeaderData(c, Qt::Horizontal, titles[c]);
    // For example, a model with 3 rows shows "Total: 3".
    lbTotal->setText(Texto::tr("Total:") + u' ' + QString::number(Q_Inconsistencia->rowCount()));
}

} // namespace zeran
