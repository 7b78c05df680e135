#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pelkin {

// Qt's own options that say where the window goes.
struct WindowPlace {
    QString platform;
    QString display;
};

// Reads the command line before any window exists. Returns the exit status
// when the program ends here (--help, --version, a bad option), or nothing when
// it goes on with argc and argv unchanged for QApplication, which takes Qt's own
// options from them; `place` gets -platform and -display.
std::optional<int> readCommandLine(int argc, char* argv[], WindowPlace& place);

// The one line, ending in a newline, that says why Qt could not open a window
// at `place`: `serverTrouble` when the start guard found what is wrong with a
// display server, or else which display server did not answer, or which
// platform failed. Asked only once Qt has failed, so no probe of ours ever
// comes before Qt's own connection.
std::string windowProblem(const WindowPlace& place, const std::string& serverTrouble = {});

} // namespace pelkin
