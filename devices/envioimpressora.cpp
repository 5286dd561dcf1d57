/*
 * Converts text to and from windows-1252 and sends label text to printers through the
 * CanalImpressora singleton, waiting for each send's result. A port named GENERIC, compared after
 * trimming and upper-casing, goes to the spooler as raw UTF-8 through imprimirSpoolerGenerico. Any
 * other port gets an Envio with the port and data. enviarImpressora and imprimirSpoolerGenerico
 * raise Error when a send fails. enviarArquivoPorta and enviarArquivoSpooler report through the
 * caller's Mensageiro and return a status instead.
 */
#include "devices/envioimpressora.h"

#include "devices/canalimpressora.h"
#include "devices/portaimpressora.h"
#include "devices/rotinas.h"
#include "host/core/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace zeran::impressao {

namespace {

// Gives tr() the ImpressoraEnvio context for the operator messages below.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(ImpressoraEnvio)
};

// Windows-1252's bytes 0x80 … 0x9F; 0 where the code page leaves the byte undefined (those pass
// as the C1 control of the same number, as the platform's own conversion did).
constexpr char16_t altos1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Called only after a successful send, and logs only when the result carries a warning.
void avisarResultado(const ResultadoEnvio& r, const QString& porta)
{
    if (!r.aviso.isEmpty())
        qCWarning(lcDevices).noquote() << "printer on" << porta << ":" << r.aviso;
}

} // namespace

QByteArray paraWindows1252(const QString& texto)
{
    QByteArray saida;
    // One byte per UTF-16 unit is the most the output can need, because a surrogate pair yields a
    // single '?'.
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // ASCII and 0xA0–0xFF map to the same byte value in windows-1252, so they pass unchanged.
        // For example, U+00E9 becomes byte 0xE9.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            saida.append(char(c));
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            // Reverse lookup: slot k stands for byte 0x80+k. A slot holding 0 matches the
            // character U+0080+k itself, so that C1 control round-trips as its own byte. Any
            // character with no matching slot stays '?'.
            if (altos1252[k] == c || (altos1252[k] == 0 && c == 0x80 + k)) {
                byte = char(0x80 + k);
                break;
            }
        }
        // A character outside the basic plane is one character, so one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() &&
            QChar::isLowSurrogate(texto[i + 1].unicode()))
            ++i;
        // The byte is appended after any low surrogate has been skipped, so the pair yields
        // exactly one output byte.
        saida.append(byte);
    }
    return saida;
}

// Inverse of paraWindows1252. A byte from 0x80 to 0x9F with a non-zero slot becomes that slot's
// character. Every other byte becomes the code point of the same value, so any byte sequence
// decodes without loss.
QString deWindows1252(const QByteArray& bytes)
{
    QString saida;
    saida.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && altos1252[u - 0x80] != 0)
            saida.append(QChar(altos1252[u - 0x80]));
        else
            saida.append(QChar(char16_t(u)));
    }
    return saida;
}

// The third parameter is unnamed and never read. Text that is blank after trimming returns before
// anything is sent.
void enviarImpressora(const QString& texto, const QString& porta, bool)
{
    if (texto.trimmed().isEmpty())
        return;
    if (porta.trimmed().toUpper() == QLatin1String("GENERIC")) {
        // The GENERIC route sends the text with no trailing CRLF, unlike the port route below.
        imprimirSpoolerGenerico(QStringLiteral("Generic"), texto, porta);
        return;
    }
    Envio e;
    e.porta = porta;
    e.dados = texto.toUtf8() + "\r\n"; // toUtf8 never writes a byte-order mark
    // Blocks until the channel reports the send's result.
    const ResultadoEnvio r = CanalImpressora::instancia().enviarAguardando(e);
    if (!r.enviado())
        throw Error(textoFalhaConexaoPorta(porta));
    avisarResultado(r, porta);
}

