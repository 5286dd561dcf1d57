/*
 * Saves a widget as it currently renders to a PNG in the ZERAN_SCREENSHOTS folder, and does
 * nothing when that variable is unset.
 */
#include "tests/support/screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace zeran::test {

QString screenshotFolder()
{
    return qEnvironmentVariable("ZERAN_SCREENSHOTS");
}

bool screenshot(QWidget& w, const QString& name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return true;
    QCoreApplication::processEvents(); // pending layouts and paints first
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = w.grab().save(path);
    if (!saved)
        qWarning("screenshot %s not written", qPrintable(path));
    return saved;
}

} // namespace zeran::test
