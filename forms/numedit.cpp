/*
 * Keeps a plain fixed-decimal number in a QLineEdit while it has the focus and paints a formatted
 * one while it does not. Typed keys go through keyPressEvent, which lets in only digits, one
 * separator, a sign and at most Decimals decimals. Text arriving any other way is cleaned by
 * sanear after each textChanged. Value parses the text with TextoParaValor, and SetValue,
 * SetDecimals and focusInEvent rewrite it through textoFixo.
 */
#include "forms/numedit.h"

#include "host/core/formatsettings.h"
#include "host/core/guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace zeran {

namespace {

QChar separador()
{
    return formatSettings().decimalSeparator;
}

// Builds the formatFloat mask: 2 decimals with milhar give "#,##0.00", and 0 decimals without it
// give just "0".
QString mascara(int decimals, bool milhar)
{
    QString m = milhar ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        m += u'.' + QString(decimals, u'0');
    return m;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetValue(0);
    // Paste, drag and drop and the selection buffer bypass the key filter: clean what they bring.
    connectGuarded(this, &QLineEdit::textChanged, this, [this] { sanear(); });
}

void TNumEdit::SetAlignment(Qt::Alignment a)
{
    setAlignment(a | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int n)
{
    // Reads the value before the count changes, so the same number is rewritten with the new
    // count; 20 becomes 15 and -1 becomes 0.
    const double v = Value();
    m_decimals = std::clamp(n, 0, 15);
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

QString TNumEdit::textoFixo(double x) const
{
    // The edited text has no thousands separators, so the key rules and TextoParaValor see only
    // digits, one separator and a sign.
    return formatFloat(mascara(m_decimals, false), x);
}

void TNumEdit::SetValue(double x)
{
    setText(textoFixo(x));
    if (hasFocus())
        selectAll();
    update();
}

double TNumEdit::TextoParaValor(const QString& text)
{
    QString numero = QStringLiteral("0");
    bool temSeparador = false;
    // With ',' as separator, "-1.234,56" gathers "01234,56", which is 1234.56, negated by the
    // leading "-"; a second separator is dropped, so "1,2,3" reads 1.23.
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            numero += c;
        } else if (c == separador() && !temSeparador) {
            numero += c;
            temSeparador = true;
        }
    }
    double v = strToFloatDef(numero, 0);
    // The sign counts only from the first character, and a zero stays 0 rather than -0.
    if (v != 0 && text.startsWith(u'-'))
        v = -v;
    return v;
}

double TNumEdit::Value() const
{
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return TextoParaValor(text());
}

QString TNumEdit::displayText() const
{
    return formatFloat(mascara(m_decimals, m_showSeparator), Value());
}

void TNumEdit::recusar()
{
    QApplication::beep();
    emit refused();
}

bool TNumEdit::tudoSelecionado() const
{
    return hasSelectedText() && selectedText().size() == text().size();
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    // Moving, confirming and leaving keys and the clipboard keys are the edit's own.
    if (event->text().isEmpty() || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // These keys carry a control character as text, so they must be passed on here, before the
    // character checks below.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    // Backspace also reaches here with a control character as text, which is why it is let through
    // by its flag and not by k.
    QChar k = event->text().at(0);
    const bool backspace = event->key() == Qt::Key_Backspace;

    // Which keys may be typed at all.
    if (k == u',' || k == u'.')
        k = separador();
    const bool digito = k >= u'0' && k <= u'9';
    if (!(backspace || digito || k == u'-' || k == separador())) {
        recusar();
        return;
    }
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && k != u'-') {
        recusar(); // nothing goes in front of the minus sign
        return;
    }
    if (k == separador() && m_decimals == 0) {
        recusar();
        return;
    }

    // "-" toggles the sign and leaves the digits (and the caret among them) where they are.
    if (k == u'-') {
        // With the whole text selected, "-" replaces it and starts a new negative number.
        if (tudoSelecionado()) {
            insert(QStringLiteral("-"));
            return;
        }
        const int pos = cursorPosition();
        const double v = Value();
        // For "12,50" with the caret at 2 this gives "-12,50" with the caret at 3; a zero value
        // has no sign to toggle, so nothing changes.
        if (v > 0) {
            setText(u'-' + text());
            setCursorPosition(pos + 1);
        } else if (v < 0) {
            setText(text().mid(1));
            setCursorPosition(std::max(0, pos - 1));
        }
        return;
    }

    // The separator goes to the one already there, or leaves exactly Decimals digits after it.
    const qsizetype posSeparador = text().indexOf(separador());
    if (k == separador()) {
        if (posSeparador >= 0 && !tudoSelecionado()) {
            deselect();
            setCursorPosition(int(posSeparador) + 1);
            return;
        }
        // Digits after the caret beyond Decimals are cut: with 2 decimals, "12345" with the caret
        // at 2 becomes "1234" and then "12,34".
        if (!tudoSelecionado() && text().size() - cursorPosition() > m_decimals) {
            const int pos = cursorPosition();
            setText(text().left(pos + m_decimals));
            setCursorPosition(pos);
        }
        insert(QString(separador()));
        return;
    }

    // Decimals complete: a digit typed among them replaces the last one; at the end it is refused.
    if (digito && posSeparador >= 0 && cursorPosition() > posSeparador && !hasSelectedText() &&
        text().size() - posSeparador - 1 >= m_decimals) {
        // With 2 decimals, "1,23" with the caret just after the separator drops its last digit to
        // "1,2", and a typed 9 then gives "1,93".
        if (cursorPosition() < text().size()) {
            const int pos = cursorPosition();
            setText(text().left(text().size() - 1));
            setCursorPosition(pos);
        } else {
            recusar();
            return;
        }
    }
    if (backspace)
        QLineEdit::keyPressEvent(event);
    else
        insert(QString(k));
}

void TNumEdit::sanear()
{
    // The setText below raises textChanged again; the flag keeps that call from cleaning a second
    // time.
    if (m_saneando)
        return;
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName())
        return;
    QString limpo;
    bool temSeparador = false;
    int decimais = 0;
    // With ',' as separator and 2 decimals, a pasted "R$ -1.234,567" becomes "-1234,56": letters
    // and '.' go, the third decimal goes, and "-" stays only as the first character kept.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'-' && limpo.isEmpty()) {
            limpo += c;
        } else if (c >= u'0' && c <= u'9') {
            if (temSeparador && decimais >= m_decimals)
                continue;
            if (temSeparador)
                ++decimais;
            limpo += c;
        } else if (c == separador() && !temSeparador && m_decimals > 0) {
            limpo += c;
            temSeparador = true;
        }
    }
    if (limpo == t)
        return;
    m_saneando = true;
    const int pos = std::min(cursorPosition(), int(limpo.size()));
    setText(limpo);
    setCursorPosition(pos);
    m_saneando = false;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // Rewrites the text in its plain fixed form, so a lone "-" becomes the formatted zero before
    // editing starts.
    setText(textoFixo(Value()));
    QLineEdit::focusInEvent(event);
    m_focoPorClique = event->reason() == Qt::MouseFocusReason;
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // Only the press that brought the focus selects the whole text; the flag is cleared here, so
    // later clicks place the caret as usual.
    const bool selecionar = m_focoPorClique;
    m_focoPorClique = false;
    QLineEdit::mousePressEvent(event);
    if (selecionar)
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const double v = Value();
    // MinValue and MaxValue both 0 mean no range, and any value may leave.
    const bool semFaixa = MinValue == 0 && MaxValue == 0;
    if (semFaixa || (MinValue <= v && v <= MaxValue)) {
        update();
        return;
    }
    // A connected receiver replaces the beep: with a range of 1 to 10, leaving at 12 emits
    // OnOutOfRange and nothing beeps.
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange();
    else
        recusar();
    selectAll();
    // A popup or another window taking the focus is not the operator leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    // The text sits in the style's content rectangle, less the text margins and 2 pixels on each
    // side, and is clipped to it.
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins())
                           .adjusted(2, 0, -2, 0);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(area);
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    painter.drawText(area, int(h | Qt::AlignVCenter), displayText());
}

} // namespace zeran
