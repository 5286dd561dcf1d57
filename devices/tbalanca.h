#pragma once
// Turns one text message of an industrial scale into a weight and a stability verdict.
//
// Three ways of reading a message, chosen by properties: the positional protocol (weight field and
// stability character at fixed positions, the one the stations use), the bracketed protocol 2
// ("[12.5]", "[U 12.5]" while moving) whose weights count only once three consecutive messages
// agree, and the sequence mode, where a scale numbers its weighings and a new number starts a new
// weighing at zero.
//
// A message the parser cannot use never changes what is on display: Peso and PesoEstavel keep the
// last good reading and StringProcessada tells the caller the message was ignored. Nothing here
// throws; weights are compared exactly.

#include "devices/textos.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zeran {

class TBalanca
{
public:
    TBalanca();

    // Parses one message (bytes already decoded as Latin-1).
    void processarString(const QString& stringBalanca) noexcept;

    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }

    int PosicaoCaracterEstabilizacao = 0; // 1-based, in the message as received
    QString CaracterPesoEstavel;          // the character that marks a stable weight
    int PosicaoInicioPeso = 0;            // 1-based, in the message without CR and LF
    int TamanhoPeso = 0;
    int CasasDecimaisPeso = 0;
    int UtilizaEstabilizacaoBalanca = 0; // 1 = the scale marks stability; 0 = count equal readings
    int QuantidadeVerificacoesPeso = 0;
    bool StringProcessada = false;
    bool UtilizaProtocoloPrt1 = false; // polled scale: every accepted weight is stable
    int ProtocoloCapturaPeso = 0;      // 2 = bracketed protocol
    int CaracterInicioString = 0;      // kept for callers; the parser does not use it
    QDateTime UltimaLeituraBalanca;    // kept for callers; the parser does not use it
    int TamanhoBuffer = 0;             // > 0: the exact length a message must have
    int FormaEnvioPeso = 0;            // 1 = the scale numbers its weighings
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0; // recomputed from every message in sequence mode

private:
    bool parse(const QString& message);
    bool pesoPosicional(const QString& message, double& peso) const;
    bool pesoProtocolo2(const QString& message);
    bool mensagemProtocolo2Valida(const QString& message) const;
    std::optional<double> sequenciaPesagem(const QString& message);

    double FPesoAnterior = 0;         // last accepted weight
    double FPesoAnteriorChecagem = 0; // last reading seen by the protocol-2 confirmation
    bool FChecagemIniciada = false;   // no protocol-2 reading seen yet: nothing to agree with
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FPesoEstavelAnterior = false;
    int QuantidadeVezesPesoVerificado = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;
};

// A plain decimal number as scales send it: optional sign, digits and at most one decimal
// separator of the library's format settings, surrounding blanks ignored. No exponent, no
// thousands separators, no blank between digits; the result is finite.
bool converterNumeroBalanca(const QString& text, double& value);

} // namespace zeran
