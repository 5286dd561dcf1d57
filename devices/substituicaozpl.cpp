#include "devices/substituicaozpl.h"

#include "host/core/errors.h"

#include <QCoreApplication>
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
    if (!modelo.contains(QStringLiteral("^XA")))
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

    for (qsizetype i = 0; i < modelo.size(); ++i) {
        valoresAte(i);
        const QChar c = modelo[i];
        if (c != circunflexo && c != til) {
            atual.modelo += c;
            continue;
        }
        emDados = false;
        const QString comando = modelo.mid(i + 1, 2).toUpper();
        const QChar argumento = i + 3 < modelo.size() ? modelo[i + 3] : QChar();
        if (comando == u"FD" || comando == u"FV") {
            atual.inicioDados = i;
            atual.circunflexo = circunflexo;
            atual.til = til;
            atual.delimitador = delimitador;
            // The data starts after the command: the field's own text up to it is template.
            atual.modelo += modelo.mid(i, 3);
            i += 2;
            emDados = true;
            continue;
        }
        atual.modelo += c;
        if (comando == u"FS" || comando == u"XA" || comando == u"XZ") {
            atual.modelo += modelo.mid(i + 1, 2);
            i += 2;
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
            atual.modelo += modelo.mid(i + 1, 3);
            i += 3;
        }
    }
    valoresAte(modelo.size());
    fecharCampo();

    // What each value becomes, and where a ^FH is inserted.
    QList<QString> saida(pedacos.size());
    QList<std::pair<qsizetype, QString>> insercoes; // template position, text
    for (qsizetype i = 0; i < pedacos.size(); ++i)
        saida[i] = pedacos[i].texto;
    for (const Campo& campo : std::as_const(campos)) {
        const QChar pc = campo.circunflexo;
        const QChar pt = campo.til;
        const bool padraoCirc = pc == u'^';
        const bool padraoTil = pt == u'~';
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
        }
        if (!precisaEscape)
            continue;
        QChar indicador;
        bool escaparIndicador = false;
        if (precisaHex && campo.fh) {
            indicador = *campo.fh;
        } else if (precisaHex) {
            for (const char16_t candidato : std::u16string_view(indicadoresFH)) {
                const QChar q(candidato);
                if (!campo.modelo.contains(q) && q != campo.delimitador && q != pc && q != pt) {
                    indicador = q;
                    break;
                }
            }
            if (indicador.isNull())
                throw Error(QCoreApplication::translate(
                    "zeran::zpl", "Não há indicador livre para o ^FH de um campo da etiqueta."));
            escaparIndicador = true;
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
