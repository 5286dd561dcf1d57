#include "devices/tbalanca.h"

#include "host/core/formatsettings.h"

#include <cmath>

namespace zeran {

namespace {

QString semQuebras(const QString& message)
{
    QString text = message;
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

void removerPrimeiro(QString& text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    if (at >= 0)
        text.remove(at, 1);
}

// A weight or sequence field holds digits and blanks only, once its first "," and its first "."
// are gone (scales pad with blanks and some print one separator). A sign, a letter or a second
// separator makes the field unusable.
bool campoNumericoValido(QString& field)
{
    removerPrimeiro(field, u',');
    removerPrimeiro(field, u'.');
    for (const QChar c : std::as_const(field)) {
        if (!(c == u' ' || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

bool converterNumeroBalanca(const QString& text, double& value)
{
    const QString t = text.trimmed();
    const QChar decimal = formatSettings().decimalSeparator;
    bool digits = false;
    bool separator = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == decimal && !separator)
            separator = true;
        else if (!(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    if (!digits)
        return false;
    const std::optional<double> v = tryStrToFloat(t);
    if (!v || !std::isfinite(*v))
        return false;
    value = *v;
    return true;
}

TBalanca::TBalanca() = default;

void TBalanca::processarString(const QString& stringBalanca) noexcept
{
    // What is on display before this message: a message that cannot be used leaves it there.
    const double pesoExibido = FPeso;
    const bool estavelExibido = FPesoEstavel;
    bool usada = false;
    try {
        usada = parse(stringBalanca);
    } catch (...) {
        usada = false;
    }
    if (!usada) {
        FPeso = pesoExibido;
        FPesoEstavel = estavelExibido;
        StringProcessada = false;
    }
}

bool TBalanca::parse(const QString& message)
{
    StringProcessada = false;
    if (TamanhoBuffer > 0 && message.size() != TamanhoBuffer)
        return false;

    if (FormaEnvioPeso == 1) {
        const std::optional<double> lida = sequenciaPesagem(message);
        if (!lida)
            return false;
        const double sequencia = *lida;
        if (sequencia != vSeqPesagemAnterior) {
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            StringProcessada = true;
            vSeqPesagemAnterior = sequencia;
            return true;
        }
    }

    if (ProtocoloCapturaPeso == 2) {
        if (!mensagemProtocolo2Valida(message))
            return false;
        StringProcessada = true;
        return pesoProtocolo2(message);
    }

    double peso = 0;
    if (!pesoPosicional(message, peso))
        return false;
    FPeso = peso;
    if (FPeso == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;

    const QChar marca =
        (PosicaoCaracterEstabilizacao >= 1 && PosicaoCaracterEstabilizacao <= message.size())
            ? message[PosicaoCaracterEstabilizacao - 1]
            : QChar();
    const bool marcaEstavel =
        !marca.isNull() && CaracterPesoEstavel.size() == 1 && CaracterPesoEstavel[0] == marca;
    if (FormaEnvioPeso == 1)
        FPesoEstavel = true;
    else if (UtilizaEstabilizacaoBalanca == 1)
        FPesoEstavel = marcaEstavel;
    else if (UtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = QuantidadeVezesPesoVerificado >= QuantidadeVerificacoesPeso;
    else
        FPesoEstavel = false;
    // Counting with no count asked for never settles, in sequence mode too: a scale set up to
    // neither report nor count stability is never taken as stable (a polled one excepted).
    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    if (UtilizaProtocoloPrt1)
        FPesoEstavel = true;
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    StringProcessada = true;
    return true;
}

bool TBalanca::pesoPosicional(const QString& message, double& peso) const
{
    if (PosicaoInicioPeso < 1 || TamanhoPeso < 1)
        return false;
    QString field = semQuebras(message).mid(PosicaoInicioPeso - 1, TamanhoPeso);
    if (!campoNumericoValido(field))
        return false;
    double valor = 0;
    if (!converterNumeroBalanca(field, valor))
        return false;
    peso = valor / std::pow(10.0, CasasDecimaisPeso);
    return std::isfinite(peso);
}

std::optional<double> TBalanca::sequenciaPesagem(const QString& message)
{
    const QString text = semQuebras(message);
    if (PosicaoInicioIndicadorPesagem < 1) {
        TamanhoIndicadorPesagem = 0;
        return std::nullopt;
    }
    const qsizetype blank = text.mid(PosicaoInicioIndicadorPesagem - 1).indexOf(u' ');
    TamanhoIndicadorPesagem = blank < 0 ? 0 : int(blank) + 1;
    PosicaoInicioPeso = PosicaoInicioIndicadorPesagem + TamanhoIndicadorPesagem;
    // Without its number the weight field's place is unknown too: the message is not used.
    if (TamanhoIndicadorPesagem == 0)
        return std::nullopt;
    QString field = text.mid(PosicaoInicioIndicadorPesagem - 1, TamanhoIndicadorPesagem);
    double numero = 0;
    if (!campoNumericoValido(field) || !converterNumeroBalanca(field, numero))
        return std::nullopt;
    return numero;
}

bool TBalanca::mensagemProtocolo2Valida(const QString& message) const
{
    QString copy = message;
    removerPrimeiro(copy, u'[');
    removerPrimeiro(copy, u']');
    if (copy.contains(u'[') || copy.contains(u']'))
        return false;
    removerPrimeiro(copy, u'.');
    if (copy.contains(u'.'))
        return false;
    if (copy.indexOf(u'U') > 0)
        return false;
    removerPrimeiro(copy, u'U');
    return !copy.contains(u'U');
}

bool TBalanca::pesoProtocolo2(const QString& message)
{
    const double pesoExibido = FPeso;

    QString text = semQuebras(message);
    removerPrimeiro(text, u'[');
    removerPrimeiro(text, u']');
    text.replace(u'.', formatSettings().decimalSeparator);
    bool estavel = !text.isEmpty() && (text[0] == u'-' || (text[0] >= u'0' && text[0] <= u'9'));
    if (!text.isEmpty() && text[0] == u'U')
        text.remove(0, 1);
    double peso = 0;
    if (!converterNumeroBalanca(text, peso))
        return false;

    // Counting stability and confirmation both compare with the previous reading of the scale;
    // before the first reading there is nothing to agree with (a first 0 is not a repeat).
    const bool repetida = FChecagemIniciada && peso == FPesoAnteriorChecagem;
    QuantidadeVezesPesoVerificado = repetida ? QuantidadeVezesPesoVerificado + 1 : 0;
    if (UtilizaEstabilizacaoBalanca == 0 &&
        QuantidadeVezesPesoVerificado < QuantidadeVerificacoesPeso)
        estavel = false;
    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        estavel = false;
    FPesoAnterior = pesoExibido;

    QuantidadeChecagemPeso = repetida ? QuantidadeChecagemPeso + 1 : 0;
    FPesoAnteriorChecagem = peso;
    FChecagemIniciada = true;
    if (QuantidadeChecagemPeso >= 2) {
        FPeso = peso;
        FPesoEstavel = estavel;
        FPesoEstavelAnterior = estavel;
        StringProcessada = true;
    } else {
        // Not yet confirmed: the display keeps the last confirmed weight, but while the scale
        // says it is moving, or reads another value, that weight is not stable: it must not be
        // confirmed while the load on the scale changes.
        FPeso = pesoExibido;
        FPesoEstavel = FPesoEstavelAnterior && estavel && peso == pesoExibido;
        StringProcessada = false;
    }
    return true;
}

} // namespace zeran
