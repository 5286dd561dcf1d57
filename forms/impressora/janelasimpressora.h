#pragma once
// The printer windows: the upload's port (TF_PortaImpressao), the station's label printer
// (TF_PesagemQuarteioImpressora), the return form's port store (TF_QuarteioImpressora, never
// shown) and the graphic upload (TF_ImpressaoEtiquetaInternaGRF and its sending window). They
// show the plain objects of portasimpressora.h and pacotesgrf.h and forward their buttons there.

#include "devices/canalimpressora.h"
#include "forms/impressora/pacotesgrf.h"
#include "forms/templates.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zeran {

// A template window whose FormShow runs once per showing, guarded.
class TF_JanelaImpressora : public TF_Single_Form5
{
    Q_OBJECT
public:
    using TF_Single_Form5::TF_Single_Form5;
    virtual void FormShow() {}

protected:
    void showEvent(QShowEvent* event) override;
};

class TF_PortaImpressao : public TF_JanelaImpressora
{
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QToolButton* B_OK = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    // The bare [PORTA] line of PORT.INI, or an empty combo.
    void FormShow() override;
    void B_OKClick();

protected:
    void retranslateUi() override;
};

class TF_PesagemQuarteioImpressora : public TF_JanelaImpressora
{
    Q_OBJECT
public:
    // The first item, then PORT.INI's [F_PesagemQuarteioImpressora] PORT.
    explicit TF_PesagemQuarteioImpressora(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    // The label port of every job: the combo's text, trimmed.
    QString porta() const;
    void primeiroItem();
    void definirPorta(const QString& porta);
    // Writes the combo's text back to PORT.INI.
    void FormClose();
    void done(int result) override;

protected:
    void retranslateUi() override;
};

// The return form's store of its label port; it holds the combo, the return form loads and saves
// it under its own name in PORTIMPRESSORA.INI.
class TF_QuarteioImpressora : public TF_JanelaImpressora
{
    Q_OBJECT
public:
    explicit TF_QuarteioImpressora(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* cmbPortaImpressora = nullptr;

    void carregar(const QString& secao);
    void salvar(const QString& secao) const;
    QString porta() const;

protected:
    void retranslateUi() override;
};

class TF_ImpressaoEtiquetaInternaGRF : public TF_JanelaImpressora
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(
        impressao::CanalImpressora& canal = impressao::CanalImpressora::instancia(),
        QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // Pacotes
    QWidget* TabSheet2 = nullptr; // Layouts Utilizados
    QTableWidget* DBGrid1 = nullptr;
    QTableWidget* DBGrid2 = nullptr;
    QPushButton* btnSelecionarTodos = nullptr;
    QPushButton* btnDesmarcarTodos = nullptr;
    QPushButton* btnInverterSelecao = nullptr;
    QToolButton* B_Arquivos = nullptr;
    QToolButton* B_Porta = nullptr;

    SelecaoPacotesGrf& selecao() { return m_selecao; }

    void FormShow() override;
    void B_ArquivosClick();
    void B_PortaClick();
    void B_SairClick() override;

protected:
    void retranslateUi() override;

private:
    void mostrar();

    SelecaoPacotesGrf m_selecao;
    impressao::CanalImpressora& m_canal;
    bool m_mostrando = false;
};

class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_JanelaImpressora
{
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(
        LoteGrf lote, impressao::CanalImpressora& canal = impressao::CanalImpressora::instancia(),
        QWidget* parent = nullptr);

    QToolButton* B_Enviar = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    EnvioGrf& envio() { return *m_envio; }

    void B_EnviarClick();
    // Refused while a batch runs: its files' results are still coming.
    void B_SairClick() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void retranslateUi() override;

private:
    void mostrar();

    EnvioGrf* m_envio = nullptr;
    bool m_mostrando = false;
};

} // namespace zeran
