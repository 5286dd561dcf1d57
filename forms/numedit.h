#pragma once
// A single-line edit for numbers with a fixed number of decimals (tares, weights, counts).
//
// Focused, it shows the plain number and only lets a valid number be typed: "," and "." both
// type the decimal separator, "-" toggles the sign wherever the caret is, the separator jumps to
// the existing one, and the decimals never exceed Decimals. Pasted or dropped text is cleaned the
// same way. Unfocused, it paints the value itself, with thousands separators when ShowSeparator is
// set. With a range (MinValue/MaxValue not both 0) the focus cannot leave while the value is out
// of it. Separators are the library's format settings.

#include <QLineEdit>

namespace zeran {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int n);
    bool ShowSeparator() const { return m_showSeparator; }
    void SetShowSeparator(bool show);
    double Value() const;
    void SetValue(double x);
    double MinValue = 0;
    double MaxValue = 0;

    // The text painted while unfocused.
    QString displayText() const;
    // Text as a number: digits and the first decimal separator, the sign from a leading "-".
    static double TextoParaValor(const QString& text);

signals:
    // Leaving with a value out of range; without a receiver the control beeps.
    void OnOutOfRange();
    // A refused key or an out-of-range exit without receiver (the beep), for tests and sounds.
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString textoFixo(double x) const;
    void recusar();
    bool tudoSelecionado() const;
    void sanear();

    int m_decimals = 2;
    bool m_showSeparator = true;
    bool m_saneando = false;
    bool m_focoPorClique = false;
};

} // namespace zeran
