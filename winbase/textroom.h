#pragma once

class QWidget;

namespace pelkin {

// Makes a form of fixed geometry tall enough for the font it is shown in: each
// label, field and captioned button too short for its text grows to the height
// its font needs, what lies below it moves down by as much, and the controls
// that hold them grow with them. A form whose text has room stays as drawn.
void makeRoomForText(QWidget& form);

} // namespace pelkin
