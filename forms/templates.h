#pragma once
// The window templates every window of the library derives from. They fix the look (a white tool
// bar with bold navy buttons, glyph above caption) and the keyboard: Enter moves to the next
// control (in a data grid to the next column, wrapping; a memo keeps its line break) and Esc
// closes. Descendants add controls to clientArea() and override the handlers, calling the
// template's first.
//
// Tool-bar buttons never take the focus (a button that did would run the edit's exit logic before
// its own click, in the wrong order); the templates take the focus off the active control where a
// pending edit must finish first.

#include "forms/glyphs.h"

#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QFrame;
class QPagedPaintDevice;
class QHBoxLayout;
class QKeyEvent;
class QToolButton;
class QVBoxLayout;

namespace zeran {

class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QWidget* ToolBar1 = nullptr;

    // Where descendants lay out their controls (below the tool bar).
    QWidget* clientArea() const { return m_client; }

    QToolButton* addToolButton(const QString& objectName, Glyph glyph);
    void addToolSeparator();
    void setToolButtonText(QToolButton* button, const QString& text, const QString& hint);

    // Moves the focus off the active control, so that its exit handling runs now.
    void takeFocusOff();

protected:
    // Key preview: every key pressed in this window passes here first; return true to consume.
    virtual bool FormKeyPress(QKeyEvent* event);
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // Enter as Tab. memoKeepsEnter: plain-text memos keep Enter as a line break.
    bool moveOnEnter(bool memoKeepsEnter);

    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_client = nullptr;
    QHBoxLayout* m_toolLayout = nullptr;
    bool m_keyPreview = false;
    // The key press the form's handler last saw and how far up the parents it has travelled
    // since (a key a control ignores is offered to each parent in turn).
    const QEvent* m_previewed = nullptr;
    QPointer<QWidget> m_previewedAt;
};

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;

    virtual void B_SairClick();
    void Sair1Click();

protected:
    bool FormKeyPress(QKeyEvent* event) override;
    void retranslateUi() override;
};

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

    std::unique_ptr<QPrinter> PrintDialog1; // the printer the print dialog configures

    virtual void B_LocalizaClick();
    virtual void b_detalheClick() {}
    virtual void b_imprimeClick() {}
    // Sorting by a grid title: sql gets the title's ORDER BY (CliqueTituloSql) and reopen runs
    // it under the wait cursor, which comes back also when reopen fails (sql is then unchanged).
    void CliqueTitulo(QString& sql, const QString& fieldName,
                      const std::function<void(const QString&)>& reopen);

protected:
    void retranslateUi() override;
};

// The ORDER BY rewrite of a title click: the lines from the last "/* Clausula ORDER BY */" on
// (a marker on the first line does not count) are replaced; without one, "/* Clausula WHERE */"
// is appended first. Two clicks therefore never stack two ORDER BY clauses.
QString CliqueTituloSql(const QString& sql, const QString& fieldName);

class TFilter5 : public QDialog
{
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar = nullptr;
    QToolButton* SpeedButton2 = nullptr; // &OK
    QToolButton* SpeedButton1 = nullptr; // &Cancela
    QWidget* clientArea() const { return m_client; }

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_client = nullptr;
};

class TF_Print_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;
    std::unique_ptr<QPrinter> PrintDialog1; // the printer the print dialog configures

    // The descendant's handlers; the template runs them behind its click guard.
    std::function<void()> EventoVisualizaFilho;
    std::function<void()> EventoImprimeFilho;
    bool BotaoClicado = false;

    void B_ConfiguraClick();
    void B_SairClick();
    void ToolButton6Click(); // the window's other close button

    // Writes the model as a spreadsheet: sheet "Relatório", a header row of the column titles,
    // numbers as numbers, dates as dates, everything else as its display text; then offers to
    // open it.
    void exportar_excel2(const QAbstractItemModel& model, const QString& caminho);
    // Renders with the given painter function onto a PDF file, asking before overwriting.
    void exportar_pdf(const std::function<void(QPagedPaintDevice&)>& render,
                      const QString& caminho);

    // Spreadsheet writing without prompts (used by exportar_excel2). Error on failure.
    static void writeSpreadsheet(const QAbstractItemModel& model, const QString& caminho);

protected:
    bool FormKeyPress(QKeyEvent* event) override;
    void retranslateUi() override;

private:
    void runGuarded(const std::function<void()>& handler);
};

// Shows dates and date-times of a grid in the library's formats (not the host's locale).
class FormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// Opens a file with the desktop's handler for its type (no shell involved). False on failure.
bool openWithDesktop(const QString& path);

} // namespace zeran
