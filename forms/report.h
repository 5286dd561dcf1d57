#pragma once
// A small banded report: a title band on the first page, a page header with the column titles on
// every page, the detail rows of a model (memo columns wrap), optional groups with their sums, a
// summary band with the totals, and a page footer with a caption, the emission date and the page
// number. It paints on any paged device: a printer, or a PDF writer for exports and tests.

#include <QAbstractItemModel>
#include <QDate>
#include <QPageLayout>
#include <QString>
#include <utility>

class QPagedPaintDevice;

namespace zeran {

struct ReportColumn
{
    QString title;
    int modelColumn = 0;
    double widthMm = 30;
    Qt::Alignment align = Qt::AlignLeft;
    bool memo = false; // wraps over as many lines as it needs
};

class BandReport
{
public:
    QString title;
    QList<std::pair<QString, QString>> headerFields; // label, value ("Empresa:", …)
    QList<ReportColumn> columns;
    const QAbstractItemModel* model = nullptr;
    int groupColumn = -1;  // model column whose changes start a group; -1 for none
    QList<int> sumColumns; // model columns summed per group and in the summary
    bool countInSummary = true;
    QString footerCaption;
    QDate emissionDate = QDate::currentDate();
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double fontPoints = 9;

    // Paints every page; returns the page count.
    int render(QPagedPaintDevice& device) const;
};

} // namespace zeran
