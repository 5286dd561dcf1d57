/*
 * Paints a BandReport on a paged device through a private Painter that keeps a running vertical
 * position on the current page and a page count. run draws the title and column header, then each
 * model row, opening a group band when the group column's value changes and adding the sum columns
 * into group and overall totals, and ends with the summary band and the last footer. Each band
 * first asks ensure for its height, and newPage closes a page with its footer and repeats the
 * column header.
 */
#include "forms/report.h"

#include "host/core/errors.h"
#include "host/core/formatsettings.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <map>

namespace zeran {

namespace {

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

class Painter
{
public:
    Painter(QPagedPaintDevice& device, const BandReport& report)
        : m_device(device)
        , m_report(report)
        , m_painter(&device)
    {
        if (!m_painter.isActive()) // an unwritable file, a printer that went away
            throw Error(
                QCoreApplication::translate("zeran", "Não foi possível gerar o relatório."));
        const double dpi = device.logicalDpiY();
        // Device pixels per millimetre: at 300 dpi this is about 11.81, so mm(10) is 118 after
        // truncation.
        m_mm = dpi / 25.4;
        const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
        m_width = page.width();
        // The last 10 mm of the paint rectangle are kept for the page footer; bands stop above
        // m_bottom.
        m_bottom = page.height() - mm(10);
        m_font = m_painter.font();
        m_font.setPointSizeF(report.fontPoints);
        m_painter.setFont(m_font);
        m_lineHeight = m_painter.fontMetrics().height() * 1.15;
    }

    int run()
    {
        startPage();
        titleBand();
        columnHeader();
        const QAbstractItemModel* model = m_report.model;
        const int rows = model ? model->rowCount() : 0;
        QVariant group;
        std::map<int, double> groupSums, totalSums;
        for (int r = 0; r < rows; ++r) {
            // Groups follow runs of equal values in row order: unless the model is sorted by the
            // group column, one value can open several groups.
            if (m_report.groupColumn >= 0) {
                const QVariant g = model->data(model->index(r, m_report.groupColumn));
                if (r == 0 || g != group) {
                    if (r > 0)
                        sumsBand(Texto::tr("Total do grupo:"), groupSums, -1);
                    groupSums.clear();
                    group = g;
                    groupHeader(g.toString());
                }
            }
            detail(r);
            for (int c : m_report.sumColumns) {
                // Values are read in EditRole and summed by model column; a value that does not
                // convert to a number adds 0.
                const double v = model->data(model->index(r, c), Qt::EditRole).toDouble();
                groupSums[c] += v;
                totalSums[c] += v;
            }
        }
        if (m_report.groupColumn >= 0 && rows > 0)
            sumsBand(Texto::tr("Total do grupo:"), groupSums, -1);
        // With no rows this still draws the total band with a count of 0 when countInSummary is
        // set.
        sumsBand(Texto::tr("Total:"), totalSums, m_report.countInSummary ? rows : -1);
        // Earlier pages got their footer from newPage; this one is for the last page.
        pageFooter();
        m_painter.end();
        return m_page;
    }

private:
    int mm(double v) const { return int(v * m_mm); }

    void startPage()
    {
        ++m_page;
        m_y = 0;
    }

    void newPage()
    {
        // The footer belongs to the page being closed, and only the column titles, not the title
        // band, start the new one.
        pageFooter();
        m_device.newPage();
        startPage();
        columnHeader();
    }

    void ensure(double height)
    {
        // A band that does not fit above m_bottom moves whole to a new page, so no band is split.
        if (m_y + height > m_bottom)
            newPage();
    }

    void titleBand()
    {
        QFont big = m_font;
        big.setPointSizeF(m_report.fontPoints + 5);
        big.setBold(true);
        m_painter.setFont(big);
        const int h = m_painter.fontMetrics().height();
        m_painter.drawText(QRectF(0, m_y, m_width, h), Qt::AlignHCenter, m_report.title);
        m_y += h * 1.4;
        m_painter.setFont(m_font);
        for (const auto& [label, value] : m_report.headerFields) {
            QFont bold = m_font;
            bold.setBold(true);
            m_painter.setFont(bold);
            const int lw = m_painter.fontMetrics().horizontalAdvance(label) + mm(2);
            m_painter.drawText(QRectF(0, m_y, lw, m_lineHeight), Qt::AlignLeft, label);
            m_painter.setFont(m_font);
            m_painter.drawText(QRectF(lw, m_y, m_width - lw, m_lineHeight), Qt::AlignLeft, value);
            m_y += m_lineHeight;
        }
        m_y += m_lineHeight * 0.5;
    }

    void columnHeader()
    {
        QFont bold = m_font;
        bold.setBold(true);
        m_painter.setFont(bold);
        double x = 0;
        for (const ReportColumn& c : m_report.columns) {
            // Each column keeps 1 mm of its width as a gutter, while x advances by the full width,
            // as in detail and sumsBand.
            m_painter.drawText(QRectF(x, m_y, mm(c.widthMm) - mm(1), m_lineHeight),
                               c.align | Qt::AlignVCenter, c.title);
            x += mm(c.widthMm);
        }
        m_y += m_lineHeight;
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_y += mm(1);
        m_painter.setFont(m_font);
    }

