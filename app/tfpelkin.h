#pragma once

#include "app/localeseparator.h"
#include "calc/calculator.h"
#include "currency/currencyrows.h"
#include "currency/currencytable.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace Ui {
class TFpelkin;
}

namespace pelkin {

class Tfabout;
class Tfaddcy;

// The calculator's face. Every control and key goes to one handler, which makes
// one engine call and then shows what the engine says.
class TFpelkin : public QMainWindow, public CurrencyRows {
    Q_OBJECT
public:
    // Tests hand in their own separator; the program uses the locale's.
    explicit TFpelkin(SeparatorSource separator = localeSeparator, QWidget* parent = nullptr);
    ~TFpelkin() override;

    void appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Handler = void (TFpelkin::*)(QObject* sender);

    void btnoperator(QObject* sender);
    void btnclearClick(QObject* sender);
    void FormCreate(QObject* sender);
    void zifferclick(QObject* sender);
    void btnceClick(QObject* sender);
    void FormKeyPress(QObject* sender, char key);
    void vorzeichenclick(QObject* sender);
    void btnenter(QObject* sender);
    void btnsquarerootClick(QObject* sender);
    void btncommaClick(QObject* sender);
    void btnprozentClick(QObject* sender);
    void eurodmClick(QObject* sender);
    void dmeuroClick(QObject* sender);
    void btnmcClick(QObject* sender);
    void btnmrClick(QObject* sender);
    void btnmsClick(QObject* sender);
    void btnmplusClick(QObject* sender);
    void About1Click(QObject* sender);
    void backspaceClick(QObject* sender);
    void FormKeyDown(QObject* sender, int virtualKey);
    void Exit1Click(QObject* sender);
    void Copy1Click(QObject* sender);
    void ATS1Click(QObject* sender);
    void ATS2Click(QObject* sender);
    void Addcurrency1Click(QObject* sender);
    void roundClick(QObject* sender);
    void Paste1Click(QObject* sender);
    void display1Click(QObject* sender);

    void bindControls();
    template <class Steps> void handle(Steps&& steps);
    void showcalculator();
    void setconvcaptions();
    void addCurrencyItems(std::size_t row, QObject* owner);
    QList<QAction*> currencyItems(CurrencyTable::Slot slot) const;
    void selectCurrency(CurrencyTable::Slot slot, QObject* sender);

    std::unique_ptr<Ui::TFpelkin> ui;
    SeparatorSource separator_;
    Calculator calc_;
    // Built by FormCreate, so its rate texts carry the separator of that moment.
    std::optional<CurrencyTable> table_;
    std::array<QMenu*, 2> currencyMenus_{};
    std::array<QActionGroup*, 2> currencyGroups_{};
    // The checked item of each menu as the handlers last left it; Qt moves the
    // mark on a click before the handler has read the rate.
    std::array<QAction*, 2> selected_{};
};

// The three windows, created once at start-up in this order.
extern TFpelkin* Fpelkin;
extern Tfabout* fabout;
extern Tfaddcy* faddcy;

// Centres a window on its screen, never past the top or left edge.
void centreOnScreen(QWidget& window);

} // namespace pelkin
