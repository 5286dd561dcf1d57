/*
 * Builds the floor's message dialogs by hand from shared helpers: white raised panels, bold navy
 * labels and large buttons that never take the focus. Each dialog runs its FormShow through
 * guarded from showEvent, then grows its height so wrapped text fits. MostraMensagemPadrao,
 * MostraMensagemLinhas and MostraMensagemPainel each build a dialog on the stack, choose which
 * panel and buttons are visible, and run it through execDialog. Answers come back as the exec
 * result (Accepted, Rejected, mrSim, mrNao) or, for the label question, in resultado. The weighing
 * message writes into a caller's Cancelou flag by reference and reports each release or
 * cancellation through a log callback.
 */
#include "host/ui/mensagens.h"

#include "forms/login.h"
#include "host/core/dialogs.h"
#include "host/core/guard.h"
#include "host/ui/mensagens_som.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zeran {

namespace {

// Gives this file's free code a tr() in the translation context zeran.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// The text colour of every label and button made by rotulo and botao. The weighing message's
// Label1 overrides it with dark red.
const QColor kNavy(0, 0, 128);
constexpr int kBotaoFonte = 16;

// Title bar only: the operator answers with the dialog's own buttons.
constexpr Qt::WindowFlags kSemIcones = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Without autoFillBackground the white Window colour would not be painted behind the panel's
// children.
QFrame* painel(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    return frame;
}

// bold defaults to true. The caption labels of TF_Mensagem pass false.
QLabel* rotulo(QWidget* parent, const QString& name, int pointSize, bool bold = true)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    label->setPalette(pal);
    return label;
}

// Big buttons that never take the focus: a key meant for the station (Enter of a reader, Space)
// must not answer a message by landing on a focused button.
QPushButton* botao(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter would press one. Turning that off, with
    // no focus, lets each keyPressEvent decide alone what Enter does.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    QFont f = b->font();
    f.setPointSize(kBotaoFonte);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumSize(150, 56);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, kNavy);
    b->setPalette(pal);
    return b;
}

void setPointSize(QLabel* label, int pointSize)
{
    QFont f = label->font();
    // QFont rejects a point size of zero or less, so a size such as 0 or -3 becomes 1.
    f.setPointSize(qMax(1, pointSize));
    label->setFont(f);
}

// A long text at the station's font sizes wraps onto more lines than the dialog's design height
// holds: grow downwards to fit it, never narrower.
void ajustarAoTexto(QWidget* dialog)
{
    QLayout* layout = dialog->layout();
    if (!layout)
        return;
    // activate makes the layout compute now, so the heights below match the text just set.
    layout->activate();
    // Word-wrapped labels make the layout height-for-width, so the height is asked at the current
    // width. For example, at width 710 a need of 360 exceeds a height of 295, and the dialog
    // becomes 710 by 360.
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                   : layout->totalSizeHint().height();
    if (needed > dialog->height())
        dialog->resize(dialog->width(), needed);
}

bool isEnter(const QKeyEvent* key)
{
    // Return is the main keyboard's key and Enter is the keypad's.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------- TF_MensagemPadrao

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    // CustomizeWindowHint with only the title hint leaves no close or system-menu button on the
    // window.
    setWindowFlags(kSemIcones);
    setMinimumSize(710, 295);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMsg = painel(this, QStringLiteral("pnlMsg"));
    layout->addWidget(pnlMsg);
    auto* v = new QVBoxLayout(pnlMsg);
    v->setContentsMargins(24, 20, 24, 18);
    v->setSpacing(16);
    lblMsg = rotulo(pnlMsg, QStringLiteral("lblMsg"), 20);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignCenter);
    v->addWidget(lblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSim = botao(pnlMsg, QStringLiteral("btnSim"));
    btnOk = botao(pnlMsg, QStringLiteral("btnOk"));
    btnNao = botao(pnlMsg, QStringLiteral("btnNao"));
    buttons->addWidget(btnSim);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnNao);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connectGuarded(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // exec returns 6 for "&Sim" and 7 for "&Não", the values of ResultadoMensagem.
    connectGuarded(btnSim, &QPushButton::clicked, this, [this] { done(mrSim); });
    connectGuarded(btnNao, &QPushButton::clicked, this, [this] { done(mrNao); });
    retranslateUi();
}

