#pragma once
// The order's destination-market demands, and the check of a carcass piece against the strictest
// of them before it is recorded. Read at the opening for the label layout; the confirmation, the
// label flows and the pallet loading run the check of each piece.
//
// A refusal shows its line message and leaves v_erro set (erroUSB too for a wedge reader typing
// into a manual entry); what the station does next is up to the caller. The order's demands and
// the carcass's slaughter record are left in the state: the labels printed after a recording
// read them.

#include "production/estacao/nucleo.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <span>

namespace zeran {

namespace mercadodestino::sql {
extern const char* const Q_VerificaDestino;
extern const char* const Q_RegistroAbate;
extern const char* const CarcacaPorCaixa;
extern const char* const ProcedenciasPermitidas;
extern const char* const Q_ClassificacaoChile;
extern const char* const Q_VerificaPH;
extern const char* const Q_VerificaDesclassificacao;
extern const char* const DesclassificaLote;
extern const char* const DataAbateMercadoInterno;
} // namespace mercadodestino::sql

namespace mercadodestino {

// When the station's error sound plays beside the message (which sounds its own on show).
enum class Som
{
    nenhum,
    antes,  // as the message opens
    depois, // once it is closed
};

// One refusal: its number (R1…R15), font size, sound and text. The text is a source of the
// "zeran::MercadoDestino" context whose %1, %2… are the values, in order.
struct Recusa
{
    int numero;
    int fonte;
    Som som;
    const char* texto;
};

std::span<const Recusa> recusas();
const Recusa& recusa(int numero);
// The refusal's text in the active language with its values in place (numbers already
// formatted by the caller).
QString textoRecusa(int numero, const QStringList& valores = {});

} // namespace mercadodestino

// The one aggregated row of Q_VerificaDestino for the order.
QSqlRecord lerVerificaDestino(const QSqlDatabase& db, qlonglong idOrdemProducao);

class MercadoDestino
{
public:
    explicit MercadoDestino(Nucleo& nucleo)
        : n(nucleo)
    {}
    MercadoDestino(const MercadoDestino&) = delete;
    MercadoDestino& operator=(const MercadoDestino&) = delete;

    // lado: the carcass side; "1" is side A and "2" side B. True: the piece may be recorded.
    bool validarMercadoDestino(const QString& lado);
    // The market naming the slaughter lot disqualified for the order; empty when it is not.
    void consultarDesclassificacaoLote(qlonglong idLoteAbate, qlonglong idOrdemProducao,
                                       QString& resultado);
    // Must a box's slaughter date equal the order's?
    bool exigeDataAbateDestino();
    // Q_LoteEntrada again for the box number read (nothing when none was).
    void reabrirLoteEntrada();
    // Q_VerificaDestino again for the order. Within one confirmation the order's demands are read
    // once: its checks and its labels see the same demands, read a few milliseconds apart.
    const QSqlRecord& reabrirVerificaDestino();
    // A confirmation begins: the demands it reads are its own.
    void novaConfirmacao() { m_destinoDaConfirmacao = false; }

private:
    // Shows refusal numero and marks the station's error flags; always false.
    bool recusar(int numero, const QStringList& valores = {});

    Nucleo& n;
    bool m_destinoDaConfirmacao = false;
};

} // namespace zeran
