#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>
#include <QEvent>

#include <utility>

namespace {

// Gives the focus to the nearest of the controls that can still take it; that control, or none.
QWidget *RestoreFocus(QWidget *window, const QList<QPointer<QWidget>> &controls)
{
    for (const QPointer<QWidget> &focus : controls) {
        if (!focus || focus->window() != window || !focus->isVisible() || focus->focusPolicy() == Qt::NoFocus ||
            !focus->isEnabled())
            continue;
        if (!focus->hasFocus())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        return focus;
    }
    return nullptr;
}

// A window system activates a window some time after it was asked to (an X server does it on its own
// event). Until then a control given the focus is only remembered as the window's focus; when the
// dialog's answer removes that control (a grid closes the cell editor whose value brought the dialog),
// the activation gives the focus to the window's first control instead, the main window's window bar.
// So the focus is placed again when the activation comes, on the nearest control still there, unless the
// program has given it to another control meanwhile (the field a record check points at).
class TFocusOnActivation : public QObject
{
public:
    static constexpr const char *Name = "TFocusOnActivation";

    TFocusOnActivation(QWidget *window, QList<QPointer<QWidget>> controls, QWidget *given)
        : QObject(window)
        , m_window(window)
        , m_controls(std::move(controls))
        , m_given(given)
    {
        setObjectName(QString::fromLatin1(Name));
        window->installEventFilter(this);
    }

protected:
    // The window's activation event comes before the window system's choice of a control, so the
    // control given the focus here is the one the window keeps.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate) {
            m_window->removeEventFilter(this);
            const QWidget *now = m_window->focusWidget();
            if (!now || now == m_given || !now->isVisible())
                RestoreFocus(m_window, m_controls);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QList<QPointer<QWidget>> m_controls;
    QPointer<QWidget> m_given; // the control the focus was given to when the dialog ended
};

} // namespace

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
    QWidget *given = RestoreFocus(window, m_focus);
    if (!given || QApplication::activeWindow() == window)
        return;
    // A later dialog's answer decides the focus, not an earlier one's still waiting for the activation.
    delete window->findChild<QObject *>(QString::fromLatin1(TFocusOnActivation::Name), Qt::FindDirectChildrenOnly);
    new TFocusOnActivation(window, m_focus, given);
}
