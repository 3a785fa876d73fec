/*
 * Lays out the splash window. The constructor places the labels and the progress bar it inherits,
 * and ProductPicture paints the picture in code, so no image file is needed.
 */
#include "app/QFUvodni.h"

#include "data/PrgParam.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>

TfmUvodni::TfmUvodni(QWidget *parent)
    : TfmAbsUvodni(parent)
{
    setObjectName(QStringLiteral("fmUvodni"));
    m_bvOuter->setFrameStyle(QFrame::NoFrame);
    m_bvInner->hide();
    m_laVerze->move(37, 73);
    m_laCopyR->move(32, 301);
    m_progress->setGeometry(32, 293, 188, 6);
}

void TfmUvodni::ArrangeImage()
{
    TfmAbsUvodni::ArrangeImage();
}

QPixmap TfmUvodni::ProductPicture() const
{
    // A plain product picture: the title on the program's colour.
    QPixmap picture(PictureWidth, PictureHeight);
    picture.fill(QColor(0xE8, 0xEE, 0xE0));
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x2F, 0x2F));
    // The title box is 518 - 74 = 444 wide, which leaves 37 pixels on both sides, in line with the
    // version label.
    painter.drawText(QRect(37, 20, PictureWidth - 74, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     PrgParam().GetProductTitle());
    return picture;
}
