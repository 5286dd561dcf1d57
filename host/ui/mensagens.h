#pragma once
// The operator's message dialogs. On the floor the operator stands away from the screen, so the
// weighing flows do not use the small standard message boxes: these dialogs have large texts,
// big buttons and the error sound (host/ui/mensagens_som.h). Every one of them is shown through
// the dialog seam.
//
// Keys are part of each dialog's contract: a barcode reader that works as a keyboard ends every
// code with Enter, so only TF_MensagemPadrao answers Enter; in TF_Mensagem F5 confirms and Esc
// does nothing; in TF_ImpressaoEtiquetasMensagem Esc answers "&Não"; in TF_MensagensPesagemDesossa
// Esc does nothing, so a weight out of limits is either released or cancelled.

#include "forms/templates.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace zeran {

// Results of the buttons that answer Sim / Não (besides QDialog::Accepted and Rejected).
enum ResultadoMensagem
{
    mrSim = 6,
    mrNao = 7
};

// ---------------------------------------------------------------- TF_MensagemPadrao

class TF_MensagemPadrao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* btnOk = nullptr;  // "Ok", the default: Accepted
    QPushButton* btnSim = nullptr; // "&Sim": mrSim
    QPushButton* btnNao = nullptr; // "&Não": mrNao
    bool DisparaSomErro = false;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

// Shows text (trimmed) at the given font size with only "Ok", playing the error sound when asked.
void MostraMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro);

// ---------------------------------------------------------------- TF_Mensagem

// A message with product details (Panel1: its caption, the detail labels and Sim / Ok / Não) or a
// line message (pnlMsgLinhas: lblPnlMsg and its own Ok). Callers that build one set the caption,
// the labels and the buttons they want, then read the result (Sim and Ok: Accepted; Não:
// Rejected).
//
// Detail labels, in pairs of caption and value: Label1 "Produto:" / Label2, Label3 "Número
// Caixa:" / Label4, Label5 "Peso Bruto:" / Label6, Label7 "Tara:" / Label8, Label9 "Peso
// Líquido:" / Label10; Label11 is a free line below them. All hidden until a caller shows them.
class TF_Mensagem : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Mensagem(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* SpeedButton2 = nullptr; // "&Sim"
    QPushButton* SpeedButton1 = nullptr; // "&Ok <F5>"
    QPushButton* SpeedButton3 = nullptr; // "&Não"
    QFrame* pnlMsgLinhas = nullptr;
    QLabel* lblPnlMsg = nullptr;
    QPushButton* btnOkMsg = nullptr; // "&Ok <F5>"

    // Panel1's caption: the message of a panel message (blank for a line message).
    void setCaption(const QString& caption);
    QString caption() const;
    // The caption's font size (20 unless a caller says otherwise).
    void setCaptionFontSize(int pointSize);
    QLabel* captionLabel() const { return m_caption; }
    QList<QLabel*> detailLabels() const;

    void FormCreate();
    void FormShow();
    bool FormKeyDown(QKeyEvent* event);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void btnOkMsgClick();
    void SomErro();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void takeFocusOff();

    QLabel* m_caption = nullptr;
};

// Shows text as a line message at the given font size (the station uses 20 to 30).
void MostraMensagemLinhas(const QString& mensagem, int tamanhoFonte);
// Shows text as a panel message: the caption of Panel1 with only "&Ok <F5>".
void MostraMensagemPainel(const QString& mensagem, int tamanhoFonte = 20);

// ---------------------------------------------------------------- TF_ImpressaoEtiquetasMensagem

// A question whose answer the owner reads from resultado: mrSim after "&Sim", mrNao after "&Não"
// (and Esc), 1 after "&OK".
class TF_ImpressaoEtiquetasMensagem : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* SpeedButton2 = nullptr; // "&Sim"
    QPushButton* SpeedButton3 = nullptr; // "&Não"
    QPushButton* SpeedButton1 = nullptr; // "&OK"
    qint32 resultado = 0;

    void FormCreate();
    void FormShow();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();
    void SomErro();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override; // Esc and the window's close answer "&Não"
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void takeFocusOff();
    bool m_answered = false;
};

// ---------------------------------------------------------------- TF_MensagensPesagemDesossa

// The template of the weighing messages: a single-window form without its tool bar, Esc unbound.
class TCF_MensagensPesagemDesossa : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TCF_MensagensPesagemDesossa(QWidget* parent = nullptr);

protected:
    bool FormKeyPress(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A message that blocks the weighing until a supervisor releases it ("&Continuar", through the
// release login) or the operator cancels it ("Cancela&r"). It works on the weighing station it
// belongs to: the station's Cancelou flag, and the station's GravaLog, which gets the releasing
// person's login (empty when the operator cancelled) for the log row's text.
//
// Cancelou is false while the dialog is open, true after any way of closing it, and false after a
// release: the station accepts the weight exactly when Cancelou is false afterwards.
class TF_MensagensPesagemDesossa : public TCF_MensagensPesagemDesossa
{
    Q_OBJECT
public:
    using GravaLogFn = std::function<void(const QString& liberadoPor)>;
    TF_MensagensPesagemDesossa(bool& cancelou, GravaLogFn gravaLog, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* B_Continuar = nullptr; // "&Continuar"
    QPushButton* B_Cancelar = nullptr;  // "Cancela&r"

    void FormShow();
    void FormClose();
    void B_ContinuarClick();
    void B_CancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void retranslateUi() override;

private:
    bool& m_cancelou;
    GravaLogFn m_gravaLog;
};

} // namespace zeran