void TF_MensagemPadrao::retranslateUi()
{
    setWindowTitle(Texto::tr("Mensagem"));
    btnOk->setText(Texto::tr("Ok"));
    btnSim->setText(Texto::tr("&Sim"));
    btnNao->setText(Texto::tr("&Não"));
}

void TF_MensagemPadrao::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_MensagemPadrao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // guarded handles an exception thrown by FormShow at this event boundary, so the resize below
    // still runs.
    guarded([this] { FormShow(); });
    ajustarAoTexto(this);
}

void TF_MensagemPadrao::FormShow()
{
    if (DisparaSomErro)
        zeran::SomErro();
}

void TF_MensagemPadrao::keyPressEvent(QKeyEvent* event)
{
    // "Ok" is the default button; Esc has no button to answer.
    if (isEnter(event)) {
        // When a caller shows only Sim and Não, Ok is hidden and Enter answers nothing.
        if (btnOk->isVisible())
            btnOk->click();
        return;
    }
    // Swallowing Esc keeps QDialog from rejecting the message.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void MostraMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro)
{
    TF_MensagemPadrao form;
    setPointSize(form.lblMsg, tamanhoFonte);
    // Surrounding blanks and line breaks are dropped, so they do not pad the centred text.
    form.lblMsg->setText(mensagem.trimmed());
    form.DisparaSomErro = somErro;
    form.btnSim->hide();
    form.btnNao->hide();
    form.btnOk->show();
    execDialog(form, form.lblMsg->text());
}

// ---------------------------------------------------------------- TF_Mensagem

TF_Mensagem::TF_Mensagem(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setWindowFlags(kSemIcones);
    setMinimumSize(760, 222);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = painel(this, QStringLiteral("Panel1"));
    auto* v = new QVBoxLayout(Panel1);
    v->setContentsMargins(20, 16, 20, 14);
    v->setSpacing(12);
    m_caption = rotulo(Panel1, QStringLiteral("Panel1Caption"), 20);
    m_caption->setWordWrap(true);
    m_caption->setAlignment(Qt::AlignCenter);
    v->addWidget(m_caption, 1);
    auto* details = new QGridLayout;
    details->setHorizontalSpacing(12);
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4,  &Label5, &Label6,
                         &Label7, &Label8, &Label9, &Label10, &Label11};
    for (int i = 0; i < 11; ++i) {
        // Even indexes below 10 are captions at 16 points, not bold, right-aligned in column 0 of
        // row i / 2. Odd indexes are values at 18 points, bold, in column 1. For example, i = 4
        // puts Label5 at row 2, column 0, and i = 5 puts Label6 beside it. Label11 (i = 10) spans
        // both columns of row 5.
        const bool caption = i % 2 == 0 && i < 10;
        QLabel* l =
            rotulo(Panel1, QStringLiteral("Label%1").arg(i + 1), caption ? 16 : 18, !caption);
        l->hide();
        *labels[i] = l;
        if (i < 10)
            details->addWidget(l, i / 2, caption ? 0 : 1, caption ? Qt::AlignRight : Qt::AlignLeft);
        else
            details->addWidget(l, 5, 0, 1, 2);
    }
    details->setColumnStretch(1, 1);
    v->addLayout(details);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // On screen the order is Sim, Ok, Não.
    SpeedButton2 = botao(Panel1, QStringLiteral("SpeedButton2"));
    SpeedButton1 = botao(Panel1, QStringLiteral("SpeedButton1"));
    SpeedButton3 = botao(Panel1, QStringLiteral("SpeedButton3"));
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch(1);
    v->addLayout(buttons);
    // Both panels are laid out with the same stretch. Callers hide the one they do not use.
    layout->addWidget(Panel1, 1);

    pnlMsgLinhas = painel(this, QStringLiteral("pnlMsgLinhas"));
    auto* lv = new QVBoxLayout(pnlMsgLinhas);
    lv->setContentsMargins(20, 16, 20, 14);
    lv->setSpacing(12);
    lblPnlMsg = rotulo(pnlMsgLinhas, QStringLiteral("lblPnlMsg"), 20);
    lblPnlMsg->setWordWrap(true);
    lblPnlMsg->setAlignment(Qt::AlignCenter);
    lv->addWidget(lblPnlMsg, 1);
    btnOkMsg = botao(pnlMsgLinhas, QStringLiteral("btnOkMsg"));
    lv->addWidget(btnOkMsg, 0, Qt::AlignHCenter);
    layout->addWidget(pnlMsgLinhas, 1);

    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connectGuarded(btnOkMsg, &QPushButton::clicked, this, [this] { btnOkMsgClick(); });
    FormCreate();
    retranslateUi();
}

