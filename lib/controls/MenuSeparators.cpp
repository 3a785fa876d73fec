/*
 * Shows a menu's separators again and then hides the superfluous ones, going into visible
 * sub-menus first. Starting afresh lets repeated calls work after items were shown or hidden in
 * between.
 */
#include "lib/controls/MenuSeparators.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

bool hasSubItems(const QAction *item)
{
    return item->menu() && !item->menu()->actions().isEmpty();
}

// Hides every line whose nearest visible neighbour in the walking direction is missing or a line.
template <class It>
void hideUnneededLines(It begin, It end)
{
    const QAction *previousVisible = nullptr;
    for (It it = begin; it != end; ++it) {
        QAction *item = *it;
        if (item->isSeparator() && item->isVisible() && (!previousVisible || previousVisible->isSeparator()))
            item->setVisible(false);
        // Tested after the hiding above, so a line just hidden does not count as a neighbour.
        if (item->isVisible())
            previousVisible = item;
    }
}

void tidy(const QList<QAction *> &items)
{
    for (QAction *item : items) {
        if (item->isSeparator())
            item->setVisible(true);
        else if (item->isVisible() && hasSubItems(item))
            tidy(item->menu()->actions());
    }
    // The forward pass hides leading and doubled lines, the backward pass trailing ones. With B
    // hidden, "line A line B line C line" becomes "A line C": the first and third lines go
    // forward, the last one backward.
    hideUnneededLines(items.begin(), items.end());
    hideUnneededLines(items.rbegin(), items.rend());
}

} // namespace

bool HasVisibleSubItems(const QAction *item)
{
    if (!item || !item->menu())
        return false;
    const QList<QAction *> items = item->menu()->actions();
    return std::any_of(items.begin(), items.end(), [](const QAction *a) { return a->isVisible(); });
}

void TidyMenuSeparators(QAction *item)
{
    if (item && item->menu())
        tidy(item->menu()->actions());
}

void TidyPopupMenuSeparators(QMenu *popupMenu)
{
    if (popupMenu)
        tidy(popupMenu->actions());
}
