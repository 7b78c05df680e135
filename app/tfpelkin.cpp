#include "app/tfpelkin.h"

#include "about/tfabout.h"
#include "app/errorbox.h"
#include "app/keylook.h"
#include "app/pelkinversion.h"
#include "app/shortcuts.h"
#include "currency/tfaddcy.h"
#include "ui_tfpelkin.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QScreen>

#include <algorithm>

namespace pelkin {

TFpelkin* Fpelkin = nullptr;
Tfabout* fabout = nullptr;
Tfaddcy* faddcy = nullptr;

namespace {

// More than the engine keeps (21), so a long text still counts as too long,
// and little enough that a huge clipboard costs nothing to convert.
constexpr qsizetype pasteLookahead = 32;

char firstCharacter(QObject* sender)
{
    const auto* button = qobject_cast<const QAbstractButton*>(sender);
    return button && !button->text().isEmpty() ? button->text().at(0).toLatin1() : '\0';
}

} // namespace

// Given at construction: changing them later re-polishes every control.
constexpr Qt::WindowFlags mainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                            Qt::WindowCloseButtonHint;

TFpelkin::TFpelkin(SeparatorSource separator, QWidget* parent)
    : QMainWindow(parent, mainWindowFlags)
    , ui(std::make_unique<Ui::TFpelkin>())
    , separator_(std::move(separator))
    , calc_(separator_)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(mainCaption));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window keeps the focus, so every key reaches its key handlers.
    for (QAbstractButton* button : ui->Panel2->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    currencyMenus_ = {ui->currency1, ui->currency2};
    for (QActionGroup*& group : currencyGroups_) {
        group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
    bindControls();
    dressKeys(*ui->Panel2);
    addShortcuts(*this);
    handle([this] { FormCreate(this); });
}

TFpelkin::~TFpelkin() = default;

void TFpelkin::bindControls()
{
    struct ButtonBinding {
        QPushButton* Ui::TFpelkin::*button;
        Handler handler;
    };
    static constexpr ButtonBinding buttons[] = {
        {&Ui::TFpelkin::btnplus, &TFpelkin::btnoperator},
        {&Ui::TFpelkin::btnminus, &TFpelkin::btnoperator},
        {&Ui::TFpelkin::btnmultiply, &TFpelkin::btnoperator},
        {&Ui::TFpelkin::btndivide, &TFpelkin::btnoperator},
        {&Ui::TFpelkin::btnclear, &TFpelkin::btnclearClick},
        {&Ui::TFpelkin::SpeedButton1, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton2, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton3, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton4, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton5, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton6, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton7, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton8, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton9, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::SpeedButton0, &TFpelkin::zifferclick},
        {&Ui::TFpelkin::btncomma, &TFpelkin::btncommaClick},
        {&Ui::TFpelkin::btnequals, &TFpelkin::btnenter},
        {&Ui::TFpelkin::btnmc, &TFpelkin::btnmcClick},
        {&Ui::TFpelkin::btnmr, &TFpelkin::btnmrClick},
        {&Ui::TFpelkin::btnms, &TFpelkin::btnmsClick},
        {&Ui::TFpelkin::btnmplus, &TFpelkin::btnmplusClick},
        {&Ui::TFpelkin::btnce, &TFpelkin::btnceClick},
        {&Ui::TFpelkin::btnneg, &TFpelkin::vorzeichenclick},
        {&Ui::TFpelkin::btnprozent, &TFpelkin::btnprozentClick},
        {&Ui::TFpelkin::btnsquareroot, &TFpelkin::btnsquarerootClick},
        {&Ui::TFpelkin::dmeuro, &TFpelkin::dmeuroClick},
        {&Ui::TFpelkin::eurodm, &TFpelkin::eurodmClick},
        {&Ui::TFpelkin::backspace, &TFpelkin::backspaceClick},
        {&Ui::TFpelkin::round, &TFpelkin::roundClick},
    };
    for (const ButtonBinding& binding : buttons) {
        QPushButton* button = (*ui).*binding.button;
        connect(button, &QPushButton::clicked, this,
                [this, button, handler = binding.handler] { handle([&] { (this->*handler)(button); }); });
    }

    struct MenuBinding {
        QAction* Ui::TFpelkin::*item;
        Handler handler;
    };
    static constexpr MenuBinding items[] = {
        {&Ui::TFpelkin::Exit1, &TFpelkin::Exit1Click},
        {&Ui::TFpelkin::Paste1, &TFpelkin::Paste1Click},
        {&Ui::TFpelkin::Copy1, &TFpelkin::Copy1Click},
        {&Ui::TFpelkin::Addcurrency1, &TFpelkin::Addcurrency1Click},
        {&Ui::TFpelkin::About1, &TFpelkin::About1Click},
    };
    for (const MenuBinding& binding : items) {
        QAction* item = (*ui).*binding.item;
        connect(item, &QAction::triggered, this,
                [this, item, handler = binding.handler] { handle([&] { (this->*handler)(item); }); });
    }

    connect(ui->display1, &DisplayPanel::clicked, this,
            [this] { handle([this] { display1Click(ui->display1); }); });
}

// Shows the engine's view when the steps end, also when one of them failed:
// what ran before the failure stays visible behind the error box.
template <class Steps> void TFpelkin::handle(Steps&& steps)
{
    struct ShowOnExit {
        TFpelkin& window;
        ~ShowOnExit() { window.showcalculator(); }
    };
    runHandler([&] {
        const ShowOnExit show{*this};
        steps();
    });
}

void TFpelkin::showcalculator()
{
    const std::string_view caption = calc_.caption();
    ui->display1->setCaption(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    ui->btnmr->setEnabled(calc_.mrEnabled());
}

void TFpelkin::FormCreate(QObject*)
{
    ui->btncomma->setText(QString(QLatin1Char(separator_())));
    table_.emplace(separator_());
    for (std::size_t row = 0; row < table_->size(); ++row) {
        const QString symbol = QString::fromStdString(table_->symbol(row));
        addCurrencyItem(CurrencyTable::currency1, symbol, this);
        addCurrencyItem(CurrencyTable::currency2, symbol, this);
    }
    selected_[CurrencyTable::currency1] = currencyMenus_[CurrencyTable::currency1]->actions().at(demRow);
    selected_[CurrencyTable::currency2] = currencyMenus_[CurrencyTable::currency2]->actions().at(eurRow);
    for (QAction* item : selected_)
        item->setChecked(true);
    calc_.create();
}

QAction* TFpelkin::addCurrencyItem(CurrencyTable::Slot slot, const QString& symbol, QObject* owner)
{
    auto* item = new QAction(symbol, owner);
    item->setObjectName(symbol + (slot == CurrencyTable::currency1 ? u'1' : u'2'));
    item->setCheckable(true);
    currencyGroups_[slot]->addAction(item);
    currencyMenus_[slot]->addAction(item);
    const Handler handler = slot == CurrencyTable::currency1 ? &TFpelkin::ATS1Click : &TFpelkin::ATS2Click;
    connect(item, &QAction::triggered, this, [this, item, handler] { handle([&] { (this->*handler)(item); }); });
    return item;
}

void TFpelkin::appendCurrencyRow(const QString& symbol, const QString& rateText, QObject* owner)
{
    table_->append(symbol.toLatin1().toStdString(), rateText.toLatin1().toStdString());
    addCurrencyItem(CurrencyTable::currency1, symbol, owner);
    addCurrencyItem(CurrencyTable::currency2, symbol, owner);
}

void TFpelkin::btnoperator(QObject* sender)
{
    calc_.setoperator(firstCharacter(sender));
}

void TFpelkin::btnclearClick(QObject*)
{
    calc_.btnclearClick();
}

void TFpelkin::zifferclick(QObject* sender)
{
    calc_.adddigit(firstCharacter(sender));
}

void TFpelkin::btnceClick(QObject*)
{
    calc_.btnceClick();
}

void TFpelkin::FormKeyPress(QObject*, char key)
{
    calc_.keypress(key);
}

void TFpelkin::vorzeichenclick(QObject*)
{
    calc_.vorzeichenclick();
}

void TFpelkin::btnenter(QObject*)
{
    calc_.btnenter();
}

void TFpelkin::btnsquarerootClick(QObject*)
{
    calc_.btnsquarerootClick();
}

void TFpelkin::btncommaClick(QObject*)
{
    calc_.btncommaClick();
}

void TFpelkin::btnprozentClick(QObject*)
{
    calc_.btnprozentClick();
}

void TFpelkin::eurodmClick(QObject*)
{
    table_->eurodmClick(calc_);
}

void TFpelkin::dmeuroClick(QObject*)
{
    table_->dmeuroClick(calc_);
}

void TFpelkin::btnmcClick(QObject*)
{
    calc_.btnmcClick();
}

void TFpelkin::btnmrClick(QObject*)
{
    calc_.btnmrClick();
}

void TFpelkin::btnmsClick(QObject*)
{
    calc_.btnmsClick();
}

void TFpelkin::btnmplusClick(QObject*)
{
    calc_.btnmplusClick();
}

void TFpelkin::About1Click(QObject*)
{
    if (fabout)
        fabout->exec();
}

void TFpelkin::backspaceClick(QObject*)
{
    calc_.backspaceClick();
}

void TFpelkin::FormKeyDown(QObject*, int virtualKey)
{
    calc_.keydown(virtualKey);
}

void TFpelkin::Exit1Click(QObject*)
{
    QCoreApplication::quit();
}

void TFpelkin::Copy1Click(QObject*)
{
    QGuiApplication::clipboard()->setText(ui->display1->text());
}

void TFpelkin::ATS1Click(QObject* sender)
{
    selectCurrency(CurrencyTable::currency1, sender);
}

void TFpelkin::ATS2Click(QObject* sender)
{
    selectCurrency(CurrencyTable::currency2, sender);
}

void TFpelkin::selectCurrency(CurrencyTable::Slot slot, QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    // Qt has already moved the mark; it belongs to the item only once the rate reads.
    selected_[slot]->setChecked(true);
    table_->setSymbol(slot, item->text().toLatin1().toStdString());
    setconvcaptions();
    const auto row = static_cast<std::size_t>(currencyMenus_[slot]->actions().indexOf(item));
    table_->readRate(slot, row, separator_());
    item->setChecked(true);
    selected_[slot] = item;
}

void TFpelkin::setconvcaptions()
{
    const auto show = [](QPushButton* button, const std::string& caption, const char* from, const char* to) {
        button->setText(QString::fromLatin1(caption));
        button->setAccessibleName(QStringLiteral("Convert %1 to %2").arg(QLatin1String(from), QLatin1String(to)));
    };
    const std::string& cur1 = table_->cur(CurrencyTable::currency1);
    const std::string& cur2 = table_->cur(CurrencyTable::currency2);
    show(ui->dmeuro, table_->dmeuroCaption(), cur1.c_str(), cur2.c_str());
    show(ui->eurodm, table_->eurodmCaption(), cur2.c_str(), cur1.c_str());
}

void TFpelkin::Addcurrency1Click(QObject*)
{
    if (faddcy)
        faddcy->exec();
}

void TFpelkin::roundClick(QObject*)
{
    calc_.roundClick();
}

void TFpelkin::Paste1Click(QObject*)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A list of files is no text, though Qt offers their addresses as one.
    const bool urlsOnly = data && data->hasUrls() && !data->hasFormat(QStringLiteral("text/plain"));
    if (!data || !data->hasText() || urlsOnly) {
        calc_.paste(std::nullopt);
        return;
    }
    QString text = data->text();
    // The clipboard's text ends at its first NUL; characters outside Latin-1
    // become '?', which no number accepts.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    text.truncate(pasteLookahead);
    const QByteArray bytes = text.toLatin1();
    calc_.paste(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TFpelkin::display1Click(QObject*)
{
    calc_.display1Click();
}

void TFpelkin::keyPressEvent(QKeyEvent* event)
{
    handle([&] {
        switch (event->key()) {
        case Qt::Key_Delete:
            // The Delete key types no character.
            FormKeyDown(this, Calculator::vkDelete);
            return;
        case Qt::Key_Backspace:
            FormKeyPress(this, '\b');
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FormKeyPress(this, '\r');
            return;
        case Qt::Key_Escape:
            FormKeyPress(this, '\x1b');
            return;
        default:
            break;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).unicode() <= 0xff)
            FormKeyPress(this, static_cast<char>(typed.at(0).unicode()));
    });
    QMainWindow::keyPressEvent(event);
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    window.adjustSize();
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + std::max(0, (area.width() - size.width()) / 2),
                area.y() + std::max(0, (area.height() - size.height()) / 2));
}

} // namespace pelkin
