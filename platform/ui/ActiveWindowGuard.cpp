#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>

TActiveWindowGuard::TActiveWindowGuard()
    : m_window(QApplication::activeWindow())
{
    for (QWidget *w = QApplication::focusWidget(); w && w != m_window; w = w->isWindow() ? nullptr : w->parentWidget())
        m_focus << QPointer<QWidget>(w);
}

// Without a window active before (a question at start-up), the program's first visible window is.
TActiveWindowGuard::~TActiveWindowGuard()
{
    QWidget *window = m_window;
    if (!window) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible() && !window)
                window = w;
    }
    if (!window || !window->isVisible() || QApplication::activeModalWidget())
        return;
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
    for (const QPointer<QWidget> &focus : m_focus) {
        if (!focus || focus->window() != window || !focus->isVisible() || focus->focusPolicy() == Qt::NoFocus ||
            !focus->isEnabled())
            continue;
        if (!focus->hasFocus())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
}
