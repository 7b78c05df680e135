#pragma once

#include <QColor>
#include <QIcon>

namespace pelkin {

enum class Glyph { squareRoot, backspace };

// The key glyph drawn as vector paths in a 16 × 16 design, so that it is sharp
// at every scale, in the given colour.
QIcon glyphIcon(Glyph glyph, const QColor& colour);

} // namespace pelkin
