/*
 * Picks the tree picture for an image index. Groups and nodes without a report use the style's
 * standard icons, while report kinds are painted on the spot from a small table that gives a
 * letter and a colour. An index one above most table entries means the same kind with a changed
 * template, drawn with a red corner.
 */
#include "reports/framework/ReportTreeIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

struct TReportPicture
{
    int Index;
    QChar Letter;
    QColor Colour;
};

// A kind's letter on a page in its colour: the user sees at once which reports are envelopes, forms or
// his own copies.
const TReportPicture kReportPictures[] = {
    {6, u'S', QColor(0x1f, 0x4e, 0x9a)},  {8, u'E', QColor(0x8a, 0x5a, 0x00)}, {10, u'G', QColor(0x2e, 0x7d, 0x32)},
    {13, u'U', QColor(0x6a, 0x1b, 0x9a)}, {14, u'D', QColor(0x00, 0x69, 0x7c)}, {16, u'O', QColor(0x5d, 0x40, 0x37)},
    {18, u'F', QColor(0xad, 0x14, 0x57)},
};

QPixmap reportPage(const QChar letter, const QColor &colour, bool modified)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawRect(2, 0, 11, 15);
    QFont font = QApplication::font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(2, 1, 12, 14), Qt::AlignCenter, QString(letter));
    if (modified) {
        // a changed template: a red corner that restoring takes away
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd3, 0x2f, 0x2f));
        const QPoint corner[] = {QPoint(8, 15), QPoint(15, 15), QPoint(15, 8)};
        p.drawPolygon(corner, 3);
    }
    return pixmap;
}

} // namespace

QIcon ReportTreeIcon(int imageIndex)
{
    if (imageIndex >= 0 && imageIndex < 6)
        return QApplication::style()->standardIcon(imageIndex % 2 ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    if (imageIndex == 12)
        return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // Index 9 is E (8) with the corner. U has no such variant, because 14 already belongs to D;
    // without the exception 14 would be painted as a changed U.
    for (const TReportPicture &picture : kReportPictures)
        if (imageIndex == picture.Index || (picture.Letter != u'U' && imageIndex == picture.Index + 1))
            return QIcon(reportPage(picture.Letter, picture.Colour, imageIndex != picture.Index));
    // Negative and unlisted indices, such as 20, end here as a plain file.
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}
