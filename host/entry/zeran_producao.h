#pragma once
/* The production-entry library's three entry points, for host applications.
 *
 * Calling order: load the library; call DBSync once the host is logged in to the ERP database
 * (and again whenever its connection changes); call Ex_F_PesagemDesossa each time the user opens
 * the function; call LibExit before unloading the library. All three run on the host's GUI
 * thread, after the host's QApplication exists; the library creates no QApplication of its own.
 *
 * Ex_F_PesagemDesossa's second argument: non-zero runs the production entry list modally and
 * returns once it is closed; zero shows it and returns at once.
 *
 * Call LibExit only once the library's windows are closed, from the host's own code (never from
 * inside a window of the library). A list opened without waiting that is still open, with any
 * window over it (the weighing station, a message), is closed by LibExit without asking anything.
 * It is deleted at once when none of its handlers is running; when LibExit was called while one
 * waited in a modal loop (a host timer firing under the station), it is deleted only after that
 * handler has returned, once control is back in the host's event loop, and the host must let that
 * loop run before unloading the library.
 *
 * DBSync's second argument is a pointer to the host's open QSqlDatabase. The library works on a
 * copy of it: the same connection and server session, so what the host wrote on its session
 * before the call (the hand-over rows of zeran.zeran_session) is what the library reads.
 * The first and third arguments of DBSync and the first of Ex_F_PesagemDesossa are not used.
 *
 * A lost connection: the library re-establishes a lost session of the connection it was handed
 * (libpq's PQreset on that connection, with the parameters libpq kept, the password included),
 * bounded to a few seconds, at the next action of the operator; it then runs again what Qt's
 * driver runs at open and puts back what the host had set up on the session when it called
 * DBSync (its SET ROLE, the company of pkg_zeran.set_empresa, DateStyle and lc_numeric). The
 * action in flight when the connection was lost is reported as not done; nothing is retried.
 * Every QSqlQuery of the host stays valid, but its server-side prepared statement is gone.
 * A cut cable is only noticed when TCP gives up, so hand over a connection opened with libpq's
 * keep-alive options, e.g. setConnectOptions("keepalives=1;keepalives_idle=30;"
 * "keepalives_interval=10;keepalives_count=3;tcp_user_timeout=60000;connect_timeout=10").
 */

#ifdef __cplusplus
extern "C" {
#endif

void DBSync(void* unused1, void* hostDatabase, void* unused2);
void Ex_F_PesagemDesossa(void* unused, unsigned char modal);
void LibExit(void);

typedef void (*DBSyncFn)(void*, void*, void*);
typedef void (*ExFPesagemDesossaFn)(void*, unsigned char);
typedef void (*LibExitFn)(void);

#ifdef __cplusplus
}
#endif
