// libFuzzer target: arbitrary bytes, as Latin-1 text, through the scale parser in every mode and
// through the framer. Nothing may crash or throw, and the weight shown is always finite.

#include "devices/framer.h"
#include "devices/tbalanca.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes choose the configuration; the rest is the stream.
    zeran::TBalanca b;
    b.PosicaoCaracterEstabilizacao = int(data[0] % 12) - 1;
    b.PosicaoInicioPeso = int(data[1] % 12) - 1;
    b.TamanhoPeso = int(data[2] % 40);
    b.CasasDecimaisPeso = int(data[3] % 8);
    b.UtilizaEstabilizacaoBalanca = data[0] >> 6;
    b.QuantidadeVerificacoesPeso = data[1] >> 6;
    b.ProtocoloCapturaPeso = (data[2] & 0x80) ? 2 : 0;
    b.FormaEnvioPeso = (data[3] & 0x80) ? 1 : 0;
    b.PosicaoInicioIndicadorPesagem = (data[3] >> 4) & 7;
    b.UtilizaProtocoloPrt1 = (data[2] & 0x40) != 0;
    b.TamanhoBuffer = (data[1] & 0x20) ? int(data[0] % 16) : 0;
    b.CaracterPesoEstavel = QStringLiteral("E");

    zeran::Framer framer;
    framer.setStartString(QStringLiteral("\x02"));
    framer.setStopString(QStringLiteral("\x03"));
    QObject::connect(&framer, &zeran::Framer::packet, [&b](const QString& m) {
        b.processarString(m);
        if (!std::isfinite(b.Peso()))
            std::abort();
    });
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    // Whole input as one message, then line by line, then through the framer in small reads.
    b.processarString(QString::fromLatin1(bytes));
    for (const QByteArray& line : bytes.split('\n'))
        b.processarString(QString::fromLatin1(line));
    for (qsizetype i = 0; i < bytes.size(); i += 7)
        framer.feed(bytes.mid(i, 7));
    if (!std::isfinite(b.Peso()))
        std::abort();
    return 0;
}
