/*
 * Centres windows by their outer size, frame included.
 */
#include "winbase/placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pelkin {

QPoint centredIn(const QRect& area, const QSize& size)
{
    // A window 300 wide in an area 200 wide would start at -50; the 0 holds it at the left edge.
    return {area.x() + std::max(0, (area.width() - size.width()) / 2),
            area.y() + std::max(0, (area.height() - size.height()) / 2)};
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Must come before the move, which centres by the size set here.
    window.adjustSize();
    window.move(centredIn(screen->geometry(), window.frameGeometry().size()));
}

} // namespace pelkin
