#pragma once
// "Detalhes Entrada Produção": the weighing station the operator stands in front of all shift.
// The window only builds the controls, forwards each control's signal to the handler of the same
// name on the station (production/estacao/estacaopesagem.h) and renders the station's state after
// every handler and whenever the station says it changed. No SQL and no rule lives here.

#include "forms/detailgrid.h"
#include "production/contextoestacao.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class QToolButton;

namespace zeran {

class EstacaoPesagem;
class TF_PesagemQuarteioImpressora;
class TNumEdit;
class ModeloPrincipal;
class PainelTotal;

// The station's own template layer, between the record window and the station.
class TCF_PesagemDesossaDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_PesagemDesossaDetalhe(QWidget* parent = nullptr);
};

class TF_PesagemDesossaDetalhe : public TCF_PesagemDesossaDetalhe
{
    Q_OBJECT
public:
    explicit TF_PesagemDesossaDetalhe(const ContextoEstacao& contexto, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    EstacaoPesagem& estacao() { return *m_estacao; }
    // The station's printer form: created with the station, its text the label port of every job.
    TF_PesagemQuarteioImpressora& impressora() { return *m_impressora; }
    // True once the opening ran to its end (false after a refusal or a failure: the station
    // closes by itself).
    bool aberta() const { return m_aberta; }

    // ---- controls (named as the station's handlers know them)
    QToolButton* B_ConfLeitor = nullptr;
    QToolButton* b_Impressora = nullptr;
    QToolButton* btnRetornarMateriaPrima = nullptr;
    QToolButton* B_CarregarGRF = nullptr;

    QComboBox* cmbOrdemProducao = nullptr;
    QLabel* txtOrdemProducao = nullptr;
    QLabel* lblTerminal = nullptr;
    QLabel* txtTerminal = nullptr;

    QLineEdit* Edit3 = nullptr;
    QLabel* Label13 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label16 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QLabel* Label24 = nullptr;

    QGroupBox* cxRadioGroup1 = nullptr;
    QButtonGroup* cxRadioGroup1Itens = nullptr;
    QComboBox* cmbBalanca = nullptr;
    QLabel* lblBalanca = nullptr;

    QFrame* Panel9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* lblAguardandoPesagem = nullptr;

    QFrame* Panel3 = nullptr;
    QFrame* pnlTaraGancheira = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QCheckBox* cbGancheira = nullptr;
    QSpinBox* SpinGancheira = nullptr;
    TNumEdit* edtTaraGancheira = nullptr;
    QCheckBox* chkBalancim = nullptr;
    TNumEdit* edtTaraBalancim = nullptr;
    QFrame* pnlRecipienteIndustrial = nullptr;
    QComboBox* cmbRecipienteIndustrial = nullptr;
    TNumEdit* edtVaras = nullptr;
    QGroupBox* GroupBox2 = nullptr;

    QLineEdit* Edit1 = nullptr;
    TNumEdit* Edit2 = nullptr;
    QFrame* pnlQtdManual = nullptr;
    TNumEdit* nEdtQtdManual = nullptr;
    QFrame* pnlDadosEspecie = nullptr;
    QComboBox* DBLookupComboBox1 = nullptr;
    QComboBox* DBLookupComboBox2 = nullptr;
    QComboBox* DBLookupComboBox3 = nullptr;

    QPushButton* B_Confirma = nullptr;
    QCheckBox* b_Liga = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* ChkPesagemManual = nullptr;

    QFrame* Panel_Etiqueta = nullptr;
    QLineEdit* Edit6 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QToolButton* btnOp = nullptr;
    QFrame* Panel_Enderecamento = nullptr;
    QComboBox* DBLookupComboBox4 = nullptr;

    QTableView* DBGrid1 = nullptr;
    QFrame* pnlMensagem = nullptr;
    QLabel* lblMensagem = nullptr;
    QLabel* Label28 = nullptr;

    PainelTotal* pnlTotalOP = nullptr;
    PainelTotal* pnlTotalProduto = nullptr;
    PainelTotal* pnlTotalDIA = nullptr;

    QFrame* ToolBar2 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* btnEstornarEtiquetas = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QFrame* pnlParar = nullptr;
    QToolButton* b_parar = nullptr;

    QTimer* Timer1 = nullptr;

    // ---- handlers
    void Edit3Exit();
    void Edit4Exit();
    void SpeedButton1Click();
    void SpeedButton12Click();
    void cmbBalancaClick();
    void Timer1Timer();
    void B_SairClick() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

    // Shows the whole state (also after a language switch).
    void renderizar();

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void construir();
    void conectar();
    // Runs a handler at the event boundary: failures are shown, the state is rendered after it,
    // also when it ended by a refusal or an error.
    template <typename F> void agir(F&& handler);
    void naoDisponivel(QWidget* comando);
    void fechar();
    void ajustarFontes();
    QString componenteComFoco() const;
    // Clashing "&" letters: the first control of the form keeps its letter (see the .cpp).
    void aplicarAtalhos();
    void aplicarBloqueio();

    void carregarPortaImpressora();
    void gravarPortaImpressora();

    std::unique_ptr<EstacaoPesagem> m_estacao;
    std::unique_ptr<TF_PesagemQuarteioImpressora> m_impressora;
    // The port was read at show, so it is written back at close (a station that failed to open
    // never read it and must not overwrite it with the default).
    bool m_portaLida = false;
    ModeloPrincipal* m_principal = nullptr;
    QHash<QString, QWidget*> m_componentes;
    bool m_aberta = false;
    bool m_fechando = false;
    bool m_renderizando = false;
    bool m_bloqueioAplicado = false;
    bool m_textosMudaram = true;
    quint64 m_versaoTotal = ~quint64(0);
};

// The open station, when there is one (the list creates it and releases it on closing).
extern TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe;

} // namespace zeran
