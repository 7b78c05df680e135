#include "app/tfpelkin.h"

#include "app/clipboardtext.h"
#include "app/keylook.h"
#include "app/keytable.h"
#include "app/menukeys.h"
#include "app/shortcuts.h"
#include "app/windowicon.h"
#include "ui_tfpelkin.h"
#include "winbase/errorbox.h"
#include "winbase/latin1.h"
#include "winbase/pelkinversion.h"
#include "winbase/textroom.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>

#include <stdexcept>

namespace pelkin {

// Given at construction: changing them later re-polishes every control.
constexpr Qt::WindowFlags mainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

TFpelkin::TFpelkin(SeparatorSource separator, ErrorReporter errors, QWidget* parent)
    : QMainWindow(parent, mainWindowFlags)
    , ui(std::make_unique<Ui::TFpelkin>())
    , separator_(std::move(separator))
    , errors_(std::move(errors))
    , calc_(separator_)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(mainCaption));
    setShippedIcon(*this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window keeps the focus, so every key reaches its key handlers.
    for (QAbstractButton* button : ui->Panel2->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    menus_.emplace(ui->currency1, ui->currency2, this);
    bindControls();
    dressKeys(*ui->Panel2);
    dressDisplay(*ui->display1);
    dressMenuBar(*ui->MainMenu1);
    addShortcuts(*this);
    addMenuKeys(*this, *ui->currency1, *ui->currency2);
    handle([this] { FormCreate(this); });
    makeRoomForText(*centralWidget());
    ui->display1->setFocus();
}

TFpelkin::~TFpelkin() = default;

void TFpelkin::setAboutBox(QDialog& about)
{
    about_ = &about;
}

void TFpelkin::setAddCurrencyDialog(QDialog& addCurrency)
{
    addCurrency_ = &addCurrency;
}

void TFpelkin::bindControls()
{
    for (const KeyControl& control : keyControls()) {
        QWidget* widget = formControl(*this, control);
        if (const Key* key = std::get_if<Key>(&control.action)) {
            const auto press = [this, key = *key] { handle([&] { calc_.press(key); }); };
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                connect(button, &QAbstractButton::clicked, this, press);
            else if (auto* display = qobject_cast<DisplayPanel*>(widget))
                connect(display, &DisplayPanel::clicked, this, press);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The conversion keys go to their handler, which reads the table.
            const Conversion direction = std::get<Conversion>(control.action);
            conversionKeys_[static_cast<std::size_t>(direction)] = button;
            bind(button, &QAbstractButton::clicked, &TFpelkin::conversionClick, direction);
        }
    }

    struct MenuBinding {
        decltype(&Ui::TFpelkin::Exit1) item;
        Handler handler;
    };
    static constexpr MenuBinding items[] = {
        {&Ui::TFpelkin::Exit1, &TFpelkin::Exit1Click},
        {&Ui::TFpelkin::Paste1, &TFpelkin::Paste1Click},
        {&Ui::TFpelkin::Copy1, &TFpelkin::Copy1Click},
        {&Ui::TFpelkin::Addcurrency1, &TFpelkin::Addcurrency1Click},
        {&Ui::TFpelkin::About1, &TFpelkin::About1Click},
    };
    for (const MenuBinding& binding : items)
        bind((*ui).*binding.item, &QAction::triggered, binding.handler);
}

// The handler gets the control as its sender, and what the control stands for.
template <class Control, class Signal, class... Args>
void TFpelkin::bind(Control* control, Signal signal, void (TFpelkin::*handler)(QObject*, Args...),
                    std::type_identity_t<Args>... args)
{
    connect(control, signal, this,
            [this, control, handler, args...] { handle([&] { (this->*handler)(control, args...); }); });
}

// Shows the engine's view when the steps end, also when one of them failed:
// what ran before the failure stays visible behind the error box.
template <class Steps> void TFpelkin::handle(Steps&& steps)
{
    struct ShowOnExit {
        TFpelkin& window;
        ~ShowOnExit() { window.showcalculator(); }
    };
    runHandler(errors_, [&] {
        const ShowOnExit show{*this};
        steps();
    });
}

void TFpelkin::showcalculator()
{
    ui->display1->setCaption(fromSingleByte(calc_.caption()),
                             echoed_ ? DisplayPanel::Voice::keyEcho : DisplayPanel::Voice::display);
    ui->btnmr->setEnabled(calc_.mrEnabled());
}

void TFpelkin::FormCreate(QObject*)
{
    ui->btncomma->setText(QString(QLatin1Char(separator_())));
    table_.emplace(separator_());
    for (std::size_t row = 0; row < table_->size(); ++row)
        addCurrencyItems(row, this);
    menus_->checkStartingRows();
}

void TFpelkin::addCurrencyItems(std::size_t row, QObject* owner)
{
    const std::array<QAction*, 2> items = menus_->appendRow(
        fromSingleByte(table_->symbol(row)), QString::fromStdString(table_->description(row, separator_())),
        separatorBefore(row), owner);
    for (const CurrencyTable::Slot slot : {CurrencyTable::currency1, CurrencyTable::currency2})
        bind(items[slot], &QAction::triggered, &TFpelkin::currencyClick, slot);
}

void TFpelkin::appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner)
{
    table_->append(toSingleByte(symbol), toSingleByte(rateText));
    addCurrencyItems(table_->size() - 1, owner);
}

