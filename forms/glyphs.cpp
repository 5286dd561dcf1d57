/*
 * Draws each tool-bar glyph as vector strokes on a transparent 32-pixel square and wraps the
 * result in an icon. glyph creates the pixmap, turns on antialiasing and hands the painter to
 * draw, which chooses the shapes for one Glyph value. draw works in fixed coordinates on a 0..32
 * grid, so those coordinates and kSize must change together.
 */
#include "forms/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zeran {

namespace {

// Side of the square pixmap in pixels. Every coordinate in draw assumes this 32-pixel grid.
constexpr int kSize = 32;
const QColor kNavy(0, 0, 128);

void draw(QPainter& p, Glyph which)
{
    // One round-capped navy pen serves most glyphs. Cases that need a thicker stroke or another
    // colour change this local pen and call setPen again, because the painter keeps its own copy
    // of the pen.
    QPen pen(kNavy, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // No fill by default, so rectangles and ellipses are outlines. Print, Chart, Preview and Copy
    // set a brush before their filled shapes.
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case Glyph::Exit:
        p.drawRect(QRectF(5, 4, 14, 24));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
        break;
    case Glyph::Search:
        p.drawEllipse(QRectF(5, 5, 15, 15));
        pen.setWidthF(4);
        p.setPen(pen);
        p.drawLine(QPointF(18, 18), QPointF(27, 27));
        break;
    case Glyph::Details:
        // Three rows at y 8, 16 and 24, each a dot drawn with the 2.6-wide round pen and a line to
        // its right.
        for (int y : {8, 16, 24}) {
            p.drawPoint(QPointF(6, y));
            p.drawLine(QPointF(11, y), QPointF(27, y));
        }
        break;
    case Glyph::Print:
        p.drawRect(QRectF(9, 4, 14, 8));
        p.drawRect(QRectF(4, 12, 24, 11));
        // The white sheet is drawn after the body and filled, so it covers the part of the body
        // beneath it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 9));
        break;
    case Glyph::Chart:
        p.drawLine(QPointF(5, 27), QPointF(28, 27));
        p.setBrush(kNavy);
        p.drawRect(QRectF(8, 17, 4, 10));
        p.drawRect(QRectF(15, 9, 4, 18));
        p.drawRect(QRectF(22, 13, 4, 14));
        break;
    case Glyph::Ok:
        pen.setColor(QColor(0, 110, 0));
        pen.setWidthF(4);
        p.setPen(pen);
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
        break;
    case Glyph::Cancel:
        pen.setColor(QColor(170, 0, 0));
        pen.setWidthF(4);
        p.setPen(pen);
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    // This case is braced because the QPainterPath local needs its own scope inside the switch.
    case Glyph::Preview: {
        QPainterPath eye;
        eye.moveTo(3, 16);
        // Two quadratic curves run between (3,16) and (29,16). One bends up through control point
        // (16,3) and the other bends down through (16,29), closing the eye outline.
        eye.quadTo(16, 3, 29, 16);
        eye.quadTo(16, 29, 3, 16);
        p.drawPath(eye);
        p.setBrush(kNavy);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    }
    case Glyph::Export:
        p.drawRect(QRectF(4, 8, 16, 20));
        p.drawLine(QPointF(14, 14), QPointF(28, 14));
        p.drawLine(QPointF(23, 9), QPointF(28, 14));
        p.drawLine(QPointF(23, 19), QPointF(28, 14));
        break;
    case Glyph::Mail:
        p.drawRect(QRectF(4, 8, 24, 17));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(16, 18), QPointF(28, 8)}));
        break;
    case Glyph::Copy:
        p.drawRect(QRectF(5, 5, 14, 17));
        // The white fill hides the overlapped corner of the first rectangle, so the second one
        // reads as lying on top.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 11, 14, 17));
        break;
    }
}

} // namespace

QIcon glyph(Glyph which)
{
    QPixmap pixmap(kSize, kSize);
    // Filled transparent so only the strokes show on any background, since a new QPixmap's content
    // is undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, which);
    // The painter is ended before the pixmap goes into the icon, so all drawing on it is finished.
    p.end();
    return QIcon(pixmap);
}

} // namespace zeran
