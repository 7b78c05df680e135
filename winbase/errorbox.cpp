/*
 * Gives failure messages their final form and shows them in a modal box titled after the program
 * file.
 */
#include "winbase/errorbox.h"

#include "winbase/fullstop.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace pelkin {

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Without a full stop indexOf gives -1, and left(-1) keeps the whole name.
    name = name.left(name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void showErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void reportError(const ErrorReporter& reporter, const QString& message)
{
    // The rule looks at the last UTF-8 byte, so a message ending in "é" gets its full stop too.
    reporter(QString::fromStdString(withFullStop(message.toStdString())));
}

} // namespace pelkin