void TFpelkin::FormKeyPress(QObject*, QChar key)
{
    // X11 and Wayland type Backspace, Return and Esc also with Ctrl+H, Ctrl+M
    // and Ctrl+[, and the engine's keys take those characters.
    if (key.unicode() <= 0xff)
        pressMapped(typedKey(static_cast<char>(key.unicode()), separator_()));
}

void TFpelkin::FormKeyDown(QObject*, int key)
{
    // Keys that type no character, as the characters they stand for.
    switch (key) {
    case Qt::Key_Backspace:
        return FormKeyPress(this, u'\b');
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FormKeyPress(this, u'\r');
    case Qt::Key_Escape:
        return FormKeyPress(this, QChar(0x1b));
    case Qt::Key_Delete:
        return pressMapped(Key::clearEntry);
    default:
        break;
    }
}

void TFpelkin::pressMapped(std::optional<Key> key)
{
    if (key) {
        echoed_ = isDigitKey(*key) || *key == Key::separator;
        calc_.press(*key);
    }
}

void TFpelkin::conversionClick(QObject*, Conversion direction)
{
    const ConversionFactors factors = table_->factors(direction);
    calc_.convert(factors.multiplier, factors.divisor);
}

void TFpelkin::About1Click(QObject*)
{
    if (!about_)
        throw std::logic_error("The about box was never handed to the main window");
    about_->exec();
}

void TFpelkin::Exit1Click(QObject*)
{
    QCoreApplication::quit();
}

void TFpelkin::Copy1Click(QObject*)
{
    QGuiApplication::clipboard()->setText(fromSingleByte(calc_.copytext()));
}

void TFpelkin::currencyClick(QObject* sender, CurrencyTable::Slot slot)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    // The mark belongs to the item only once the rate reads.
    menus_->restoreMark(slot);
    // The buttons name the new symbol also when its rate no longer reads.
    try {
        table_->select(slot, menus_->rowOf(slot, item), separator_());
    } catch (...) {
        setconvcaptions();
        throw;
    }
    setconvcaptions();
    menus_->confirm(slot, item);
}

void TFpelkin::setconvcaptions()
{
    for (const Conversion direction : {Conversion::toCurrency2, Conversion::toCurrency1}) {
        QAbstractButton* button = conversionKeys_[static_cast<std::size_t>(direction)];
        button->setText(fromSingleByte(table_->caption(direction)));
        button->setAccessibleName(QStringLiteral("Convert %1 to %2")
                                      .arg(fromSingleByte(table_->cur(CurrencyTable::from(direction))),
                                           fromSingleByte(table_->cur(CurrencyTable::into(direction)))));
    }
}

void TFpelkin::Addcurrency1Click(QObject*)
{
    if (!addCurrency_)
        throw std::logic_error("The add-currency dialog was never handed to the main window");
    addCurrency_->exec();
}

void TFpelkin::Paste1Click(QObject*)
{
    calc_.paste(ClipboardText::read().forPaste());
}

bool TFpelkin::focusNextPrevChild(bool)
{
    return false;
}

// A key that types a character presses by that character, so that the layout,
// the keypad and Shift decide as they decide the text; Qt numbers the keys that
// type none (Backspace, Enter, Esc, Delete) from Key_Escape up.
void TFpelkin::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    handle([&] {
        if (event->key() >= Qt::Key_Escape)
            FormKeyDown(this, event->key());
        else if (typed.size() == 1)
            FormKeyPress(this, typed.front());
    });
    echoed_ = false;
    QMainWindow::keyPressEvent(event);
}

} // namespace pelkin
