#include "winbase/errorbox.h"

#include "winbase/fullstop.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace pelkin {
namespace {

ErrorBoxObserver& observer()
{
    static ErrorBoxObserver instance;
    return instance;
}

} // namespace

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    name = name.left(name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void showErrorBox(const QString& message)
{
    QString text = QString::fromStdString(withFullStop(message.toStdString()));
    if (observer()) {
        observer()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void setErrorBoxObserver(ErrorBoxObserver newObserver)
{
    observer() = std::move(newObserver);
}

} // namespace pelkin
