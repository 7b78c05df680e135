#include "addcy/tfaddcy.h"

#include "currency/addcykeys.h"
#include "currency/currencytable.h"
#include "ui_tfaddcy.h"
#include "winbase/clipboard.h"
#include "winbase/errorbox.h"
#include "winbase/latin1.h"
#include "winbase/placement.h"
#include "winbase/textroom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace pelkin {

Tfaddcy::Tfaddcy(CurrencyRows& rows, SeparatorSource separator, ErrorReporter errors, QWidget* parent)
    // A title and nothing else: no system menu, no close box. Given here, since
    // changing the flags later restyles every control.
    : OnDemandDialog(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , rows_(rows)
    , separator_(std::move(separator))
    , errors_(std::move(errors))
{
}

void Tfaddcy::buildForm()
{
    ui = std::make_unique<Ui::Tfaddcy>();
    ui->setupUi(this);
    ui->symbol->setErrorReporter(errors_);
    // The key filter is the only way in for typed text.
    ui->rate->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->rate->installEventFilter(this);
    ui->symbol->installEventFilter(this);

    connect(ui->Paste1, &QAction::triggered, this, &Tfaddcy::Paste1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &Tfaddcy::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tfaddcy::Button2Click);
    makeRoomForText(*this);
    adjustSize();
}

Tfaddcy::~Tfaddcy() = default;

bool Tfaddcy::eventFilter(QObject* watched, QEvent* event)
{
    bool swallowed = false;
    runHandler(errors_, [&] {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // The fields would keep Ctrl+V to themselves; the menu takes it.
            const auto* key = static_cast<QKeyEvent*>(event);
            swallowed = QKeySequence(key->keyCombination()) == ui->Paste1->shortcut();
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                Paste1Click();
                swallowed = true;
            } else if (watched == ui->rate) {
                swallowed = rateKeyPress(*key);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == windowHandle())
                swallowed = clickLeavesSymbol(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            // The middle button would paste the selection past the key filter.
            swallowed = watched == ui->rate && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
            break;
        default:
            break;
        }
    });
    return swallowed || QDialog::eventFilter(watched, event);
}

// Qt gives a clicked control the focus before any widget sees the click, so a
// symbol that may not be left is guarded at the window.
bool Tfaddcy::clickLeavesSymbol(const QMouseEvent& click)
{
    const QWidget* target = childAt(click.position().toPoint());
    if (!target || target == ui->symbol || !(target->focusPolicy() & Qt::ClickFocus) ||
        !ui->symbol->hasFocus() || ui->symbol->mayBeLeft())
        return false;
    ui->symbol->refuseLeaving();
    return true;
}

void Tfaddcy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    if (!shownBefore_) {
        // Centred on the screen once; a move also keeps QDialog from centring
        // it on the main window at every later showing.
        move(centredIn((parentWidget() ? parentWidget()->screen() : screen())->geometry(), size()));
        shownBefore_ = true;
    }
    runHandler(errors_, [this] { FormShow(); });
}

void Tfaddcy::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        ui->Button2->click();
        return;
    }
    // No button is the default one: Enter in a field presses nothing, and on
    // OK or Cancel presses that button, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : {ui->Button1, ui->Button2})
            if (button->hasFocus())
                button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfaddcy::FormShow()
{
    ui->rate->setText(QString());
    ui->rate->setFocus();
}

bool Tfaddcy::rateKeyPress(const QKeyEvent& key)
{
    // Return ends no edit of the rate and, from the field, presses no button.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return true;
    // The other keys that type no character move, delete or belong to the dialog.
    if (key.key() >= Qt::Key_Escape)
        return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const QList<uint> text = key.text().toUcs4();
    return text.size() != 1 || !rateKeyPasses(text.front(), ui->rate->text().size(), separator_());
}

void Tfaddcy::Paste1Click()
{
    runHandler(errors_, [this] {
        // Only the first line counts, and only as much of it as can matter, so
        // a huge clipboard never reaches the field.
        const QString clip =
            clipboardText(FileAddresses::asText, qsizetype(rateLengthLimit) + 1).value_or(QString());
        qsizetype length = 0;
        while (length < clip.size() && length <= qsizetype(rateLengthLimit) && clip[length] != u'\0' &&
               clip[length] != u'\r' && clip[length] != u'\n')
            ++length;
        if (length == 0)
            return;
        QLineEdit* rate = ui->rate;
        if (rate->text().size() - rate->selectedText().size() + length > qsizetype(rateLengthLimit)) {
            rate->setText(QStringLiteral("Error"));
            return;
        }
        rate->insert(clip.left(length));
    });
}

void Tfaddcy::Button1Click()
{
    runHandler(errors_, [this] {
        if (!ui->symbol->mayBeLeft()) {
            ui->symbol->refuseLeaving();
            return;
        }
        const QString rateText = ui->rate->text();
        const QString symbolText = ui->symbol->symbolText();
        switch (checkNewCurrency(toSingleByte(rateText), toSingleByte(symbolText), separator_())) {
        case NewCurrencyVerdict::badRate:
            ui->rate->setText(QStringLiteral("Error"));
            ui->rate->selectAll();
            ui->rate->setFocus();
            return;
        case NewCurrencyVerdict::noSymbol:
            ui->symbol->setText(QStringLiteral("?"));
            ui->symbol->selectAll();
            ui->symbol->setFocus();
            return;
        case NewCurrencyVerdict::added:
            rows_.appendCurrencyRow(symbolText, rateText, this);
            reject(); // closing gives Cancel, whatever the button
            return;
        }
    });
}

void Tfaddcy::Button2Click()
{
    reject();
}

} // namespace pelkin
