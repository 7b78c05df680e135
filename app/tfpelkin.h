#pragma once

#include "addcy/currencyrows.h"
#include "app/currencymenus.h"
#include "app/localeseparator.h"
#include "calc/calculator.h"
#include "currency/currencytable.h"
#include "winbase/errorbox.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <type_traits>

class QAbstractButton;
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
    // The two conversion keys, and the items of both currency menus.
    void conversionClick(QObject* sender, Conversion direction);
    void About1Click(QObject* sender);
    void Exit1Click(QObject* sender);
    void Copy1Click(QObject* sender);
    void currencyClick(QObject* sender, CurrencyTable::Slot slot);
    void Addcurrency1Click(QObject* sender);
    void Paste1Click(QObject* sender);

    void bindControls();
    template <class Control, class Signal, class... Args>
    void bind(Control* control, Signal signal, void (TFpelkin::*handler)(QObject*, Args...),
              std::type_identity_t<Args>... args);
    template <class Steps> void handle(Steps&& steps);
    void pressMapped(std::optional<Key> key);
    void showcalculator();
    void setconvcaptions();
    void addCurrencyItems(std::size_t row, QObject* owner);

    std::unique_ptr<Ui::TFpelkin> ui;
    SeparatorSource separator_;
    ErrorReporter errors_;
    Calculator calc_;
    // Built by FormCreate, so its rate texts carry the separator of that moment.
    std::optional<CurrencyTable> table_;
    std::optional<CurrencyMenus> menus_;
    // By direction, as the key table binds them.
    std::array<QAbstractButton*, 2> conversionKeys_{};
    QDialog* about_ = nullptr;
    QDialog* addCurrency_ = nullptr;
    // Set while a typed digit or separator is handled: the screen reader has
    // echoed the key, and the display does not say it again.
    bool echoed_ = false;
};

} // namespace pelkin
