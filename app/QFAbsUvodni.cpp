#include "app/QFAbsUvodni.h"

#include "app/WindowPlacement.h"
#include "data/PrgParam.h"
#include "lib/util/ExIniFile.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TfmAbsUvodni::TfmAbsUvodni(QWidget *parent)
    : TfmAbs(parent)
    , m_bvOuter(new QFrame(ClientArea()))
    , m_bvInner(new QFrame(ClientArea()))
    , m_image(new QLabel(ClientArea()))
    , m_laVerze(new QLabel(QStringLiteral("verze %s"), ClientArea()))
    , m_laCopyR(new QLabel(ClientArea()))
    , m_progress(new QProgressBar(ClientArea()))
{
    setObjectName(QStringLiteral("fmAbsUvodni"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Window);
    m_bvOuter->setObjectName(QStringLiteral("bvOuter"));
    m_bvOuter->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_bvInner->setObjectName(QStringLiteral("bvInner"));
    m_bvInner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_laVerze->setObjectName(QStringLiteral("laVerze"));
    m_laCopyR->setObjectName(QStringLiteral("laCopyR"));
    const QString textColour = QStringLiteral("color: #002F2F; background: transparent;");
    m_laVerze->setStyleSheet(textColour);
    m_laCopyR->setStyleSheet(textColour);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    m_laVerze->setFont(font);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
}

void TfmAbsUvodni::FormCreate()
{
    ArrangeImage();
    TfmAbs::FormCreate();
    m_laVerze->setText(QStringLiteral("verze ") + PrgParam().GetFullVersion());
    m_laVerze->adjustSize();
    m_laCopyR->setText(QStringLiteral("© ") + PrgParam().GetMakerName());
    m_laCopyR->adjustSize();
    const QPoint topLeft = pos();
    resize(m_bvOuter->size());
    move(topLeft);
}

void TfmAbsUvodni::ArrangeImage()
{
    m_image->setPixmap(ProductPicture());
    m_image->adjustSize();
    m_image->move(3, 3);
    m_bvOuter->setGeometry(0, 0, m_image->width() + 6, m_image->height() + 6);
    m_bvInner->setGeometry(1, 1, m_bvOuter->width() - 2, m_bvOuter->height() - 2);
    m_bvOuter->lower();
    m_bvInner->stackUnder(m_image);
}

QString TfmAbsUvodni::GetUserIniName() const
{
    // Nobody is logged on yet: the last user's file tells where the main window will be.
    return PrgParam().GetLastIni();
}

int TfmAbsUvodni::GetCenteredTop() const
{
    return (ScreenRect().height() - m_bvOuter->height()) / 2;
}

int TfmAbsUvodni::GetCenteredLeft() const
{
    return (ScreenRect().width() - m_bvOuter->width()) / 2;
}

void TfmAbsUvodni::LoadFromIni(TExIniFile &ini)
{
    const QString section = GetIniSection();
    const int w = ini.ReadInteger(section, QStringLiteral("W"), -1);
    const int h = ini.ReadInteger(section, QStringLiteral("H"), -1);
    // No remembered main window, or a size no window has.
    if (w <= 0 || h <= 0) {
        move(GetDefaultLeft(), GetDefaultTop());
        return;
    }
    const int l = ini.ReadInteger(section, QStringLiteral("L"), 0);
    const int t = ini.ReadInteger(section, QStringLiteral("T"), 0);
    // The main window's rectangle pulled onto the screen, as the main window itself will do, and the
    // splash centred over it without leaving the screen.
    const QRect area = AvailableScreenRect();
    const QRect main = ClampPlacement(l, t, w, h, area);
    const QRect splash(main.left() + (main.width() - m_bvOuter->width()) / 2,
                       main.top() + (main.height() - m_bvOuter->height()) / 2, m_bvOuter->width(), m_bvOuter->height());
    move(ClampPlacement(splash.left(), splash.top(), splash.width(), splash.height(), area).topLeft());
}

void TfmAbsUvodni::SetProgressRange(int minimum, int maximum)
{
    m_progress->setRange(minimum, maximum);
    m_progress->setValue(minimum);
}

void TfmAbsUvodni::StepProgress(int by)
{
    m_progress->setValue(std::min(m_progress->maximum(), m_progress->value() + by));
    m_progress->repaint();
}

int TfmAbsUvodni::ProgressPosition() const
{
    return m_progress->value();
}
