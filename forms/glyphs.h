#pragma once
// Tool-bar glyphs, drawn in code so the library carries no borrowed artwork.

#include <QIcon>

namespace zeran {

enum class Glyph
{
    Exit,
    Search,
    Details,
    Print,
    Chart,
    Ok,
    Cancel,
    Preview,
    Export,
    Mail,
    Copy
};

QIcon glyph(Glyph which);

} // namespace zeran
