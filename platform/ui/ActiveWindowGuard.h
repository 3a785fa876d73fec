#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// For the length of a modal dialog: the window that was active before it, with the control that had its
// focus, becomes active again when the dialog ends. A desktop without a window manager activates no
// window by itself, and the program's keys work only in an active window.
class TActiveWindowGuard
{
public:
    TActiveWindowGuard();
    ~TActiveWindowGuard();
    TActiveWindowGuard(const TActiveWindowGuard &) = delete;
    TActiveWindowGuard &operator=(const TActiveWindowGuard &) = delete;

private:
    QPointer<QWidget> m_window;
    // The control that had the focus and the controls around it, nearest first: a control the dialog's
    // answer removed (an in-place editor of a grid) hands the focus to the nearest one still shown.
    QList<QPointer<QWidget>> m_focus;
};
