/*
 * Declares a button that can repeat while held and the widget that stacks two of them. The owner
 * sets the callbacks and, if the focus should go elsewhere, a focus control; presses and keys then
 * reach the callbacks.
 */
#pragma once

#include <QPointer>
#include <QToolButton>

#include <functional>

// A speed button that repeats its click while held: after 400 ms, then every 100 ms.
class TFTimerSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TFTimerSpeedButton(QWidget *parent = nullptr);

    // Read when painting; a change shows at the next repaint, so call update() after setting it.
    bool FocusRect = false;
    bool AllowTimer() const { return autoRepeat(); }
    void SetAllowTimer(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The up and down button pair of a spin edit.
class TFSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TFSpinButton(QWidget *parent = nullptr);

    TFTimerSpeedButton *UpButton() const { return m_up; }
    TFTimerSpeedButton *DownButton() const { return m_down; }
    TFTimerSpeedButton *FocusedButton() const { return m_focused; }
    QWidget *FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget *control) { m_focusControl = control; }

    // May stay empty; a click then calls nothing.
    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutButtons();
    void pressed(TFTimerSpeedButton *button);

    TFTimerSpeedButton *m_up;
    TFTimerSpeedButton *m_down;
    // The button that Space clicks; never null.
    TFTimerSpeedButton *m_focused;
    // Not owned; becomes null by itself when the control is destroyed.
    QPointer<QWidget> m_focusControl;
};
