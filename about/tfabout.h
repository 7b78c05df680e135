#pragma once

#include "winbase/errorbox.h"
#include "winbase/ondemanddialog.h"

#include <memory>

namespace Ui {
class Tfabout;
}

namespace pelkin {

// The about box: program name, purpose, notice and contact lines. Hidden until
// shown modally; OK, Enter, Space and the close box close it, Escape does not.
class Tfabout : public OnDemandDialog {
    Q_OBJECT
public:
    explicit Tfabout(ErrorReporter errors = showErrorBox, QWidget* parent = nullptr);
    ~Tfabout() override;

protected:
    // There is no cancel button, so Escape has nothing to press.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm() override;
    void FormCreate(QObject* sender);
    void OkbtnClick(QObject* sender);

    std::unique_ptr<Ui::Tfabout> ui;
    ErrorReporter errors_;
};

} // namespace pelkin
