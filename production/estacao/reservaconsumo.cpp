#include "production/estacao/reservaconsumo.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"

#include <QCoreApplication>
#include <algorithm>

namespace zeran {

namespace reservaconsumo::sql {

// Locks the boxes in id order: the sort runs below the row locks, so every recording takes them
// in the same order and two recordings never hold one box each while waiting for the other's.
// A row that was changed while this one waited comes back at its newest committed version, so
// `cancelado` is current.
const char* const TravaCaixas = R"(SELECT le.id_lote_entrada, coalesce(le.cancelado, 0) AS cancelado
  FROM zeran_pcp.lote_entrada le
 WHERE le.id_lote_entrada = ANY (CAST(:ids AS bigint[]))
 ORDER BY le.id_lote_entrada
   FOR UPDATE OF le)";

// A statement of its own, run once the boxes are locked. A subquery of the locking statement
// would read with the snapshot taken before the wait, and miss the weighing the other station
// committed meanwhile (READ COMMITTED re-reads only the locked rows themselves).
const char* const CaixasPesadas = R"(SELECT count(*)
  FROM zeran_pec.pesagem_desossa p
 WHERE p.id_lote_entrada = ANY (CAST(:ids AS bigint[])))";

// The piece flags are kept on the record itself by the quarters' trigger, which updates this row:
// the lock waits for a quarter being made elsewhere, and the flags come back as it left them.
const char* const TravaRegistroAbate = R"(SELECT r.a1, r.a2, r.a3, r.b1, r.b2, r.b3
  FROM zeran_pec.registro_abate r
 WHERE r.id_registro_abate = :id_registro_abate
   FOR UPDATE)";

const char* const PesagensGravadas = R"(SELECT count(*)
  FROM zeran_pec.pesagem_desossa p
 WHERE p.id_pesagem_desossa = ANY (CAST(:ids AS bigint[])))";

} // namespace reservaconsumo::sql

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ReservaConsumo", text);
}

// Ascending, without zeros (no box) or repeats: the lock order, and the count every id must meet.
QList<qlonglong> idsOrdenados(const QList<qlonglong>& ids)
{
    QList<qlonglong> out;
    out.reserve(ids.size());
    for (const qlonglong id : ids) {
        if (id != 0)
            out.append(id);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A PostgreSQL array literal of numbers, bound as one text value: the query layer binds scalars
// only, and the numbers come from the program, never from input.
QString listaArray(const QList<qlonglong>& ids)
{
    QStringList partes;
    partes.reserve(ids.size());
    for (const qlonglong id : ids)
        partes.append(QString::number(id));
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool caixasLivres(const QSqlDatabase& db, const QList<qlonglong>& ids)
{
    const QString lista = listaArray(ids);
    Query trava(db, QString::fromUtf8(reservaconsumo::sql::TravaCaixas), Query::Reused);
    trava.bind(QStringLiteral("ids"), lista);
    trava.exec();
    qsizetype travadas = 0;
    while (trava.next()) {
        ++travadas;
        if (trava.value(1).toInt() != 0)
            return false;
    }
    // A box that is gone (undone or split meanwhile) can no longer be consumed either.
    if (travadas != ids.size())
        return false;

    Query pesadas(db, QString::fromUtf8(reservaconsumo::sql::CaixasPesadas), Query::Reused);
    pesadas.bind(QStringLiteral("ids"), lista);
    return pesadas.scalar().toLongLong() == 0;
}

bool quartoLivre(const QSqlDatabase& db, const ReservaConsumo::Quarto& quarto)
{
    if (quarto.banda < 1 || quarto.banda > 2 || quarto.tipoPeca < 1 || quarto.tipoPeca > 3)
        throw Error(tr("Peça de carcaça inválida: banda %1, tipo de peça %2.")
                        .arg(quarto.banda)
                        .arg(quarto.tipoPeca));
    Query trava(db, QString::fromUtf8(reservaconsumo::sql::TravaRegistroAbate), Query::Reused);
    trava.bind(QStringLiteral("id_registro_abate"), quarto.idRegistroAbate);
    trava.exec();
    if (!trava.next())
        throw Error(tr("Registro Abate (%1) não encontrado!").arg(quarto.idRegistroAbate));
    // Columns a1, a2, a3, b1, b2, b3: side A is 1, side B is 2.
    const int coluna = (quarto.banda - 1) * 3 + (quarto.tipoPeca - 1);
    return trava.value(coluna).toInt() == 0;
}

} // namespace

ResultadoReserva reservarConsumo(const QSqlDatabase& db, const ReservaConsumo& reserva)
{
    // Boxes first, then the slaughter record: one order for every recording.
    const QList<qlonglong> caixas = idsOrdenados(reserva.caixas);
    if (!caixas.isEmpty() && !caixasLivres(db, caixas))
        return ResultadoReserva::caixaTomada;
    // Slaughter records in id order too; a record is locked once per piece, which is harmless.
    QList<ReservaConsumo::Quarto> quartos = reserva.quartos;
    std::sort(quartos.begin(), quartos.end(), [](const auto& a, const auto& b) {
        return std::tie(a.idRegistroAbate, a.banda, a.tipoPeca) <
               std::tie(b.idRegistroAbate, b.banda, b.tipoPeca);
    });
    for (const ReservaConsumo::Quarto& q : quartos)
        if (!quartoLivre(db, q))
            return ResultadoReserva::quartoTomado;
    return ResultadoReserva::reservado;
}

bool pesagensGravadas(const QSqlDatabase& db, const QList<qlonglong>& idsPesagem)
{
    const QList<qlonglong> ids = idsOrdenados(idsPesagem);
    if (ids.isEmpty())
        return false;
    Query q(db, QString::fromUtf8(reservaconsumo::sql::PesagensGravadas), Query::Reused);
    q.bind(QStringLiteral("ids"), listaArray(ids));
    const qlonglong gravadas = q.scalar().toLongLong();
    if (gravadas == 0)
        return false;
    if (gravadas == ids.size())
        return true;
    throw Error(tr("Só %1 de %2 pesagens da confirmação estão gravadas: a gravação ficou pela "
                   "metade. Verifique as pesagens %3.")
                    .arg(gravadas)
                    .arg(ids.size())
                    .arg(listaArray(ids).mid(1).chopped(1)));
}

} // namespace zeran
