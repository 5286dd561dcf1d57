#include "devices/substituicaozpl.h"

#include "host/core/errors.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace zeran::zpl {

namespace {

// A field: from the end of the previous one (or the label's start) to its ^FS.
struct Campo
{
    QString modelo;             // its template text
    qsizetype inicioDados = -1; // where its ^FD/^FV command starts in the template
    std::optional<QChar> fh;    // the indicator of its own ^FH
    bool codigo128 = false;     // a ^BC field
    QList<qsizetype> valores;   // the value pieces inside its data
    QChar circunflexo = u'^';   // the prefixes and delimiter when its data started
    QChar til = u'~';
    QChar delimitador = u',';
    // Data after another ^FD of the same field: the ^FH of that data (the layout's own, or the
    // index in the field list of the data that may get one inserted). A printer may keep it for
    // the rest of the field, so this data escapes that indicator as well.
    std::optional<QChar> fhAnterior;
    qsizetype anterior = -1;
};

bool ehFimDeLinha(QChar c)
{
    return c == u'\r' || c == u'\n';
}

QString hexa(QChar indicador, QChar c)
{
    QString out;
    for (const char byte : QString(c).toUtf8())
        out += indicador +
               QStringLiteral("%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

QList<Pedaco> pedacosDoModelo(const QString& modelo)
{
    return {Pedaco{Pedaco::Modelo, modelo}};
}

bool substituirMarcador(QList<Pedaco>& pedacos, const QString& nome, const QString& valor)
{
    const QString marcador = QStringLiteral("<<") + nome + QStringLiteral(">>");
    bool presente = false;
    for (const Pedaco& p : std::as_const(pedacos)) {
        if (p.tipo == Pedaco::Modelo && p.texto.contains(marcador, Qt::CaseSensitive)) {
            presente = true;
            break;
        }
    }
    if (!presente)
        return false;
    QList<Pedaco> out;
    out.reserve(pedacos.size() + 2);
    auto acrescentarModelo = [&out](const QString& texto) {
        if (texto.isEmpty())
            return;
        if (!out.isEmpty() && out.last().tipo == Pedaco::Modelo)
            out.last().texto += texto;
        else
            out.append(Pedaco{Pedaco::Modelo, texto});
    };
    for (const Pedaco& p : std::as_const(pedacos)) {
        if (p.tipo == Pedaco::Valor) {
            out.append(p);
            continue;
        }
        qsizetype de = 0;
        for (;;) {
            const qsizetype achado = p.texto.indexOf(marcador, de, Qt::CaseInsensitive);
            if (achado < 0)
                break;
            acrescentarModelo(p.texto.mid(de, achado - de));
            out.append(Pedaco{Pedaco::Valor, valor});
            de = achado + marcador.size();
        }
        acrescentarModelo(p.texto.mid(de));
    }
    pedacos = std::move(out);
    return true;
}

QString montarEtiqueta(const QList<Pedaco>& pedacos)
{
    // The template as one text, and where each value sits in it.
    QString modelo;
    QList<qsizetype> posicao(pedacos.size(), -1);
    for (qsizetype i = 0; i < pedacos.size(); ++i) {
        if (pedacos[i].tipo == Pedaco::Modelo)
            modelo += pedacos[i].texto;
        else
            posicao[i] = modelo.size();
    }
    auto simples = [&pedacos] {
        QString out;
        for (const Pedaco& p : pedacos)
            out += p.texto;
        return out;
    };
    // The printer reads commands in any case, and a layout may change its prefix first.
    static const QRegularExpression zpl(
        QStringLiteral("[\\^~][\\r\\n]*X[\\r\\n]*A|[\\^~][\\r\\n]*C[\\r\\n]*C"),
        QRegularExpression::CaseInsensitiveOption);
    if (!modelo.contains(zpl))
        return simples();

    // Values by their position in the template, in piece order.
    QList<qsizetype> valoresEm;
    for (qsizetype i = 0; i < pedacos.size(); ++i) {
        if (pedacos[i].tipo == Pedaco::Valor)
            valoresEm.append(i);
    }

    QList<Campo> campos;
    Campo atual;
    QChar circunflexo = u'^';
    QChar til = u'~';
    QChar delimitador = u',';
    bool emDados = false;
    qsizetype proximoValor = 0;
    auto valoresAte = [&](qsizetype pos) {
        while (proximoValor < valoresEm.size() && posicao[valoresEm[proximoValor]] <= pos) {
            if (emDados)
                atual.valores.append(valoresEm[proximoValor]);
            ++proximoValor;
        }
    };
    auto fecharCampo = [&] {
        if (!atual.valores.isEmpty())
            campos.append(atual);
        atual = Campo{};
    };

    // The printer skips CR and LF inside a command's name and its one-character argument.
    auto seguinte = [&modelo](qsizetype de) {
        while (de < modelo.size() && ehFimDeLinha(modelo[de]))
            ++de;
        return de;
    };
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        valoresAte(i);
        const QChar c = modelo[i];
        if (c != circunflexo && c != til) {
            atual.modelo += c;
            continue;
        }
        emDados = false;
        const qsizetype n1 = seguinte(i + 1);
        const qsizetype n2 = seguinte(n1 + 1);
        const qsizetype a = seguinte(n2 + 1);
        QString comando;
        if (n2 < modelo.size()) {
            const QChar nome[] = {modelo[n1], modelo[n2]};
            comando = QString(nome, 2).toUpper();
        }
        const QChar argumento = a < modelo.size() ? modelo[a] : QChar();
        if (comando == u"FD" || comando == u"FV") {
            // A second data command before ^FS starts data of its own: each gets its own ^FH.
            if (atual.inicioDados >= 0) {
                const bool codigo128 = atual.codigo128;
                const std::optional<QChar> fh = atual.fh ? atual.fh : atual.fhAnterior;
                const bool comValores = !atual.valores.isEmpty();
                fecharCampo();
                atual.codigo128 = codigo128;
                atual.fhAnterior = fh;
                atual.anterior = comValores ? campos.size() - 1 : -1;
            }
            atual.inicioDados = i;
            atual.circunflexo = circunflexo;
            atual.til = til;
            atual.delimitador = delimitador;
            // The data starts after the command: the field's own text up to it is template.
            atual.modelo += modelo.mid(i, n2 + 1 - i);
            i = n2;
            emDados = true;
            continue;
        }
        atual.modelo += c;
        if (comando == u"FS" || comando == u"XA" || comando == u"XZ") {
            atual.modelo += modelo.mid(i + 1, n2 - i);
            i = n2;
            fecharCampo();
        } else if (comando == u"FH") {
            const bool proprio = !argumento.isNull() && argumento != circunflexo &&
                                 argumento != til && !ehFimDeLinha(argumento);
            atual.fh = proprio ? argumento : QChar(u'_');
        } else if (comando.size() == 2 && comando[0] == u'B' && comando[1] != u'Y') {
            atual.codigo128 = comando[1] == u'C';
        } else if (!argumento.isNull() &&
                   (comando == u"CC" || comando == u"CT" || comando == u"CD")) {
            if (comando == u"CC")
                circunflexo = argumento;
            else if (comando == u"CT")
                til = argumento;
            else
                delimitador = argumento;
            // The new prefix may come right after: its character is the command's parameter.
            atual.modelo += modelo.mid(i + 1, a - i);
            i = a;
        }
    }
    valoresAte(modelo.size());
    fecharCampo();

    // What each value becomes, and where a ^FH is inserted.
    QList<QString> saida(pedacos.size());
    QList<std::pair<qsizetype, QString>> insercoes; // template position, text
    for (qsizetype i = 0; i < pedacos.size(); ++i)
        saida[i] = pedacos[i].texto;
    QList<QChar> inserido(campos.size()); // the indicator of each field's inserted ^FH
    for (qsizetype k = 0; k < campos.size(); ++k) {
        const Campo& campo = campos[k];
        const QChar pc = campo.circunflexo;
        const QChar pt = campo.til;
        const bool padraoCirc = pc == u'^';
        const bool padraoTil = pt == u'~';
        QChar herdado = campo.fhAnterior.value_or(QChar());
        if (herdado.isNull() && campo.anterior >= 0)
            herdado = inserido[campo.anterior];
        // In ^BC the default prefixes have invocation codes; anything else needs hex.
        bool precisaHex = false;
        bool precisaEscape = false;
        for (const qsizetype v : campo.valores) {
            const QString& t = pedacos[v].texto;
            const bool temC = t.contains(pc);
            const bool temT = t.contains(pt);
            precisaEscape = precisaEscape || temC || temT;
            if (campo.codigo128)
                precisaHex = precisaHex || (temC && !padraoCirc) || (temT && !padraoTil);
            else
                precisaHex = precisaHex || temC || temT;
            if (!campo.fh && !herdado.isNull() && t.contains(herdado))
                precisaEscape = precisaHex = true;
        }
        if (!precisaEscape)
            continue;
        QChar indicador;
        bool escaparIndicador = false;
        if (precisaHex && campo.fh) {
            indicador = *campo.fh;
        } else if (precisaHex) {
            indicador = herdado;
            for (const char16_t candidato : std::u16string_view(indicadoresFH)) {
                if (!indicador.isNull())
                    break;
                const QChar q(candidato);
                if (!campo.modelo.contains(q) && q != campo.delimitador && q != pc && q != pt)
                    indicador = q;
            }
            if (indicador.isNull())
                throw Error(QCoreApplication::translate(
                    "zeran::zpl", "Não há indicador livre para o ^FH de um campo da etiqueta."));
            escaparIndicador = true;
            inserido[k] = indicador;
            insercoes.append({campo.inicioDados, pc + QStringLiteral("FH") + indicador});
        }
        for (const qsizetype v : campo.valores) {
            const QString& t = pedacos[v].texto;
            QString out;
            out.reserve(t.size() + 8);
            for (const QChar c : t) {
                if (c == pc) {
                    out +=
                        campo.codigo128 && padraoCirc ? QStringLiteral("><") : hexa(indicador, c);
                } else if (c == pt) {
                    out += campo.codigo128 && padraoTil ? QStringLiteral(">=") : hexa(indicador, c);
                } else if (escaparIndicador && c == indicador) {
                    out += hexa(indicador, c);
                } else {
                    out += c;
                }
            }
            saida[v] = out;
        }
    }

    // The template with the values and insertions at their places.
    QString out;
    out.reserve(modelo.size() + 64);
    qsizetype emModelo = 0; // template characters written so far
    qsizetype proxInsercao = 0;
    std::sort(insercoes.begin(), insercoes.end());
    auto escreverModeloAte = [&](qsizetype ate) {
        while (proxInsercao < insercoes.size() && insercoes[proxInsercao].first < ate) {
            const qsizetype pos = insercoes[proxInsercao].first;
            out += QStringView(modelo).mid(emModelo, pos - emModelo);
            emModelo = pos;
            out += insercoes[proxInsercao].second;
            ++proxInsercao;
        }
        out += QStringView(modelo).mid(emModelo, ate - emModelo);
        emModelo = ate;
    };
    for (qsizetype i = 0; i < pedacos.size(); ++i) {
        if (pedacos[i].tipo == Pedaco::Modelo) {
            escreverModeloAte(emModelo + pedacos[i].texto.size());
        } else {
            out += saida[i];
        }
    }
    escreverModeloAte(modelo.size());
    return out;
}

} // namespace zeran::zpl
