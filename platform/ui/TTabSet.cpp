/*
 * Paints the tabs itself, with images picked by a callback. Both tabSizeHint and paintEvent go
 * through ImageIndex, so the extra width and the image depend on the same answer.
 */
#include "platform/ui/TTabSet.h"

#include <QStyleOptionTab>
#include <QStylePainter>

TTabSet::TTabSet(QWidget *parent)
    : QTabBar(parent)
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
}

int TTabSet::ImageIndex(int tab) const
{
    if (!OnGetImageIndex)
        return -1;
    const int index = OnGetImageIndex(tab);
    // An index past the list counts as no image: with 3 images, 3 becomes -1.
    return index < m_images.size() ? index : -1;
}

QSize TTabSet::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (ImageIndex(index) >= 0)
        size.rwidth() += ImageExtraWidth;
    return size;
}

void TTabSet::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.text.clear();
        option.icon = {};
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        QRect textRect = option.rect;
        if (const int image = ImageIndex(i); image >= 0) {
            painter.drawPixmap(option.rect.left() + 2, option.rect.top() + 2, m_images[image]);
            // Moves the left edge alone, so a tab 75 wide centres its text in the remaining 60.
            textRect.setLeft(option.rect.left() + ImageExtraWidth);
        }
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
    }
}
