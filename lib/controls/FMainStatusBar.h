#pragma once

#include "platform/ui/TStatusBar.h"

#include <QPointer>

#include <functional>

// The main window's status bar: the application hint in panel 0 and the CAPS, SCRL and NUM key states
// in panels 1 to 3.
class TFMainStatusBar : public TStatusBar
{
    Q_OBJECT
public:
    // The owner is the form whose keys the bar watches.
    explicit TFMainStatusBar(QWidget *owner);
    ~TFMainStatusBar() override;

    bool ShowAppHint() const { return m_showAppHint; }
    void SetShowAppHint(bool on);
    bool ShowKeyStatus() const { return m_showKeyStatus; }
    void SetShowKeyStatus(bool on);
    virtual void UpdateKeyPanels();

    // Whether a lock key is toggled on. Qt does not tell the keyboard's lock states, so by default the
    // bar keeps them itself from the lock key presses it sees, starting with all off.
    std::function<bool(int key)> KeyToggled;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToOwner(QObject *object) const;

    bool m_showAppHint = false;
    bool m_showKeyStatus = false;
    bool m_previousKeyPreview = false;
    bool m_caps = false;
    bool m_scroll = false;
    bool m_num = false;
    QPointer<QWidget> m_owner;
};
