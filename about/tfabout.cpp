#include "about/tfabout.h"

#include "currency/currencytable.h"
#include "ui_tfabout.h"
#include "winbase/errorbox.h"
#include "winbase/pelkinversion.h"
#include "winbase/textroom.h"

#include <QIcon>
#include <QKeyEvent>

namespace pelkin {

// Given at construction: changing them later re-polishes every control.
constexpr Qt::WindowFlags aboutFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

Tfabout::Tfabout(ErrorReporter errors, QWidget* parent)
    : OnDemandDialog(parent, aboutFlags)
    , errors_(std::move(errors))
{
}

void Tfabout::buildForm()
{
    ui = std::make_unique<Ui::Tfabout>();
    ui->setupUi(this);
    // QIcon picks the logo's file drawn for the screen's scale, "@2x" or "@3x".
    ui->company->setPixmap(
        QIcon(QStringLiteral(":/about/company.png")).pixmap(ui->company->size(), devicePixelRatioF()));
    setWindowTitle(QString::fromUtf8(aboutCaption));
    connect(ui->Okbtn, &QPushButton::clicked, this,
            [this] { runHandler(errors_, [this] { OkbtnClick(ui->Okbtn); }); });
    runHandler(errors_, [this] { FormCreate(this); });
    makeRoomForText(*this);
    setFixedSize(size());
}

Tfabout::~Tfabout() = default;

void Tfabout::FormCreate(QObject*)
{
    const std::pair<QLabel*, QString> lines[] = {
        {ui->prognameversion, QStringLiteral("Calculator with currency conversion")},
        {ui->l0, QStringLiteral("\u00a9 Pelkin developers")},
        {ui->ratesource1, QStringLiteral("Euro rates fixed by Council Regulation")},
        {ui->ratesource2, QStringLiteral("(EC) No 2866/98 and its amendments")},
        {ui->L2, QStringLiteral("Use at your own risk, no liability")},
        {ui->L4, QStringLiteral("https://pelkin.example.org")},
        {ui->L5, QStringLiteral("https://www.example.com/pelkin")},
        {ui->l6, QStringLiteral("info@pelkin.example.org")},
        {ui->l7, QStringLiteral("pelkin@example.com")},
    };
    // The labels reach from their left edge to the panel's right margin, so each
    // shows its one line as a label sized to its text would.
    for (const auto& [label, text] : lines)
        label->setText(text);
    // The list is too long for the fixed panel, so it is one hover or screen
    // reader away from the two lines that name the source.
    const QString builtIn = QString::fromStdString(builtinCurrencyList());
    for (QLabel* label : {ui->ratesource1, ui->ratesource2}) {
        label->setToolTip(builtIn);
        label->setAccessibleDescription(builtIn);
    }
}

void Tfabout::OkbtnClick(QObject*)
{
    close();
}

void Tfabout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelkin
