#include "app/QFAbsMdi.h"

#include "app/AllFormList.h"
#include "app/QFMain.h"
#include "app/WindowPlacement.h"
#include "lib/util/ExIniFile.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>

TfmAbsMdi::TfmAbsMdi(QWidget *parent)
    : TfmAbs(parent)
{}

TfmAbsMdi::~TfmAbsMdi() = default;

void TfmAbsMdi::FormCreate()
{
    TfmAbs::FormCreate();
    RememberUserSize();
}

void TfmAbsMdi::RememberUserSize()
{
    m_userRect = m_pendingState ? m_pendingRect : FormRect();
}

void TfmAbsMdi::OnShow()
{
    if (QMdiSubWindow *frame = MdiWindow(); frame && !m_frameWatched) {
        m_frameWatched = true;
        frame->installEventFilter(this);
        if (QMenu *menu = frame->systemMenu())
            menu->addAction(QStringLiteral("Z&měnit barvu ..."), this, [this] { ChooseColorForm(); });
        ApplyPendingPlacement();
    }
    RegisterInWindowList();
}

void TfmAbsMdi::ApplyPendingPlacement()
{
    if (!m_pendingState)
        return;
    const int state = *m_pendingState;
    m_pendingState.reset();
    // Any state but normal, minimised and maximised leaves the window where the client area put it.
    if (state < 0 || state > 2)
        return;
    // Opened while the client area shows its windows maximised, the area has maximised this one too: it
    // stays so, its stored place kept for when the user restores it.
    const bool areaMaximized = MdiWindow()->isMaximized();
    if (areaMaximized)
        MdiWindow()->showNormal(); // placed as a normal window first, so that restoring finds its place
    // The frame's title bar and borders stay inside the client area too.
    QRect area = PlacementArea();
    area.setSize(area.size() - (MdiWindow()->size() - MdiWindow()->contentsRect().size()));
    SetFormRect(ClampPlacement(m_pendingRect.left(), m_pendingRect.top(), m_pendingRect.width(), m_pendingRect.height(),
                               area.isEmpty() ? m_pendingRect : area));
    KeepOnScreen();
    RememberNormalRect();
    SetWindowStateCode(state == 0 && areaMaximized ? 2 : state);
}

void TfmAbsMdi::RegisterInWindowList()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    TAllFormList &list = main->WindowList();
    if (list.FindAndShow(this)) {
        list.Update(this, true, Caption());
    } else {
        TWinObj entry;
        entry.Form = this;
        entry.Key = this;
        entry.Caption = Caption();
        entry.BarCaption = Caption();
        entry.Image = WindowImage();
        list.Add(std::move(entry));
    }
    main->WindowListChanged(TfmMain::WindowAddedOrChanged);
}

QIcon TfmAbsMdi::WindowImage() const
{
    const QIcon own = windowIcon();
    return own.isNull() || own.cacheKey() == QApplication::windowIcon().cacheKey() ? QApplication::windowIcon() : own;
}

void TfmAbsMdi::OnActivate()
{
    if (TfmMain *main = MainForm())
        main->UpdateAllMenus();
}

void TfmAbsMdi::OnClose(TCloseAction &action)
{
    action = caFree;
    m_closedMaximized = MdiWindow() && MdiWindow()->isMaximized();
}

void TfmAbsMdi::OnDestroy()
{
    const bool maximized = m_closedMaximized || (MdiWindow() && MdiWindow()->isMaximized());
    TfmAbs::OnDestroy();
    TfmMain *main = MainForm();
    if (!main)
        return;
    main->WindowList().Hide(this);
    main->WindowListChanged(TfmMain::WindowClosed);
    // A maximised window closing leaves the client area showing its windows maximised: the window that
    // comes forward once this one is gone is maximised too.
    // Only a window open beside this one qualifies, not one a company switch opens meanwhile.
    if (maximized) {
        QList<QPointer<QMdiSubWindow>> others;
        for (QMdiSubWindow *window : main->MdiArea()->subWindowList())
            if (window != MdiWindow())
                others << window;
        QTimer::singleShot(0, main->MdiArea(), [area = main->MdiArea(), others] {
            QMdiSubWindow *next = area->activeSubWindow();
            if (!next) {
                const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::ActivationHistoryOrder);
                for (auto it = stack.rbegin(); it != stack.rend() && !next; ++it)
                    if (!(*it)->isMinimized() && (*it)->isVisible())
                        next = *it;
            }
            if (next && !next->isMinimized() && others.contains(QPointer<QMdiSubWindow>(next))) {
                area->setActiveSubWindow(next);
                next->showMaximized();
            }
        });
    }
}

bool TfmAbsMdi::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here (the form previews keys application-wide): the cheap test
    // of the kind comes before the frame's look-up.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == MdiWindow()) {
        RememberNormalRect();
        if (TfmMain *main = MainForm())
            main->RefreshWindowBar();
    }
    return TfmAbs::eventFilter(watched, event);
}

QRect TfmAbsMdi::FormRect() const
{
    if (!m_frameWatched || !MdiWindow())
        return QRect(QPoint(0, 0), size());
    return QRect(MdiWindow()->pos(), size());
}

void TfmAbsMdi::SetFormRect(const QRect &rect)
{
    QMdiSubWindow *frame = MdiWindow();
    if (!frame) {
        resize(rect.size());
        return;
    }
    // The frame adds its title bar and borders around the form.
    const QSize margins = frame->size() - frame->contentsRect().size();
    frame->resize(rect.size() + margins);
    resize(rect.size());
    frame->move(rect.topLeft());
}

QRect TfmAbsMdi::PlacementArea() const
{
    const TfmMain *main = MainForm();
    return main ? QRect(QPoint(0, 0), main->ClientBevelRect().size()) : TfmAbs::PlacementArea();
}

int TfmAbsMdi::GetWindowStateCode() const
{
    const QMdiSubWindow *frame = MdiWindow();
    if (!frame)
        return m_pendingState.value_or(0);
    if (frame->isMinimized())
        return 1;
    if (frame->isMaximized())
        return 2;
    // Behind a maximised window the client area shows its windows maximised: this one is too, as it
    // comes back when brought forward or at the next start (also while the main window closes, hidden).
    if (const QMdiArea *area = frame->mdiArea())
        for (const QMdiSubWindow *other : area->subWindowList())
            if (other != frame && !other->isHidden() && other->isMaximized())
                return 2;
    return 0;
}

void TfmAbsMdi::SetWindowStateCode(int code)
{
    QMdiSubWindow *frame = MdiWindow();
    if (!frame)
        return;
    RememberNormalRect();
    switch (code) {
    case 0:
        frame->showNormal();
        break;
    case 1:
        frame->showMinimized();
        break;
    case 2:
        frame->showMaximized();
        break;
    default:
        break;
    }
}

void TfmAbsMdi::KeepOnScreen()
{
    const QRect area = PlacementArea();
    QRect rect = FormRect();
    const QSize outer = MdiWindow() ? MdiWindow()->size() : rect.size();
    rect.moveLeft(std::max(0, std::min(rect.left(), area.width() - outer.width() - 4)));
    rect.moveTop(std::max(0, std::min(rect.top(), area.height() - outer.height() - 4)));
    if (rect.topLeft() != FormRect().topLeft())
        SetFormRect(rect);
}

void TfmAbsMdi::LoadFromIni(TExIniFile &ini)
{
    if (MdiWindow() && m_frameWatched) {
        TfmAbs::LoadFromIni(ini);
        return;
    }
    // Colours now; the placement once the window stands in the client area.
    const QString section = GetIniSection();
    const int w = StoredExtent(ini.ReadInteger(section, QStringLiteral("W"), GetDefaultWidth()), GetDefaultWidth());
    const int h = StoredExtent(ini.ReadInteger(section, QStringLiteral("H"), GetDefaultHeight()), GetDefaultHeight());
    const int l = ini.ReadInteger(section, QStringLiteral("L"), GetDefaultLeft());
    const int t = ini.ReadInteger(section, QStringLiteral("T"), GetDefaultTop());
    const int ws = ini.ReadInteger(section, QStringLiteral("WS"), 0);
    TfmAbs::LoadFromIni(ini); // colours; the size it sets is the stored one
    // Stored values may be anything: bounded by the screen now, by the client area when applied.
    m_pendingRect = ClampPlacement(l, t, w, h, QRect(QPoint(0, 0), AvailableScreenRect().size()));
    m_pendingState = ws;
}

void TfmAbsMdi::RestoreDesignSize()
{
    RememberUserSize();
    TfmAbs::RestoreDesignSize();
}

void TfmAbsMdi::RestoreUserSize()
{
    QRect rect = FormRect();
    rect.setSize(m_userRect.size());
    SetFormRect(rect);
}

void TfmAbsMdi::SetCaption(const QString &caption)
{
    SetBaseCaption(caption);
    TForm::SetCaption(caption);
}

bool IsFormInsideClientArea(const TfmAbs &form)
{
    const TfmMain *main = MainForm();
    if (!main)
        return false;
    const QSize area = main->ClientBevelRect().size();
    const QRect r = form.FormRect();
    const int left = r.left();
    const int top = r.top();
    const int right = left + r.width();
    const int bottom = top + r.height();
    return (left >= 0 && right < area.width() && top >= 0 && bottom < area.height()) || (left == 0 && top == 0) ||
           (left == 0 && bottom < area.height()) || (top == 0 && right < area.width());
}

bool IsFormDefaultSize(const TfmAbs &form)
{
    return form.HasDesignSize() && IsFormInsideClientArea(form);
}
