#pragma once
// The ERP stores colours as the platform's BGR numbers: 6956042 (0x6A240A) is red 10, green 36,
// blue 106.

#include <QColor>

namespace zeran {

constexpr QRgb rgbFromTColor(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline QColor fromTColor(quint32 bgr)
{
    return QColor(rgbFromTColor(bgr));
}

} // namespace zeran
