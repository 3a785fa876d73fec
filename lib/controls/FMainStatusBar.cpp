/*
 * Shows hints and the state of the lock keys in the panels of a status bar. One event filter on
 * the application serves both: status tips fill panel 0, and presses of the lock keys in the
 * owner's window flip stored states that UpdateKeyPanels writes to panels 1 to 3. SetShowKeyStatus
 * and SetShowAppHint decide whether the filter is installed.
 */
#include "lib/controls/FMainStatusBar.h"

#include "platform/ui/TForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusTipEvent>

TFMainStatusBar::TFMainStatusBar(QWidget *owner)
    : TStatusBar(owner)
    , m_owner(owner)
{
    // The 200 are the panels added below, three of 35 and one of 95: an owner 800 wide leaves 600
    // for the hint. A narrow or null owner still gives a width of 1.
    AddPanel(std::max(1, (owner ? owner->width() : 0) - 200));
    for (int i = 1; i <= 3; ++i)
        AddPanel(35);
    AddPanel(95);
    for (int i = 1; i <= 3; ++i)
        findChildren<QLabel *>().at(i)->setAlignment(Qt::AlignCenter);
    // Has to be set before SetShowKeyStatus, whose UpdateKeyPanels calls it.
    KeyToggled = [this](int key) {
        return key == Qt::Key_CapsLock ? m_caps : key == Qt::Key_ScrollLock ? m_scroll : m_num;
    };
    m_showAppHint = true; // takes effect when the owner assigns it
    SetShowKeyStatus(true);
}

TFMainStatusBar::~TFMainStatusBar()
{
    qApp->removeEventFilter(this);
}

void TFMainStatusBar::SetShowAppHint(bool on)
{
    m_showAppHint = on;
    // Removed first and put back only if one of the two features is on, so switching one off does
    // not stop the other.
    qApp->removeEventFilter(this);
    if (m_showAppHint || m_showKeyStatus)
        qApp->installEventFilter(this);
}

void TFMainStatusBar::SetShowKeyStatus(bool on)
{
    auto *form = qobject_cast<TForm *>(m_owner.data());
    // The form's setting is saved only when the status goes from off to on; a repeated call would
    // save the true set here and lose the original.
    if (on && !m_showKeyStatus && form) {
        m_previousKeyPreview = form->KeyPreview();
        form->SetKeyPreview(true);
    } else if (!on && m_showKeyStatus) {
        if (form)
            form->SetKeyPreview(m_previousKeyPreview);
        // Cleared here because UpdateKeyPanels returns at once when the status is off.
        for (int i = 1; i <= 3; ++i)
            SetPanelText(i, QString());
    }
    m_showKeyStatus = on;
    SetShowAppHint(m_showAppHint);
    UpdateKeyPanels();
}

void TFMainStatusBar::UpdateKeyPanels()
{
    if (!m_showKeyStatus)
        return;
    SetPanelText(1, KeyToggled(Qt::Key_CapsLock) ? QStringLiteral("CAPS") : QString());
    SetPanelText(2, KeyToggled(Qt::Key_ScrollLock) ? QStringLiteral("SCRL") : QString());
    SetPanelText(3, KeyToggled(Qt::Key_NumLock) ? QStringLiteral("NUM") : QString());
}

bool TFMainStatusBar::belongsToOwner(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && m_owner && (widget == m_owner || m_owner->isAncestorOf(widget));
}

bool TFMainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_showAppHint && event->type() == QEvent::StatusTip) {
        QString hint = static_cast<QStatusTipEvent *>(event)->tip();
        hint.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        SetPanelText(0, hint);
        // In the owner's window the panel is the hint's place; the bar's own message would cover it.
        return belongsToOwner(watched);
    }
    if (m_showKeyStatus && event->type() == QEvent::KeyPress && belongsToOwner(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down sends repeated presses, which would flip the state back and forth.
        if (!key->isAutoRepeat()) {
            switch (key->key()) {
            case Qt::Key_CapsLock:
                m_caps = !m_caps;
                break;
            case Qt::Key_ScrollLock:
                m_scroll = !m_scroll;
                break;
            case Qt::Key_NumLock:
                m_num = !m_num;
                break;
            default:
                return false;
            }
            UpdateKeyPanels();
        }
    }
    // Keys are only observed, so the focused control still gets them.
    return false;
}
