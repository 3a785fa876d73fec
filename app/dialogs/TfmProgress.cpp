/*
 * Runs a caller's step function repeatedly inside a modal window with a progress bar. Prepare must
 * come before ShowModal; showing the window queues RunSteps, which handles messages after each
 * step so that Storno can set its flag. An exception from a step is stored and thrown again from
 * ShowModal.
 */
#include "app/dialogs/TfmProgress.h"

#include "platform/ui/EventPump.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfmProgress::TfmProgress(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmProgress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *column = new QVBoxLayout(ClientArea());
    laPopisAkce = new QLabel(ClientArea());
    laPopisAkce->setObjectName(QStringLiteral("laPopisAkce"));
    ProgressBar1 = new QProgressBar(ClientArea());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setDefault(true);
    column->addWidget(laPopisAkce);
    column->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btStorno);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(btStorno, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    resize(235, 79);
}

TfmProgress::~TfmProgress() = default;

void TfmProgress::Prepare(const QString &caption, const QString &actionText, int total, TProgressStep step, int divisor)
{
    SetCaption(caption);
    laPopisAkce->setText(actionText);
    m_total = total;
    m_step = std::move(step);
    m_index = 0;
    ProgressBar1->setRange(0, std::max(total, 0));
    ProgressBar1->setValue(0);
    // A total of 250 with divisor 100 moves the bar every 2 steps; 40 / 100 gives 0, raised to 1
    // so that the modulo works.
    m_displayStep = std::max(divisor > 0 ? total / divisor : 1, 1);
}

void TfmProgress::SetActionText(const QString &text)
{
    laPopisAkce->setText(text);
}

TModalResult TfmProgress::ShowModal()
{
    const TModalResult result = TfmAbs::ShowModal();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return result;
}

void TfmProgress::OnShow()
{
    PostStart();
}

void TfmProgress::OnActivate()
{
    PostStart();
}

// Queuing lets the showing finish before the first step. Both events may post; m_entered lets one
// run through.
void TfmProgress::PostStart()
{
    QMetaObject::invokeMethod(this, &TfmProgress::RunSteps, Qt::QueuedConnection);
}

void TfmProgress::RunSteps()
{
    if (m_entered)
        return;
    m_entered = true;
    try {
        // A refused step is not counted, so the index stays below the total and the result is
        // Cancel.
        while (m_index < m_total && !m_cancelled && m_step && m_step(m_index, m_total, *this)) {
            ++m_index;
            if (m_index % m_displayStep == 0) {
                // The step may have changed the total, so the range is adjusted before the value.
                ProgressBar1->setMaximum(std::max(m_total, m_index));
                ProgressBar1->setValue(m_index);
            }
            ProcessMessages();
        }
    } catch (...) {
        // The failure goes to the caller of the modal call, past the event loop.
        m_failure = std::current_exception();
    }
    m_step = nullptr;
    // OnCloseQuery refuses to close until this is set, so it precedes the modal result.
    m_finished = true;
    SetModalResult(m_failure || m_index < m_total || m_cancelled ? mrCancel : mrOk);
}

void TfmProgress::OnCloseQuery(bool &canClose)
{
    canClose = m_finished;
}
