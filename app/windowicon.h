#pragma once

#include <QIcon>

class QWidget;

namespace pelkin {

// Gives a top-level window the program's icon: the 32 px one at once, every
// size shipped once its first contents are on the screen. Reading and
// converting the large sizes would otherwise delay the window's appearance.
void setShippedIcon(QWidget& window);

// The program's icon: its bitmaps (pelkin-N.png) at their own sizes, which are
// the sizes it offers, and pelkin.svg drawn at any other. Without Qt's SVG
// reader the bitmaps serve every size as a plain icon's do.
QIcon shippedIcon();

} // namespace pelkin
