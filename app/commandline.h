#pragma once

#include <optional>

namespace pelkin {

// Reads the command line and checks that a window can be opened, before any
// window exists: QApplication itself aborts when it finds no display.
// Returns the exit status when the program ends here (--help, --version, a bad
// option, no display), or nothing when it goes on with argc and argv unchanged
// for QApplication, which takes Qt's own options from them.
std::optional<int> readCommandLine(int argc, char* argv[]);

} // namespace pelkin
