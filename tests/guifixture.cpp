/*
 * Plays the user for the tests: it opens the main window, sends it clicks, key events and menu
 * actions, and reads back what it shows. Before each test SetUp opens a window through openWindow,
 * and a test may call that again for another separator. Error texts gather in a list, which a test
 * must empty with takeErrorBoxes or TearDown fails it.
 */
#include "tests/guifixture.h"

#include "winbase/errorbox.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace pelkin::test {

QStringList checkedItems(const QMenu* menu)
{
    QStringList names;
    for (const QAction* item : menu->actions())
        if (item->isChecked())
            names << item->objectName();
    return names;
}

void GuiTest::SetUp()
{
    openWindow(',');
}

void GuiTest::TearDown()
{
    EXPECT_FALSE(modals.pending()) << "an announced modal window never opened";
    EXPECT_TRUE(errorBoxes_.isEmpty()) << "unexpected error box: " << errorBoxes_.join(u'|').toStdString();
    about.reset();
    window.reset();
}

void GuiTest::openWindow(char newSeparator)
{
    about.reset();
    window.reset();
    separator = newSeparator;
    // The window gets a function that reads the member, not a copied character, so a later
    // assignment to separator reaches the open window.
    window = std::make_unique<TFpelkin>([this] { return separator; }, errorReporter());
    about = std::make_unique<Tfabout>(errorReporter());
    window->setAboutBox(*about);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

QString GuiTest::display() const
{
    return find<QLabel>("display1")->text();
}

void GuiTest::click(const char* names)
{
    for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        QWidget* target = window->findChild<QWidget*>(name);
        ASSERT_TRUE(target) << "no control " << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
}

void GuiTest::doubleClick(const char* name)
{
    // Through the window, as the platform delivers it: press, release, then a
    // second press that Qt turns into a double-click event, release.
    QWidget* target = find(name);
    ASSERT_TRUE(target);
    // The event goes to the window's handle, so the control's centre is mapped to the window's
    // coordinates.
    const QPoint at = target->mapTo(window.get(), target->rect().center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void GuiTest::trigger(const char* actionName)
{
    QAction* action = find<QAction>(actionName);
    ASSERT_TRUE(action);
    action->trigger();
}

void GuiTest::pressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
}

void GuiTest::type(const QString& keys, Qt::KeyboardModifiers modifiers)
{
    for (QChar c : keys) {
        switch (c.unicode()) {
        case u'\b':
            pressKey(Qt::Key_Backspace, c, modifiers);
            break;
        case u'\r':
            pressKey(Qt::Key_Return, c, modifiers);
            break;
        case 0x1b:
            pressKey(Qt::Key_Escape, c, modifiers);
            break;
        // X11 types DEL with the Delete key.
        case 0x7f:
            pressKey(Qt::Key_Delete, c, modifiers);
            break;
        default:
            // Qt's codes for these keys equal the upper-case character, so "a" goes out as Key_A
            // with the text "a".
            pressKey(static_cast<Qt::Key>(c.toUpper().unicode()), c, modifiers);
            break;
        }
    }
}

ErrorReporter GuiTest::errorReporter()
{
    return [this](const QString& text) { errorBoxes_ << text; };
}

QStringList GuiTest::takeErrorBoxes()
{
    // Leaves an empty list behind, so the next call and the check in TearDown see only later
    // boxes.
    return std::exchange(errorBoxes_, {});
}

} // namespace pelkin::test