    void groupHeader(const QString& text)
    {
        // Asks for two lines so a group header is not left at the foot of a page with no row under
        // it.
        ensure(m_lineHeight * 2);
        QFont bold = m_font;
        bold.setBold(true);
        m_painter.setFont(bold);
        m_painter.drawText(QRectF(0, m_y, m_width, m_lineHeight), Qt::AlignLeft, text);
        m_painter.setFont(m_font);
        m_y += m_lineHeight;
    }

    void detail(int row)
    {
        const QAbstractItemModel* model = m_report.model;
        double height = m_lineHeight;
        QList<QString> texts;
        for (const ReportColumn& c : m_report.columns) {
            const QString text =
                displayText(model->data(model->index(row, c.modelColumn), Qt::EditRole));
            texts << text;
            // A memo column makes the row as tall as its wrapped text plus 15 percent of a line;
            // other columns stay one line high.
            if (c.memo)
                height =
                    qMax(height, memoHeight(text, mm(c.widthMm) - mm(1)) + m_lineHeight * 0.15);
        }
        ensure(height);
        double x = 0;
        for (qsizetype i = 0; i < m_report.columns.size(); ++i) {
            const ReportColumn& c = m_report.columns[i];
            const QRectF cell(x, m_y, mm(c.widthMm) - mm(1), height);
            if (c.memo)
                m_painter.drawText(cell, texts[i], memoOption(c.align));
            else
                m_painter.drawText(cell, int(c.align), texts[i]);
            x += mm(c.widthMm);
        }
        m_y += height;
    }

    // Memos wrap at word boundaries, and inside a word too long for the column: no text is lost.
    static QTextOption memoOption(Qt::Alignment align)
    {
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    double memoHeight(const QString& text, double width) const
    {
        // Measured with the painter's current font, on the same device and at the cell's width, so
        // the height matches what drawText wraps.
        QTextLayout layout(text, m_painter.font(), m_painter.device());
        layout.setTextOption(memoOption(Qt::AlignLeft));
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
        return height;
    }

    void sumsBand(const QString& label, const std::map<int, double>& sums, int count)
    {
        // A band with no sum and no count is skipped, so group totals appear only when sumColumns
        // is not empty.
        if (sums.empty() && count < 0)
            return;
        ensure(m_lineHeight * 1.5);
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        QFont bold = m_font;
        bold.setBold(true);
        m_painter.setFont(bold);
        QString first = label;
        if (count >= 0)
            first += u' ' + QString::number(count);
        double x = 0;
        bool labelDrawn = false;
        for (const ReportColumn& c : m_report.columns) {
            // Sums are found by each column's model column, so a summed model column that no
            // report column shows is not printed.
            const auto it = sums.find(c.modelColumn);
            if (it != sums.end())
                m_painter.drawText(QRectF(x, m_y, mm(c.widthMm) - mm(1), m_lineHeight), c.align,
                                   formatFloat(QStringLiteral("#,##0.000"), it->second));
            else if (!labelDrawn) {
                // The label goes in the first column without a sum and may run to the right edge;
                // when every column has a sum it is not drawn.
                m_painter.drawText(QRectF(x, m_y, m_width - x, m_lineHeight), Qt::AlignLeft, first);
                labelDrawn = true;
            }
            x += mm(c.widthMm);
        }
        m_painter.setFont(m_font);
        m_y += m_lineHeight * 1.5;
    }

    void pageFooter()
    {
        // Sits 2 mm below m_bottom, inside the 10 mm kept for it, with caption, emission date and
        // page number aligned left, centre and right in one band.
        const double y = m_bottom + mm(2);
        m_painter.drawLine(QPointF(0, y), QPointF(m_width, y));
        const QRectF band(0, y + mm(1), m_width, m_lineHeight);
        m_painter.drawText(band, Qt::AlignLeft, m_report.footerCaption);
        m_painter.drawText(band, Qt::AlignHCenter,
                           Texto::tr("Emissão:") + u' ' + dateToStr(m_report.emissionDate));
        m_painter.drawText(band, Qt::AlignRight,
                           Texto::tr("Pag.:") + u' ' + QString::number(m_page));
    }

    QPagedPaintDevice& m_device;
    const BandReport& m_report;
    QPainter m_painter;
    QFont m_font;
    double m_mm = 1;
    double m_width = 0;
    double m_bottom = 0;
    double m_lineHeight = 10;
    double m_y = 0;
    int m_page = 0;
};

} // namespace

int BandReport::render(QPagedPaintDevice& device) const
{
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(orientation);
    layout.setUnits(QPageLayout::Millimeter); // before the margins, which are in these units
    layout.setMargins(QMarginsF(10, 10, 10, 10));
    if (!device.setPageLayout(layout)) {
        // A printer whose minimum margins are larger keeps its own; the report still fits.
        device.setPageOrientation(orientation);
    }
    // The layout is set before Painter is built, because its constructor reads the page size from
    // the device; an Error thrown there reaches the caller.
    return Painter(device, *this).run();
}

} // namespace zeran
