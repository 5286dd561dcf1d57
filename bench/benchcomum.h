#pragma once
// What the database benches share: set-up statements that must not fail, and the median of runs.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zeran::bench {

// Runs a set-up statement; a failure ends the bench, whose figures would mean nothing.
inline void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace zeran::bench
