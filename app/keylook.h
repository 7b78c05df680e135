#pragma once

class QLabel;
class QMenuBar;
class QWidget;

namespace pelkin {

// The face is laid out in pixels, so its fonts are sized in pixels too. Set on
// each control rather than through a style sheet, which would cost the
// program's start more than the rest of the window.

// Gives the keys on the panel their captions' size, weight and colour and
// their glyphs; on a dark palette the colours stay legible on its key colour.
void dressKeys(QWidget& keyPanel);

// Bright green digits on black, sunk into the window.
void dressDisplay(QLabel& display);

void dressMenuBar(QMenuBar& bar);

} // namespace pelkin
