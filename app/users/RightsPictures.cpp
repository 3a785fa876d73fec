#include "app/users/RightsPictures.h"

#include "data/rights/AccessControl.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Frame()
{
    constexpr int size = TAccessRightImages::ImageSize;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(1, 1, size - 3, size - 3);
    return pixmap;
}

QPixmap Bars(int count)
{
    QPixmap pixmap = Frame();
    QPainter painter(&pixmap);
    for (int i = 0; i < count; ++i)
        painter.fillRect(3, 9 - 2 * i, 8, 1, QColor(0, 96, 160));
    return pixmap;
}

QPixmap Filled(const QColor &colour, bool half)
{
    QPixmap pixmap = Frame();
    QPainter painter(&pixmap);
    if (half) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const QPoint triangle[3] = {QPoint(2, 11), QPoint(11, 2), QPoint(11, 11)};
        painter.drawPolygon(triangle, 3);
    } else
        painter.fillRect(2, 2, 10, 10, colour);
    return pixmap;
}

} // namespace

QIcon RightsPicture(int imageIndex)
{
    const TAccessRightImages &images = AccessRightImages();
    if (imageIndex < 0 || imageIndex >= images.Count())
        return QIcon();
    const QString &name = images.Names().at(imageIndex);
    if (name == u"EMPTY")
        return QIcon(Frame());
    if (name == u"READ")
        return QIcon(Bars(1));
    if (name == u"READAPPEND")
        return QIcon(Bars(2));
    if (name == u"READAPPENDEDITSELF")
        return QIcon(Bars(3));
    if (name == u"READAPPENDEDITALL")
        return QIcon(Bars(4));
    if (name == u"FULL")
        return QIcon(Filled(QColor(0, 150, 0), false));
    return QIcon(Filled(QColor(128, 128, 128), true));
}