void TF_Mensagem::retranslateUi()
{
    Label1->setText(Texto::tr("Produto:"));
    Label3->setText(Texto::tr("Número Caixa:"));
    Label5->setText(Texto::tr("Peso Bruto:"));
    Label7->setText(Texto::tr("Tara:"));
    Label9->setText(Texto::tr("Peso Líquido:"));
    SpeedButton2->setText(Texto::tr("&Sim"));
    SpeedButton1->setText(Texto::tr("&Ok <F5>"));
    SpeedButton3->setText(Texto::tr("&Não"));
    btnOkMsg->setText(Texto::tr("&Ok <F5>"));
}

void TF_Mensagem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Mensagem::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QString TF_Mensagem::caption() const
{
    return m_caption->text();
}

void TF_Mensagem::setCaptionFontSize(int pointSize)
{
    setPointSize(m_caption, pointSize);
}

QList<QLabel*> TF_Mensagem::detailLabels() const
{
    return {Label1, Label2, Label3, Label4,  Label5, Label6,
            Label7, Label8, Label9, Label10, Label11};
}

void TF_Mensagem::FormCreate() {}

void TF_Mensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded([this] { FormShow(); });
    ajustarAoTexto(this);
}

void TF_Mensagem::FormShow()
{
    // A non-blank caption means a panel message. This hides the line panel and also every detail
    // label, including any label a caller showed. A blank caption leaves both panels as the caller
    // set them.
    if (!caption().trimmed().isEmpty()) {
        pnlMsgLinhas->hide();
        for (QLabel* l : detailLabels())
            l->hide();
    }
    // Unlike TF_MensagemPadrao, this dialog sounds the error on every show.
    SomErro();
}

bool TF_Mensagem::FormKeyDown(QKeyEvent* event)
{
    // F5 accepts in either mode, because SpeedButton1Click and btnOkMsgClick both end in Accepted.
    if (event->key() == Qt::Key_F5) {
        SpeedButton1Click();
        return true;
    }
    // Esc is held (its menu item has no handler); Enter, which a keyboard reader sends after each
    // code, answers nothing here.
    return event->key() == Qt::Key_Escape || isEnter(event);
}

void TF_Mensagem::keyPressEvent(QKeyEvent* event)
{
    bool used = false;
    // FormKeyDown runs inside guarded. If it throws, used stays false and the key goes to QDialog.
    guarded([&] { used = FormKeyDown(event); });
    if (!used)
        QDialog::keyPressEvent(event);
}

void TF_Mensagem::takeFocusOff()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

void TF_Mensagem::SpeedButton2Click()
{
    takeFocusOff();
    done(QDialog::Accepted);
}

void TF_Mensagem::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Mensagem::SpeedButton3Click()
{
    takeFocusOff();
    done(QDialog::Rejected);
}

void TF_Mensagem::btnOkMsgClick()
{
    done(QDialog::Accepted);
}

void TF_Mensagem::SomErro()
{
    zeran::SomErro();
}

void MostraMensagemLinhas(const QString& mensagem, int tamanhoFonte)
{
    TF_Mensagem form;
    // The blank caption makes FormShow keep pnlMsgLinhas visible.
    form.setCaption(QString());
    form.Panel1->hide();
    form.pnlMsgLinhas->show();
    // The floor's texts break their lines with a lone carriage return, which a label does not
    // show as a break.
    QString linhas = mensagem;
    // "\r\n" is replaced first so that it becomes one break, not two. For example, "A\r\nB\rC"
    // becomes "A\nB\nC".
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    form.lblPnlMsg->setText(linhas);
    setPointSize(form.lblPnlMsg, tamanhoFonte);
    execDialog(form, mensagem);
}

