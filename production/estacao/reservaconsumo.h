#pragma once
// The claim of what a confirmation consumes. Two stations that read the same box (or the same
// carcass quarter) before either writes would otherwise both record it: two weighings, two stock
// exits, one box. Right after its transaction opens, a recording locks each box it will consume
// and, when it makes a new quarter, the carcass's slaughter record, in id order (two recordings
// never deadlock), and checks again that nobody took them meanwhile. A second station waits on
// the lock and then sees the first one's commit.
//
// The grouped-lot and pallet recordings take their boxes through the same claim.

#include <QList>
#include <QSqlDatabase>
#include <optional>

namespace zeran {

namespace reservaconsumo::sql {
extern const char* const TravaCaixas;
extern const char* const CaixasPesadas;
extern const char* const TravaRegistroAbate;
extern const char* const PesagensGravadas;
} // namespace reservaconsumo::sql

struct ReservaConsumo
{
    // Boxes (LOTE_ENTRADA ids) the recording consumes: the box read, the composite box, the hook
    // labels' boxes. Zeros and repeats are ignored.
    QList<qlonglong> caixas;
    // The carcass pieces new quarters are made of (one per piece of a hook).
    struct Quarto
    {
        qlonglong idRegistroAbate = 0;
        int banda = 0;    // 1 = side A, 2 = side B
        int tipoPeca = 0; // 1…3
    };
    QList<Quarto> quartos;
};

enum class ResultadoReserva
{
    reservado,
    caixaTomada,  // a box is cancelled or already has a weighing: "Etiqueta já lida na Desossa!"
    quartoTomado, // the carcass piece already has its live quarter: "A Etiqueta já foi lida!"
};

// Inside the caller's open transaction; the locks last until it ends. The boxes are locked first,
// all in one statement in ascending id order, then the slaughter record: every recording takes
// them in that order. A box that no longer exists counts as taken. Raises Error for a quarter
// whose side or piece is out of range or whose slaughter record does not exist. On a refusal the
// locks already taken stay until the caller rolls back, as it must, having written nothing.
ResultadoReserva reservarConsumo(const QSqlDatabase& db, const ReservaConsumo& reserva);

// After a commit whose outcome is unknown (the connection lost during it), on the
// re-established session: true when every weighing the confirmation drew is recorded, false when
// none is (also when the list holds no id). Raises Error when only some are, which one
// transaction cannot leave.
bool pesagensGravadas(const QSqlDatabase& db, const QList<qlonglong>& idsPesagem);

} // namespace zeran
