#pragma once
// The error dialog every unhandled failure ends in. The database turns the raw text into the
// operator's words (pkg_erro.mensagem_erro); the raw text stays available as technical
// information to copy. Failures that carry "CTB_ONLINE" come from the on-line accounting: their
// inconsistencies are listed instead, and cleared afterwards in every case.

#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace zeran {

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QString sMensagemTecnica;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // The exception handler installed by DBSync.
    void Translate(std::exception_ptr error);
    void Translate(const QString& exceptionText);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    QString technicalText() const;
    // True while the dialog is showing a failure.
    bool emUso() const { return m_emUso; }

    // The text to show for a raw error: the database's translation, or the raw text itself when
    // the translation cannot run (no session, an aborted transaction) or fails. A lost
    // connection has a text of ours: the server that would translate it is out of reach.
    static QString translatedText(const QString& raw, const QString& sqlState = QString());
    static QString textoConexaoPerdida();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_emUso = false;
    void retranslateUi();
    void accountingPath(const QString& raw);
    void mostrar(const QString& technical, const QString& shown);
};

// The library-wide instance; null until installErrorDialog.
extern TF_Erro* F_Erro;

// Creates the dialog when needed and makes it the handler of the event-boundary guard.
void installErrorDialog();
void releaseErrorDialog();

} // namespace zeran