void MostraMensagemPainel(const QString& mensagem, int tamanhoFonte)
{
    TF_Mensagem form;
    form.setCaption(mensagem);
    form.setCaptionFontSize(tamanhoFonte);
    form.SpeedButton2->hide();
    form.SpeedButton3->hide();
    // A blank message would not make FormShow hide the line panel, so it is hidden here in every
    // case.
    form.pnlMsgLinhas->hide();
    execDialog(form, mensagem);
}

// ---------------------------------------------------------------- TF_ImpressaoEtiquetasMensagem

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setWindowFlags(kSemIcones);
    setMinimumSize(896, 130);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = painel(this, QStringLiteral("Panel1"));
    layout->addWidget(Panel1);
    auto* v = new QVBoxLayout(Panel1);
    v->setContentsMargins(20, 14, 20, 12);
    v->setSpacing(12);
    Label1 = rotulo(Panel1, QStringLiteral("Label1"), 20);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SpeedButton2 = botao(Panel1, QStringLiteral("SpeedButton2"));
    SpeedButton3 = botao(Panel1, QStringLiteral("SpeedButton3"));
    // The buttons appear in the order Sim, Não, OK.
    SpeedButton1 = botao(Panel1, QStringLiteral("SpeedButton1"));
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
    retranslateUi();
}

void TF_ImpressaoEtiquetasMensagem::retranslateUi()
{
    SpeedButton2->setText(Texto::tr("&Sim"));
    SpeedButton3->setText(Texto::tr("&Não"));
    SpeedButton1->setText(Texto::tr("&OK"));
}

void TF_ImpressaoEtiquetasMensagem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::FormCreate()
{
    // Sets resultado to 0 when the dialog is built, before any answer. Each of the three buttons
    // then sets it.
    resultado = 0;
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded([this] { FormShow(); });
    ajustarAoTexto(this);
}

void TF_ImpressaoEtiquetasMensagem::FormShow()
{
    SomErro();
}

void TF_ImpressaoEtiquetasMensagem::takeFocusOff()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    takeFocusOff();
    resultado = mrSim;
    m_answered = true;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    takeFocusOff();
    resultado = mrNao;
    m_answered = true;
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click()
{
    resultado = 1;
    m_answered = true;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* event)
{
    // Esc gives mrNao and Rejected, the same as "&Não".
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { SpeedButton3Click(); });
        return;
    }
    // Swallowing Enter means a reader's trailing Enter cannot answer the question.
    if (isEnter(event))
        return; // no default button
    QDialog::keyPressEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::reject()
{
    // Closing the window without an answer is the same "&Não" as Esc.
    guarded([this] { SpeedButton3Click(); });
}

void TF_ImpressaoEtiquetasMensagem::SomErro()
{
    zeran::SomErro();
}

// ---------------------------------------------------------------- TCF_MensagensPesagemDesossa

TCF_MensagensPesagemDesossa::TCF_MensagensPesagemDesossa(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("CF_MensagensPesagemDesossa"));
    // The weighing messages show no tool bar. The dialog's own two buttons are the only answers.
    Panel_ToolBar->hide();
}

bool TCF_MensagensPesagemDesossa::FormKeyPress(QKeyEvent* event)
{
    // Both this handler and keyPressEvent swallow Esc, so neither the template's key handling nor
    // QDialog closes the message.
    if (event->key() == Qt::Key_Escape)
        return true; // unbound: the message stays until it is released or cancelled
    return TF_Single_Form5::FormKeyPress(event);
}

void TCF_MensagensPesagemDesossa::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    TF_Single_Form5::keyPressEvent(event);
}

// ---------------------------------------------------------------- TF_MensagensPesagemDesossa

