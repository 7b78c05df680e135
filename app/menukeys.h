#pragma once

class QMainWindow;
class QMenu;

namespace pelkin {

// The menu bar's keys beside Alt and the items' mnemonics: F10 enters the bar
// as Alt pressed and released alone does, and Alt+1 and Alt+2 open "currency 1"
// and "currency 2", whose visible titles carry no mnemonic. The item that the
// keyboard highlights in the bar is drawn marked.
void addMenuKeys(QMainWindow& window, QMenu& currency1, QMenu& currency2);

} // namespace pelkin
