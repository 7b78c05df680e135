#include "about/tfabout.h"

#include "app/errorbox.h"
#include "app/pelkinversion.h"
#include "ui_tfabout.h"

#include <QKeyEvent>

namespace pelkin {

Tfabout::Tfabout(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tfabout>())
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(aboutCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    connect(ui->Okbtn, &QPushButton::clicked, this, [this] { runHandler([this] { OkbtnClick(ui->Okbtn); }); });
    runHandler([this] { FormCreate(this); });
}

Tfabout::~Tfabout() = default;

void Tfabout::FormCreate(QObject*)
{
    const std::pair<QLabel*, QString> lines[] = {
        {ui->prognameversion, QStringLiteral("Calculator with currency conversion")},
        {ui->l0, QStringLiteral("\u00a9 Pelkin developers")},
        {ui->L2, QStringLiteral("Use at your own risk, no liability")},
        {ui->L4, QStringLiteral("https://pelkin.example.org")},
        {ui->L5, QStringLiteral("https://www.example.com/pelkin")},
        {ui->l6, QStringLiteral("info@pelkin.example.org")},
        {ui->l7, QStringLiteral("pelkin@example.com")},
    };
    // Each label grows to the right from its left edge, one line high.
    for (const auto& [label, text] : lines) {
        label->setText(text);
        label->resize(label->sizeHint().width(), label->height());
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
