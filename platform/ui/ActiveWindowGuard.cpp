#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>

TActiveWindowGuard::TActiveWindowGuard()
    : m_window(QApplication::activeWindow())
    , m_focus(QApplication::focusWidget())
{}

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
    if (m_focus && m_focus->window() == window && m_focus->isVisible() && !m_focus->hasFocus())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
