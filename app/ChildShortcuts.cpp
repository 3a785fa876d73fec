#include "app/ChildShortcuts.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {

// A command bound to its own widget that stands only in menus shows its key there but never takes it:
// the key is the main window's.
bool showsKeyOnly(const QAction &action)
{
    if (action.shortcutContext() != Qt::WidgetShortcut)
        return false;
    for (const QObject *o : action.associatedObjects())
        if (!qobject_cast<const QMenu *>(o))
            return false;
    return true;
}

// The main window's own commands: those of the windows inside its area are not walked at all, as a
// window switch would otherwise look at every control of every open window.
void collectMainActions(const QObject &parent, const QObject &area, QList<QAction *> &actions)
{
    for (QObject *child : parent.children()) {
        if (child == &area)
            continue;
        if (auto *action = qobject_cast<QAction *>(child))
            actions << action;
        collectMainActions(*child, area, actions);
    }
}

} // namespace

TChildShortcuts::TChildShortcuts(QWidget &mainWindow, QMdiArea &area)
    : QObject(&mainWindow)
    , m_main(mainWindow)
    , m_area(area)
{
    connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) { Activated(window); });
}

void TChildShortcuts::Activated(QMdiSubWindow *window)
{
    for (auto it = m_lent.begin(); it != m_lent.end(); ++it)
        if (it.value())
            it.value()->setShortcut(m_keys.value(it.key()));
    m_lent.clear();
    m_keys.clear();
    QWidget *child = window ? window->widget() : nullptr;
    if (!child)
        return;
    QSet<QKeySequence> claimed;
    const auto own = child->findChildren<QAction *>();
    for (QAction *action : own)
        if (!action->shortcut().isEmpty() && action->isEnabled() && !showsKeyOnly(*action))
            claimed << action->shortcut();
    if (claimed.isEmpty())
        return;
    QList<QAction *> all;
    collectMainActions(m_main, m_area, all);
    for (QAction *action : std::as_const(all)) {
        // a command bound to its own widget meets no other window's key and keeps showing it
        if (action->shortcutContext() == Qt::WidgetShortcut || !claimed.contains(action->shortcut()))
            continue;
        m_keys.insert(action, action->shortcut());
        m_lent.insert(action, QPointer<QAction>(action));
        action->setShortcut(QKeySequence());
    }
}
