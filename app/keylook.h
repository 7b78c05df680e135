#pragma once

class QWidget;

namespace pelkin {

// Gives the keys on the panel their glyphs and, on a dark palette, caption
// colours that stay legible on its key colour.
void dressKeys(QWidget& keyPanel);

} // namespace pelkin
