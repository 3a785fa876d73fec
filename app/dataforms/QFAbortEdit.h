#pragma once

#include "app/QFAbs.h"
#include "app/dataforms/EditClock.h"

class QLabel;
class QPushButton;

// The question shown when a record stayed too long in edit on shared data: continue, save or cancel,
// with a countdown after which the changes are cancelled (result mrCancel).
class TfmAbortEdit : public TfmAbs
{
    Q_OBJECT
public:
    TfmAbortEdit(int waitSeconds, std::unique_ptr<TEditClock> clock, QWidget *parent = nullptr);

    void Setup(int countdownSeconds, const TfmAbs &blockedForm);
    bool TimedOut() const { return m_elapsed >= m_countdown; }
    int Elapsed() const { return m_elapsed; }
    // One second of the countdown.
    void Tick();

    QLabel *laInfo;
    QLabel *laSec;
    QPushButton *btDaleEditovat;
    QPushButton *btUlozit;
    QPushButton *btZrusit;

protected:
    void OnShow() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void OnDestroy() override;

private:
    std::unique_ptr<TEditClock> m_clock;
    int m_countdown = 0;
    int m_elapsed = 0;
};
