/*
 * Supplies Qt's accessibility layer with its own interface object for menu actions that carry a
 * status tip. A factory, registered once, picks the suitable actions and declines the rest with
 * null. The object it returns copies nothing: each query reads the action, or the menu found
 * through the action's associated objects, at that moment, so changed captions and check marks
 * need no syncing.
 */
#include "app/describedmenuitem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace pelkin {
namespace {

// Associated objects that are not menus, such as toolbars, are skipped; an action shown in several
// menus is reported in the first one found.
QMenu* menuOf(const QAction* action)
{
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

// A plain menu item like Qt's own, but with a description.
class DescribedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit DescribedMenuItem(QAction* action)
        : action_(action)
    {
    }

    // The QPointer turns null when the action is destroyed, and an action taken out of its last
    // menu is invalid too. Methods such as rect() and state() use both without a check, so they
    // may be called only while this holds.
    bool isValid() const override { return action_ && menuOf(action_); }
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        QMenu* menu = menuOf(action_);
        return menu ? menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menuOf(action_));
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return action_->text();
        case QAccessible::Description:
            return action_->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QMenu* menu = menuOf(action_);
        // actionGeometry() is relative to the menu, but accessibility wants screen coordinates: an
        // item at (0, 25) in a menu at (100, 200) is reported at (100, 225).
        return menu->actionGeometry(action_).translated(menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QMenu* menu = menuOf(action_);
        // A closed menu hides its items even when the actions themselves are set visible.
        state.invisible = !menu->isVisible() || !action_->isVisible();
        state.focused = menu->activeAction() == action_;
        state.hotTracked = menu->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu);
        state.disabled = !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // trigger() takes the same route as a user's click, so a checkable item is toggled as well
        // and the connected handlers run.
        if (name == pressAction() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAction> action_;
};

QAccessibleInterface* describedMenuItemFactory(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    // The tip is only tested for presence here; text() fetches its wording later, on each query.
    if (className != QLatin1String("QAction") || !action || action->isSeparator() || action->menu() ||
        action->statusTip().isEmpty() || !menuOf(action))
        return nullptr;
    // Ownership passes to Qt, which keeps the interface in its cache and deletes it.
    return new DescribedMenuItem(action);
}

} // namespace

void describeMenuItemsByStatusTip()
{
    // The static initialiser runs once however often this is called, so the factory is not
    // registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(describedMenuItemFactory);
        return true;
    }();
    (void)installed;
}

} // namespace pelkin
