#pragma once

class QAction;
class QMenu;

// Some sub-item of the item's menu is visible.
bool HasVisibleSubItems(const QAction *item);
// Makes the separators of a menu consistent after items were hidden: no leading, trailing or doubled
// separator line remains, in the menu and in every visible sub-menu.
void TidyMenuSeparators(QAction *item);
void TidyPopupMenuSeparators(QMenu *popupMenu);
