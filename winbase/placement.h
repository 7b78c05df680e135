#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pelkin {

// Where a window of `size` stands centred in `area`, never past its top or left edge.
QPoint centredIn(const QRect& area, const QSize& size);

// Centres a window on its screen, frame included.
void centreOnScreen(QWidget& window);

} // namespace pelkin
