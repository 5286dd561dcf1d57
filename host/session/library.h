#pragma once
// The library's lifecycle behind the three exported functions, callable without the plug-in
// boundary (tests, and a host linking the library directly).

#include <QDateTime>
#include <QSqlDatabase>

namespace zeran {

// DBSync: adopt the host's session, consume its hand-over rows and activate the language they
// name. On failure the previous session and parameters stay as they were.
void syncWithHost(const QSqlDatabase& host);

// The list opens only when the server's clock is within 3 hours of the local one; exactly
// 3 hours still opens it.
bool serverClockAcceptable(const QDateTime& server, const QDateTime& local);
// Reads the server clock; when it is too far from local, shows the warning and returns false.
bool checkServerClock(const QDateTime& local = QDateTime::currentDateTime());

// LibExit: releases the library-wide objects.
void releaseLibrary();

} // namespace zeran
