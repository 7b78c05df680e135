#pragma once

#include "addcy/currencyrows.h"
#include "calc/separator.h"
#include "winbase/errorbox.h"
#include "winbase/ondemanddialog.h"

#include <memory>

class QKeyEvent;
class QMouseEvent;
namespace Ui {
class Tfaddcy;
}

namespace pelkin {

// The add-currency dialog: a rate per euro and a three-letter symbol. OK appends
// them as one more row of the currency table; Cancel, Esc and closing add nothing.
class Tfaddcy : public OnDemandDialog {
    Q_OBJECT
public:
    Tfaddcy(CurrencyRows& rows, SeparatorSource separator, ErrorReporter errors = showErrorBox,
            QWidget* parent = nullptr);
    ~Tfaddcy() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm() override;
    bool clickLeavesSymbol(const QMouseEvent& click);

    void FormShow();
    bool rateKeyPress(const QKeyEvent& key);
    void Paste1Click();
    void Button1Click();
    void Button2Click();

    std::unique_ptr<Ui::Tfaddcy> ui;
    CurrencyRows& rows_;
    SeparatorSource separator_;
    ErrorReporter errors_;
    bool shownBefore_ = false;
};

} // namespace pelkin
