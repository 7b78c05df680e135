#pragma once

#include <QDialog>

namespace pelkin {

// A dialog whose form is built at its first showing: building it would cost
// every start, and most runs never open the dialog.
class OnDemandDialog : public QDialog {
public:
    void setVisible(bool visible) override
    {
        if (visible && !built_) {
            built_ = true;
            buildForm();
        }
        QDialog::setVisible(visible);
    }

protected:
    using QDialog::QDialog;

    virtual void buildForm() = 0;

private:
    bool built_ = false;
};

} // namespace pelkin
