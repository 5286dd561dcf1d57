#pragma once
// "Entrada Produção": the orders of one line and one production date for this workstation. It is
// the weighing station's context: the station takes a copy of the current order, line,
// parameters, date, terminal and production place from here (contexto()), never assigns them.
// The window only binds controls: what it asks of the database is in production/ordens.h.

#include "forms/templates.h"
#include "production/contextoestacao.h"
#include "production/ordens.h"
#include "production/ordensmodel.h"

#include <QDate>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeView;

namespace zeran {

class BandHeader;
class OrdensFooter;

class TF_PesagemDesossa : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_PesagemDesossa(QWidget* parent = nullptr);
    ~TF_PesagemDesossa() override;

    // ---- the station's context
    // A copy of what the station reads: the searched rows with the current one, the line, the
    // parameters, the searched date, terminal and place. Nothing in it changes with later
    // searches of this list.
    ContextoEstacao contexto() const;
    QSqlRecord ordemAtual() const; // a copy of the current order row; empty when none
    QSqlRecord linhaAtual() const; // a copy of the current row of Q_Linha

    // ---- controls
    QComboBox* DBLookupComboBox2 = nullptr;
    QDateEdit* AdrockDateTimeEdit1 = nullptr;
    QLabel* lblProcesso = nullptr;
    QComboBox* cmbProcessos = nullptr;
    QLabel* lblTerminal = nullptr;
    QLabel* txtTerminal = nullptr;
    QFrame* pnlFiltraSituacao = nullptr;
    QCheckBox* chkProgramada = nullptr;
    QCheckBox* chkIniciado = nullptr;
    QCheckBox* chkEncerrada = nullptr;
    QTreeView* cxGrid1DBBandedTableView1 = nullptr;
    OrdensModel* Q_PesagemDesossa = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QFrame* pnlIniciar = nullptr;
    QPushButton* btnIniciar = nullptr;
    QFrame* pnlParar = nullptr;
    QPushButton* btnParar = nullptr;
    QToolButton* B_Encerra = nullptr;
    QToolButton* B_EncerrarOP = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblLegendaIniciada = nullptr;

    // ---- handlers
    void FormShow();
    void B_LocalizaClick() override;
    void b_detalheClick() override;
    void b_imprimeClick() override;
    void B_EncerraClick();
    void B_EncerrarOPClick();
    void btnPararClick();
    void DBLookupComboBox2CloseUp();
    void cmbProcessosCloseUp();
    void AdrockDateTimeEdit1Exit();
    void AdrockDateTimeEdit1PropertiesChange();
    void chkProgramadaClick();
    void Q_LinhaAfterScroll();
    void Q_PesagemDesossaAfterOpen();
    void Q_PesagemDesossaAfterScroll();
    void Q_Parametro_BalancaAfterOpen();

    bool UsaProducaoPorLocal();
    int LocalProducaoUsuario();
    void ConfiguraLinha();
    QString VerificaSituacaoOP(qlonglong idTabelaPcp);
    void DesativaEntradaProducao(qlonglong idTabelaPcp);
    // The search's parameters as the filter controls hold them now.
    FiltroOrdens filtroAtual() const;

    QVariant v_utiliza_rendimento;

signals:
    // Announced whenever the list was searched again (tests and the stop control listen).
    void pesquisado();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    void dateCheck();
    QSqlRecord processoSelecionado() const; // the combo's process on a line with stages
    void aplicarColunas();
    void selecionarPrimeira();
    [[noreturn]] void erroLocalProducao();

    QString NomeTerminal;
    QString AliasTerminal;
    int LocalProducao = 0;
    bool UsandoLocalProducao = false;
    double numero_decimais = 2;
    bool parametro_balanca = false;

    QList<QSqlRecord> m_linhas;
    QList<QSqlRecord> m_processos;
    QSqlRecord m_parametros;
    QSqlRecord m_parametroBalanca;
    // The last search: the rows on display belong to it, not to what the controls show since.
    FiltroOrdens m_filtro;
    QSqlRecord m_linhaPesquisada;
    QSqlRecord m_processoPesquisado;
    bool m_porEtapas = false;       // the line chooses a process
    bool m_industrializado = false; // the line filters by situation and groups its orders
    qlonglong m_linhaPadrao = 0;
    bool m_shown = false;
    bool m_filling = false;
    QTimer* m_dateDebounce = nullptr;
    BandHeader* m_header = nullptr;
    OrdensFooter* m_footer = nullptr;
    QLabel* lblLinha = nullptr;
    QLabel* lblData = nullptr;
};

// The library-wide reference to the current list (the station's context).
extern TF_PesagemDesossa* F_PesagemDesossa;

} // namespace zeran
