#pragma once

#include "addcy/currencyrows.h"
#include "app/currencymenus.h"
#include "app/localeseparator.h"
#include "calc/calculator.h"
#include "currency/currencytable.h"
#include "winbase/errorbox.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QDialog;

namespace Ui {
class TFpelkin;
}

namespace pelkin {

// The calculator's face. Every control and key goes to one handler, which makes
// one engine call and then shows what the engine says.
class TFpelkin : public QMainWindow, public CurrencyRows {
    Q_OBJECT
public:
    // Tests hand in their own separator and error reporter; the program uses the
    // locale's and the error box.
    explicit TFpelkin(SeparatorSource separator = localeSeparator, ErrorReporter errors = showErrorBox,
                      QWidget* parent = nullptr);
    ~TFpelkin() override;

    // The windows that the menu opens, created after this one; a menu item
    // whose window was never handed over reports so in the error box.
    void setAboutBox(QDialog& about);
    void setAddCurrencyDialog(QDialog& addCurrency);

    void appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab is a key of the keyboard map, never a move between controls.
    bool focusNextPrevChild(bool next) override;

private:
    using Handler = void (TFpelkin::*)(QObject* sender);

    void FormCreate(QObject* sender);
    // A typed character, and a key that types none, by Qt's name for it.
    void FormKeyPress(QObject* sender, QChar key);
    void FormKeyDown(QObject* sender, int key);
    void eurodmClick(QObject* sender);
    void dmeuroClick(QObject* sender);
    void About1Click(QObject* sender);
    void Exit1Click(QObject* sender);
    void Copy1Click(QObject* sender);
    void ATS1Click(QObject* sender);
    void ATS2Click(QObject* sender);
    void Addcurrency1Click(QObject* sender);
    void Paste1Click(QObject* sender);

    void bindControls();
    template <class Control, class Signal> void bind(Control* control, Signal signal, Handler handler);
    template <class Steps> void handle(Steps&& steps);
    void pressMapped(int qtKey);
    void showcalculator();
    void setconvcaptions();
    void addCurrencyItems(std::size_t row, QObject* owner);
    void selectCurrency(CurrencyTable::Slot slot, QObject* sender);

    std::unique_ptr<Ui::TFpelkin> ui;
    SeparatorSource separator_;
    ErrorReporter errors_;
    Calculator calc_;
    // Built by FormCreate, so its rate texts carry the separator of that moment.
    std::optional<CurrencyTable> table_;
    std::optional<CurrencyMenus> menus_;
    QDialog* about_ = nullptr;
    QDialog* addCurrency_ = nullptr;
    // Set while a typed digit or separator is handled: the screen reader has
    // echoed the key, and the display does not say it again.
    bool echoed_ = false;
};

} // namespace pelkin