TF_MensagensPesagemDesossa::TF_MensagensPesagemDesossa(bool& cancelou, GravaLogFn gravaLog,
                                                       QWidget* parent)
    : TCF_MensagensPesagemDesossa(parent)
    , m_cancelou(cancelou)
    , m_gravaLog(std::move(gravaLog))
{
    setObjectName(QStringLiteral("F_MensagensPesagemDesossa"));
    setMinimumSize(760, 300);
    QWidget* client = clientArea();
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(24, 20, 24, 18);
    v->setSpacing(18);
    Label1 = rotulo(client, QStringLiteral("Label1"), 16);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QPalette pal = Label1->palette();
    // Dark red replaces the navy colour set by rotulo, to mark a weight out of limits.
    pal.setColor(QPalette::WindowText, QColor(160, 0, 0));
    Label1->setPalette(pal);
    v->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_Continuar = botao(client, QStringLiteral("B_Continuar"));
    B_Cancelar = botao(client, QStringLiteral("B_Cancelar"));
    // Made larger than botao's 150 by 56 minimum.
    B_Continuar->setMinimumSize(200, 64);
    B_Cancelar->setMinimumSize(200, 64);
    buttons->addWidget(B_Continuar);
    buttons->addSpacing(24);
    buttons->addWidget(B_Cancelar);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connectGuarded(B_Continuar, &QPushButton::clicked, this, [this] { B_ContinuarClick(); });
    connectGuarded(B_Cancelar, &QPushButton::clicked, this, [this] { B_CancelarClick(); });
    // The qualified call runs this class's version, which first runs the template's retranslateUi.
    TF_MensagensPesagemDesossa::retranslateUi();
}

void TF_MensagensPesagemDesossa::retranslateUi()
{
    TCF_MensagensPesagemDesossa::retranslateUi();
    setWindowTitle(Texto::tr("Mensagem"));
    B_Continuar->setText(Texto::tr("&Continuar"));
    B_Continuar->setToolTip(Texto::tr("Liberação para Aceitar o Peso"));
    B_Cancelar->setText(Texto::tr("Cancela&r"));
    B_Cancelar->setToolTip(Texto::tr("Fecha a Janela"));
}

void TF_MensagensPesagemDesossa::showEvent(QShowEvent* event)
{
    TCF_MensagensPesagemDesossa::showEvent(event);
    guarded([this] { FormShow(); });
    ajustarAoTexto(this);
}

void TF_MensagensPesagemDesossa::FormShow()
{
    // The station sounds its own error before it opens this message.
    m_cancelou = false;
}

void TF_MensagensPesagemDesossa::FormClose()
{
    m_cancelou = true;
}

void TF_MensagensPesagemDesossa::closeEvent(QCloseEvent* event)
{
    // Closing through the window sets Cancelou to true.
    FormClose();
    TCF_MensagensPesagemDesossa::closeEvent(event);
}

void TF_MensagensPesagemDesossa::done(int result)
{
    // Ending through done() sets Cancelou to true too, covering exits that send no close event.
    FormClose();
    TCF_MensagensPesagemDesossa::done(result);
}

void TF_MensagensPesagemDesossa::B_CancelarClick()
{
    // Set before close(), then the log row is written with an empty login after the dialog has
    // closed.
    m_cancelou = true;
    close();
    if (m_gravaLog)
        m_gravaLog(QString());
}

void TF_MensagensPesagemDesossa::B_ContinuarClick()
{
    // Whatever happens below, the station sees Cancelou false at the end: after a release the
    // dialog is closed (which set it) and the weight is accepted; after a refused login the
    // dialog stays open for another try or "Cancela&r".
    struct Finally
    {
        bool& flag;
        // Runs on every exit, including an exception from the login. After a release, close() has
        // just set Cancelou to true through FormClose, and this resets it to false. After a
        // refused login, it stays false with the dialog open.
        ~Finally() { flag = false; }
    } finally{m_cancelou};
    TF_LoginLiberacaoPesagemDesossa login(this);
    execDialog(login);
    if (login.Conected) {
        // The log gets the releasing login before close() so the row records who released the
        // weight.
        if (m_gravaLog)
            m_gravaLog(login.LiberadoPor);
        close();
    }
}

} // namespace zeran
