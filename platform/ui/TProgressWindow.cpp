/*
 * Shows the progress of a loop that calls Step regularly. Step updates the bar and text, runs
 * waiting events, and then reports whether a stop was asked for. The button, closing the window
 * and Escape lead to the same m_stopped flag, which is not reset here.
 */
#include "platform/ui/TProgressWindow.h"

#include "platform/ui/EventPump.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TProgressWindow::TProgressWindow(const QString &caption, int total, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_text(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_stop(new QPushButton(QStringLiteral("&Přerušit"), this))
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    SetTotal(total);
    connect(m_stop, &QPushButton::clicked, this, &TProgressWindow::Stop);
    resize(360, sizeHint().height());
    show();
    ProcessMessages();
}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::SetTotal(int total)
{
    // A total of 0 or less gives the range 0 to 0, which QProgressBar shows as a busy indicator.
    m_bar->setRange(0, total > 0 ? total : 0);
}

bool TProgressWindow::Step(int position, const QString &text)
{
    m_bar->setValue(position);
    // A null text keeps the previous one; an empty but not null text clears it.
    if (!text.isNull())
        m_text->setText(text);
    ProcessMessages();
    // Read after the events, so a click handled in this very call already counts.
    return !m_stopped;
}

void TProgressWindow::closeEvent(QCloseEvent *event)
{
    // The window stays until its loop ends; closing it only asks the loop to stop.
    event->ignore();
    Stop();
}

void TProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Stop();
    else
        QWidget::keyPressEvent(event);
}
