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
    const auto all = m_main.findChildren<QAction *>();
    for (QAction *action : all) {
        // a command bound to its own widget meets no other window's key and keeps showing it
        if (!claimed.contains(action->shortcut()) || action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        // only the main window's own commands, not those of the windows inside its area
        bool inArea = false;
        for (QObject *o = action->parent(); o && !inArea; o = o->parent())
            inArea = o == &m_area;
        if (inArea)
            continue;
        m_keys.insert(action, action->shortcut());
        m_lent.insert(action, QPointer<QAction>(action));
        action->setShortcut(QKeySequence());
    }
}
