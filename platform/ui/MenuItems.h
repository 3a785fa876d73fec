#pragma once

#include <QAction>

#include <initializer_list>

// Fills a menu, pop-up menu or toolbar from actions in order; a null entry is a separator.
template <class Bar>
void AddItems(Bar *bar, std::initializer_list<QAction *> items)
{
    for (QAction *item : items) {
        if (item)
            bar->addAction(item);
        else
            bar->addSeparator();
    }
}
