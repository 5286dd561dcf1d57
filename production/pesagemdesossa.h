#pragma once
// "Entrada Produção": the orders of one line and one production date for this workstation. It is
// the weighing station's context: the station reads the current order, line, parameters, date,
// terminal and production place from here (the read-only accessors below), never assigns them.

#include "forms/templates.h"
#include "production/ordens.h"

#include <QDate>
#include <QSqlRecord>
#include <functional>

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

    // ---- the station's context (read-only)
    const QSqlRecord* ordemAtual() const; // current row of Q_PesagemDesossa, or null
    QSqlRecord linhaAtual() const;        // current row of Q_Linha
    const QSqlRecord& parametros() const { return m_parametros; }             // Q_Parametros
    const QSqlRecord& parametroBalanca() const { return m_parametroBalanca; } // Q_Parametro_Balanca
    QSqlRecord processoAtual() const; // current row of Q_Processo (empty when hidden)
    QDate dataProducao() const;
    const QString& nomeTerminal() const { return NomeTerminal; }
    const QString& aliasTerminal() const { return AliasTerminal; }
    int localProducao() const { return LocalProducao; }
    bool usandoLocalProducao() const { return UsandoLocalProducao; }
    double numeroDecimais() const { return numero_decimais; }
    bool temParametroBalanca() const { return parametro_balanca; }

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

    // The release login that guards the manual closing: returns true when a person with the
    // right released, and that person's name in *liberadoPor. The release login window unless
    // replaced (tests).
    using Liberacao = std::function<bool(QWidget* parent, QString* liberadoPor)>;
    static void setLiberacao(Liberacao liberacao);

    bool UsaProducaoPorLocal();
    int LocalProducaoUsuario();
    void ConfiguraLinha();
    QString VerificaSituacaoOP(qlonglong idTabelaPcp);
    void DesativaEntradaProducao(qlonglong idTabelaPcp);

    QVariant v_utiliza_rendimento;

signals:
    // Announced whenever the list was searched again (tests and the stop control listen).
    void pesquisado();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    void dateCheck();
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
