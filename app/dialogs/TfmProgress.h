#pragma once

#include "app/QFAbs.h"

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TfmProgress;

// The caller's step: Index is the number of the step to do (from 0), Total may be changed by the step,
// and the form's action text may be set. True when the step is done and the run may go on.
using TProgressStep = std::function<bool(int &index, int &total, TfmProgress &form)>;

// A progress window that drives the caller's step routine itself, once it is shown: step after step
// until all are done, the routine answers false or the user presses Storno. It closes with OK when all
// steps were done, else with Cancel, and cannot be closed while the run goes on.
class TfmProgress : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmProgress(QWidget *parent = nullptr);
    ~TfmProgress() override;

    // The bar moves every Total / Divisor steps (at least every step).
    void Prepare(const QString &caption, const QString &actionText, int total, TProgressStep step, int divisor = 100);
    // Shows the window modal and runs the steps; a failure of a step reaches the caller from here.
    TModalResult ShowModal();
    // Runs the loop; a window enters it only once, later calls return at once.
    void RunSteps();

    void SetActionText(const QString &text);
    int Index() const { return m_index; }
    int Total() const { return m_total; }
    int DisplayStep() const { return m_displayStep; }
    bool Cancelled() const { return m_cancelled; }
    bool Finished() const { return m_finished; }

    QLabel *laPopisAkce = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnShow() override;
    void OnActivate() override;
    void OnCloseQuery(bool &canClose) override;
    bool IsStartUpForm() const override { return false; }

private:
    void PostStart();

    int m_total = 0;
    int m_displayStep = 1;
    int m_index = 0;
    TProgressStep m_step;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_entered = false;
    std::exception_ptr m_failure;
};
