#pragma once
// Pictures of windows for the documentation and for reviews, written only on request: set
// ZERAN_SCREENSHOTS to a folder. Without it nothing is written and every call succeeds, so a test
// takes its pictures unconditionally.

#include <QString>

class QWidget;

namespace zeran::test {

// The folder ZERAN_SCREENSHOTS names, or an empty string.
QString screenshotFolder();

// Saves w as it paints now to <folder>/<name>.png. False only when a requested picture could not
// be written.
bool screenshot(QWidget& w, const QString& name);

} // namespace zeran::test