// The data is UTF-8 with no CRLF appended. A blank fragment falls back to the name GENERIC.
void imprimirSpoolerGenerico(const QString& fragmento, const QString& texto, const QString& porta)
{
    Envio e;
    e.porta = porta;
    e.dados = texto.toUtf8();
    e.fragmentoSpooler = fragmento.trimmed().isEmpty() ? QStringLiteral("GENERIC") : fragmento;
    const ResultadoEnvio r = CanalImpressora::instancia().enviarAguardando(e);
    // A job the spooler refused was not printed: the caller must know.
    if (!r.enviado())
        throw Error(textoFalhaConexaoPorta(porta));
    avisarResultado(r, porta);
}

// Returns true on failure and false on success or on an empty file. The falha lambda posts the
// text with font size 9 and the error sound, then returns true, so each failure path ends in one
// return.
bool enviarArquivoPorta(const QString& arquivo, const QString& porta, const Mensageiro& mensageiro)
{
    const auto falha = [&](const QString& texto) {
        if (mensageiro)
            mensageiro(texto, 9, true);
        return true;
    };
    // A missing file is an open error as well: the label thread learns of it from the hand-off.
    if (!QFileInfo::exists(arquivo))
        qCWarning(lcDevices).noquote() << "label file" << arquivo << "is missing";
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(Texto::tr("Problemas ao acessar o arquivo de impressão \"") + arquivo +
                     Texto::tr("\"!"));
    const QByteArray bruto = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return falha(Texto::tr("Problemas ao ler o arquivo de impressão \"") + arquivo +
                     Texto::tr("\"!"));
    // An empty file sends nothing and reports nothing.
    if (bruto.isEmpty())
        return false;
    // Lines end in CR LF, LF or CR; they are joined without any separator.
    QByteArray juntas = bruto;
    // CR LF pairs are removed first so each pair goes as a unit, then lone LF and lone CR. For
    // example, "A\r\nB\nC\rD" becomes "ABCD".
    juntas.replace("\r\n", "").replace('\n', "").replace('\r', "");
    const QString texto = deWindows1252(juntas);

    if (porta.trimmed().toUpper() == QLatin1String("GENERIC")) {
        try {
            // The port name itself is the spooler fragment. This route sends the decoded text as
            // UTF-8, not as windows-1252.
            imprimirSpoolerGenerico(porta, texto, porta);
        } catch (const Error& e) {
            // The spooler's failure is turned into a message and a true return instead of an
            // exception.
            return falha(e.message());
        }
        return false;
    }
    Envio e;
    e.porta = porta;
    // Re-encoding to windows-1252 gives back the file's own bytes for every byte the decode
    // mapped.
    e.dados = paraWindows1252(texto) + "\r\n";
    const ResultadoEnvio r = CanalImpressora::instancia().enviarAguardando(e);
    if (r.enviado()) {
        avisarResultado(r, porta);
        return false;
    }
    // The result's phase selects the operator message. Port and opening failures share one text,
    // and unlisted phases get the generic connection text.
    switch (r.fase) {
    case FaseEnvio::Porta:
    case FaseEnvio::Abertura:
        return falha(Texto::tr("Problemas ao abrir a porta ") + porta +
                     Texto::tr(" da impressora !"));
    case FaseEnvio::Escrita:
        return falha(Texto::tr("Problemas ao enviar dados para a impressora !"));
    case FaseEnvio::Confirmacao:
        return falha(Texto::tr("Problemas ao fechar a conexão com a impressora !"));
    default:
        return falha(textoFalhaConexaoPorta(porta));
    }
}

// Returns 0 when the job was sent. On failure the channel's message goes to mensageiro, and the
// return is the channel's error code, or -1 when that code is 0.
int enviarArquivoSpooler(const QString& arquivo, const QString& impressora,
                         const Mensageiro& mensageiro)
{
    Envio e;
    e.porta = impressora;
    e.arquivoSpooler = arquivo;
    // The queue name is trimmed, while the port field keeps the name as given.
    e.filaSpooler = impressora.trimmed();
    const ResultadoEnvio r = CanalImpressora::instancia().enviarAguardando(e);
    if (r.enviado())
        return 0;
    if (mensageiro)
        mensageiro(r.mensagem, 9, true);
    return r.codigoErro != 0 ? r.codigoErro : -1;
}

} // namespace zeran::impressao
