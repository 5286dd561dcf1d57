/*
 * Scans ZPL bytes once, from left to right, and turns each field that holds ^FD or ^FV data into a
 * CampoZpl when the field ends at ^FS, ^XA, ^XZ or the end of input. lerCamposZpl keeps the
 * running state: the current caret and tilde prefixes, the parameter delimiter, the ^CI code and
 * the label counter, and also the open field's ^FH indicator, barcode command, mode and data. When
 * a field ends, its data goes through semFH, then decodificar with the ^CI in force at that
 * moment, then codigo128 for ^BC only. textosZpl keeps only the texts.
 */
#include "tools/printersim/zplcampos.h"

#include <QStringList>
#include <optional>

namespace zeran::zplsim {

namespace {

// windows-1252's 0x80 to 0x9F (U+FFFD where it has no character).
constexpr char16_t faixa80[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Turns each byte into one character. ^CI 28 decodes the whole array as UTF-8. ^CI 27 looks up
// bytes 0x80 to 0x9F in faixa80 by their offset from 0x80, so 0x85 reads entry 5. Every other
// byte, and every other code, uses the byte's own value as its code point.
QString decodificar(const QByteArray& bytes, int ci)
{
    if (ci == 28)
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // The cast to quint8 comes first so that bytes from 0x80 up are not negative through a
        // signed char.
        const auto u = quint8(b);
        if (ci == 27 && u >= 0x80 && u <= 0x9F)
            out += QChar(faixa80[u - 0x80]);
        else
            out += QChar(char16_t(u));
    }
    return out;
}

// Returns a hex digit's value in either case, or -1 for any other character; callers use -1 as the
// not-a-digit test.
int hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Replaces the indicator plus two hex digits with the byte they encode, so with '_' the bytes
// "_4a" become the single byte 0x4A. An indicator without two digits after it is copied as it is.
// Without ^FH the data comes back unchanged.
QByteArray semFH(const QByteArray& dados, std::optional<char> indicador)
{
    if (!indicador)
        return dados;
    QByteArray out;
    for (qsizetype i = 0; i < dados.size(); ++i) {
        // The test i + 2 < size makes sure both digit positions exist before they are read.
        if (dados[i] == *indicador && i + 2 < dados.size() && hexa(dados[i + 1]) >= 0 &&
            hexa(dados[i + 2]) >= 0) {
            out += char(hexa(dados[i + 1]) * 16 + hexa(dados[i + 2]));
            // Skips the two digits here; the loop's ++i then moves past the escape.
            i += 2;
        } else {
            out += dados[i];
        }
    }
    return out;
}

QString codigo128(QString texto, const QString& modo)
{
    if (modo == u"D") {
        texto.remove(u'(');
        texto.remove(u')');
        texto.remove(u' ');
    }
    QString out;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A '>' in the last position has no code character after it, so it is copied literally.
        if (texto[i] != u'>' || i + 1 >= texto.size()) {
            out += texto[i];
            continue;
        }
        // Reads the code character so the loop resumes after the pair; for example "A>8B" gives
        // 'A', FNC1, 'B'.
        const QChar c = texto[++i];
        switch (c.unicode()) {
        case u'<':
            out += u'^';
            break;
        case u'0':
            out += u'>';
            break;
        case u'=':
            out += u'~';
            break;
        case u'8':
            out += QChar(FNC1);
            break;
        case u'1': // DEL / FNC3 / FNC2 / SHIFT / subset changes / start codes: nothing printed
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':
        case u'9':
        case u':':
        case u';':
            break;
        // A code that is not listed passes through as both characters, so no input is lost.
        default:
            out += u'>';
            out += c;
        }
    }
    // A leading >8 already produced FNC1, so mode D does not add a second one.
    if (modo == u"D" && !out.startsWith(QChar(FNC1)))
        out.prepend(QChar(FNC1));
    return out;
}

} // namespace

