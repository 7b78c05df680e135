#pragma once

#include <QColor>

class QPalette;

namespace pelkin {

// WCAG 2 relative luminance and contrast ratio (1 to 21).
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// A palette is dark when its window colour is, as dark desktop themes make it.
bool isDarkPalette(const QPalette& palette);

// The wanted colour, or the least blend of it towards white or black (whichever
// stands further from the background) that reaches the minimum contrast.
QColor legibleOn(const QColor& wanted, const QColor& background, double minimum);

// The most saturated sky blue, at full brightness, that reaches the minimum
// contrast: it stays plainly blue where a blend of blue towards white would
// turn into a bluish white.
QColor legibleBlueOn(const QColor& background, double minimum);

// The caption colours of the keys against the palette's button colour: the
// face's own colours on a light palette, legible ones on a dark palette, where
// the function keys' caption is a blue as bright as needed, and the disabled
// caption is a grey that is plainly dimmer than the others.
struct KeyColours {
    QColor blue;
    QColor window;
    QColor disabled;
};
KeyColours keyColours(const QPalette& palette);

} // namespace pelkin
