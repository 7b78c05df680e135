#pragma once

class QWidget;

namespace pelkin {

// Gives the window's keys the shortcuts of the key table. None of them types a
// character that the keyboard map acts on: Ctrl+M types Return and Ctrl+H
// Backspace on X11 and Wayland, so neither is among them. A shortcut clicks its key, so a
// disabled key ignores it as it ignores the mouse, and each press or
// auto-repeat is one click. Tooltips and accessible descriptions name it; the
// tooltip also names a typed key where the key table says so.
void addShortcuts(QWidget& window);

} // namespace pelkin
