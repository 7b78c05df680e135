#pragma once

class QWidget;

namespace pelkin {

// Gives a top-level window the program's icon: the 32 px one at once, every
// size shipped once its first contents are on the screen. Reading and
// converting the large sizes would otherwise delay the window's appearance.
void setShippedIcon(QWidget& window);

} // namespace pelkin
