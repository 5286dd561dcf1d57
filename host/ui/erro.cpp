/*
 * Shows failures to the operator in a frameless modal dialog. installErrorDialog creates the
 * shared F_Erro and installs an error handler that passes each failure to Translate. Translate
 * separates the SQLSTATE and the raw text, sends accounting failures (text containing CTB_ONLINE)
 * to accountingPath, and otherwise asks pkg_erro for a readable message and shows it through
 * mostrar. The raw text is kept for the "copy technical information" action. m_emUso marks the
 * shared dialog as open, so that a second failure gets a dialog of its own.
 */
#include "host/ui/erro.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/ui/inconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zeran {

// Null before installErrorDialog and after releaseErrorDialog. The handler checks it before use.
TF_Erro* F_Erro = nullptr;

namespace {

Q_LOGGING_CATEGORY(lcErro, "zeran.error")

struct Texto
{
    // Gives Texto::tr the "zeran" context, the same context library.cpp passes to
    // QCoreApplication::translate.
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

// The session, or an invalid one before DBSync.
QSqlDatabase session()
{
    return DataModule_Library ? DataModule_Library->Database1 : QSqlDatabase();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    // Without the title bar and frame, paintEvent draws the whole border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    Image1 = new QLabel(this); // the background is painted; the label keeps the name
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignTop);
    layout->addWidget(Image2);
    auto* right = new QVBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // A right-click opens PopupMenu1 instead of the editor's standard menu.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    pal.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(pal);
    QFont f = Memo1->font();
    f.setPointSize(12);
    f.setBold(true);
    Memo1->setFont(f);
    right->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setMinimumSize(90, 32);
    QFont bf = SpeedButton1->font();
    bf.setBold(true);
    bf.setPointSize(11);
    SpeedButton1->setFont(bf);
    buttons->addWidget(SpeedButton1);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Both the main Return key and the keypad Enter key close the dialog while its window is
    // active.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // Enter closes even while the menu is not open
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    // The button and the menu's Fechar1 both end in SpeedButton1Click.
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connectGuarded(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                   [this] { Copiarinformaestcnicas1Click(); });
    // Called last because it sets the texts of widgets created above, and called again on every
    // language change.
    retranslateUi();
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(Texto::tr("Mensagem"));
    SpeedButton1->setText(Texto::tr("&OK"));
    Copiarinformaestcnicas1->setText(Texto::tr("Copiar informações técnicas"));
    Fechar1->setText(Texto::tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Paints a white background, a 2-pixel navy border and a 6-pixel navy band along the top, in place
// of the hidden Image1.
void TF_Erro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    p.fillRect(QRect(2, 2, width() - 4, 6), QColor(0, 0, 128));
}

QString TF_Erro::textoConexaoPerdida()
{
    return Texto::tr("A conexão com o banco de dados foi perdida! A operação não foi realizada; "
                     "tente novamente.");
}

QString TF_Erro::translatedText(const QString& raw, const QString& sqlState)
{
    // Checked first, because the translation needs the very connection that was lost.
    if (isConnectionLoss(sqlState, raw))
        return textoConexaoPerdida();
    const QSqlDatabase db = session();
    // Before DBSync, or with the session closed, there is nobody to ask, so the raw text is shown.
    if (!db.isValid() || !db.isOpen())
        return raw;
    // An aborted transaction refuses every statement, the translation included; it belongs to
    // whoever opened it, so the raw text is shown rather than nothing.
    if (transactionAborted(db))
        return raw;
    QString translated;
    bool ok = false;
    try {
        // A database error here only makes ok false; exceptions that tolerateDatabaseError lets
        // through reach the catch below.
        ok = tolerateDatabaseError(db, [&] {
            Query q(db, QStringLiteral("SELECT pkg_erro.mensagem_erro(:1) AS mensagem"));
            q.bind(QStringLiteral("1"), raw, Query::KeepEmpty);
            translated = q.scalar().toString();
        });
    } catch (const std::exception&) {
        return textoConexaoPerdida(); // the connection went while the failure was being shown
    }
    // An empty translation also falls back to the raw text, so the memo is never blank.
    if (!ok || translated.isEmpty())
        return raw;
    return translated;
}

void TF_Erro::Translate(std::exception_ptr error)
{
    // sqlState stays empty unless the failure is a DatabaseError. catch (...) keeps the rethrow
    // used for inspection from escaping.
    QString sqlState;
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& e) {
        sqlState = e.sqlState();
    } catch (...) {
    }
    const QString raw = exceptionText(error);
    if (raw.contains(QLatin1String("CTB_ONLINE"))) {
        accountingPath(raw);
        return;
    }
    mostrar(raw, translatedText(raw, sqlState));
}

// With no SQLSTATE available, translatedText can only recognise a lost connection by its text.
void TF_Erro::Translate(const QString& exceptionText)
{
    if (exceptionText.contains(QLatin1String("CTB_ONLINE"))) {
        accountingPath(exceptionText);
        return;
    }
    mostrar(exceptionText, translatedText(exceptionText));
}

void TF_Erro::mostrar(const QString& technical, const QString& shown)
{
    // Set before the dialog runs, so that copying during exec includes this failure's technical
    // text.
    sMensagemTecnica = technical;
    Memo1->setPlainText(shown);
    m_emUso = true;
    // Resets m_emUso even if execDialog throws, so the handler does not send every later failure
    // to a nested dialog.
    const auto done = qScopeGuard([this] { m_emUso = false; });
    execDialog(*this, Memo1->toPlainText());
}

void TF_Erro::accountingPath(const QString& raw)
{
    const QSqlDatabase db = session();
    // The failure rolled back the session setting that held the inconsistencies; it carries
    // them in its detail, to be handed back before they are recorded.
    static const QRegularExpression carried(QStringLiteral("CTB_INCONSISTENCIAS:(\\[[^\\n]*\\])"));
    // Captures the bracketed list after the marker, up to the end of that line;
    // "CTB_INCONSISTENCIAS:[1,2]" gives "[1,2]".
    const QRegularExpressionMatch lista = carried.match(raw);
    bool shown = false;
    try {
        // The carried list is restored before grava_inconsistencia runs, so the recorded set
        // includes it.
        if (lista.hasMatch())
            Query(db, QStringLiteral("SELECT pkg_inconsistencia_contabil.restaura(:lista)"))
                .bind(QStringLiteral("lista"), lista.captured(1))
                .exec();
        Query(db, QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia()"))
            .exec();
        TF_ProcessarContabilizacaoInconsistencia form;
        // The form is shown only when it found at least one inconsistency; otherwise the failure
        // text is shown below.
        if (form.abrirInconsistencias() > 0) {
            execDialog(form);
            shown = true;
        }
    } catch (const std::exception& e) {
        // Logged, not rethrown, so the clearing below still runs.
        qCWarning(lcErro) << "accounting inconsistencies could not be listed:" << e.what();
    }
    // Always: the user has seen them, or could not; either way the list starts empty again.
    try {
        // Resetting the session list and deleting the table rows commit together or not at all.
        Transaction tr(db);
        Query(db, QStringLiteral("SELECT pkg_inconsistencia_contabil.zera_inconsistencia()"))
            .exec();
        Query(db, QStringLiteral("DELETE FROM zeran_fis.inconsistencia_contabilizacao")).exec();
        tr.commit();
    } catch (const std::exception& e) {
        qCWarning(lcErro) << "accounting inconsistencies could not be cleared:" << e.what();
    }
    // No list to show (none found, or it could not be read): the failure itself is shown, never
    // nothing, and never an empty list.
    if (!shown) {
        // Only the first line is translated, leaving out detail such as the carried list; the full
        // raw text stays as the technical text.
        const QString mensagem = raw.section(u'\n', 0, 0).trimmed();
        mostrar(raw, translatedText(mensagem));
    }
}

void TF_Erro::SpeedButton1Click()
{
    accept();
}

QString TF_Erro::technicalText() const
{
    // Gives the shown message and the technical message, each under its own header, with a blank
    // line between them.
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                       QString(), QStringLiteral("****** Mensagem Técnica ******"),
                       sMensagemTecnica}
        .join(u'\n');
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(technicalText());
}

void installErrorDialog()
{
    // Created only once; calling this again reuses the existing dialog and only installs the
    // handler again.
    if (!F_Erro)
        F_Erro = new TF_Erro;
    setErrorHandler([](std::exception_ptr error) {
        if (!F_Erro)
            return;
        // A second failure while the dialog is open (a timer, a device event) gets a dialog of
        // its own: the first message stays as it was and nothing is lost.
        if (F_Erro->emUso()) {
            // The nested dialog is a local object, destroyed when it closes, while F_Erro keeps
            // its own message.
            TF_Erro nested;
            nested.Translate(error);
            return;
        }
        F_Erro->Translate(error);
    });
}

void releaseErrorDialog()
{
    // The handler is removed before the dialog is deleted, so no failure can reach a deleted
    // F_Erro.
    setErrorHandler({});
    delete F_Erro;
    F_Erro = nullptr;
}

} // namespace zeran