QList<CampoZpl> lerCamposZpl(const QByteArray& zpl)
{
    QList<CampoZpl> campos;
    char circunflexo = '^';
    char til = '~';
    char delimitador = ',';
    int ci = 0;
    // Starts at -1 so the first ^XA numbers its label 0. Fields before any ^XA are also reported
    // as label 0.
    int etiqueta = -1;

    std::optional<char> fh;
    QString barras;
    QString modo;
    // This is optional so that an empty ^FD still yields a field, while a field without ^FD or ^FV
    // yields none.
    std::optional<QByteArray> dados;
    // The field state is reset after every field end, whether or not an entry was produced.
    auto fimDeCampo = [&] {
        if (dados) {
            CampoZpl c;
            c.etiqueta = etiqueta < 0 ? 0 : etiqueta;
            c.comando = barras;
            c.modo = barras == u"BC" ? modo : QString();
            // ^FH escapes are undone on the raw bytes before charset decoding, so an escaped byte
            // is read in the label's ^CI charset.
            const QString texto = decodificar(semFH(*dados, fh), ci);
            c.texto = barras == u"BC" ? codigo128(texto, modo) : texto;
            campos << c;
        }
        fh.reset();
        barras.clear();
        modo.clear();
        dados.reset();
    };
    // Uses the current prefixes, so a ^CC or ^CT change applies to all scanning after it.
    auto ehPrefixo = [&](char c) { return c == circunflexo || c == til; };
    auto seguinte = [&zpl](qsizetype de) {
        while (de < zpl.size() && (zpl[de] == '\r' || zpl[de] == '\n'))
            ++de;
        return de;
    };
    // The command's parameters: up to the next prefix.
    auto parametros = [&](qsizetype de) {
        qsizetype ate = de;
        while (ate < zpl.size() && !ehPrefixo(zpl[ate]))
            ++ate;
        return zpl.mid(de, ate - de);
    };

    for (qsizetype i = 0; i < zpl.size();) {
        if (!ehPrefixo(zpl[i])) {
            ++i;
            continue;
        }
        // A printer skips CR and LF inside a command's name and its one-character argument.
        const qsizetype n1 = seguinte(i + 1);
        const qsizetype n2 = seguinte(n1 + 1);
        QByteArray comando;
        // If the input ends before the second name character, comando stays empty and matches no
        // branch. inicio is then past the end, so parametros returns empty and the loop stops.
        if (n2 < zpl.size())
            comando = QByteArray(1, zpl[n1]).append(zpl[n2]).toUpper();
        const qsizetype inicio = n2 + 1;
        const QByteArray p = parametros(inicio);
        if (comando == "FD" || comando == "FV") {
            // A second ^FD before ^FS replaces the first; only the last data is kept.
            dados = p;
        } else if (comando == "FS") {
            fimDeCampo();
        } else if (comando == "XA") {
            fimDeCampo();
            // fimDeCampo runs before the increment, so a field left open without ^FS is counted in
            // the previous label.
            ++etiqueta;
        } else if (comando == "XZ") {
            fimDeCampo();
        } else if (comando == "FH") {
            // ^FH without an argument uses '_'. A CR or LF right after FH is also taken as '_'.
            const char a = p.isEmpty() ? '_' : p[0];
            fh = (a == '\r' || a == '\n') ? '_' : a;
        } else if (comando.size() == 2 && comando[0] == 'B' && comando[1] != 'Y') {
            barras = QString::fromLatin1(comando);
            const QList<QByteArray> args = p.split(delimitador);
            modo = args.size() > 5 && !args[5].trimmed().isEmpty()
                       ? QString::fromLatin1(args[5].trimmed().toUpper())
                       : QStringLiteral("N");
        } else if (comando == "CI") {
            // Only the first parameter counts. A non-number reads as 0, which decodificar treats
            // like any code other than 27 and 28.
            ci = p.split(delimitador).value(0).trimmed().toInt();
        } else if ((comando == "CC" || comando == "CT" || comando == "CD") &&
                   seguinte(inicio) < zpl.size()) {
            // The new character is taken right after the name, not through parametros, because it
            // may itself be a prefix that parametros would stop at.
            const qsizetype a = seguinte(inicio);
            if (comando == "CC")
                circunflexo = zpl[a];
            else if (comando == "CT")
                til = zpl[a];
            else
                delimitador = zpl[a];
            // The new prefix may be the next character: the parameter is one character.
            i = a + 1;
            continue;
        }
        // Jumps past the parameters to the next prefix or to the end of input.
        i = inicio + p.size();
    }
    // A field still open at the end of input is emitted, so a missing ^FS or ^XZ loses nothing.
    fimDeCampo();
    return campos;
}

QStringList textosZpl(const QByteArray& zpl)
{
    QStringList out;
    for (const CampoZpl& c : lerCamposZpl(zpl))
        out << c.texto;
    return out;
}

} // namespace zeran::zplsim
