#pragma once

#include "platform/ui/TProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Presses the stop button of the progress window as soon as it tells what it does, and keeps that text
// in `action`. It watches while it lives: make it before the run it stops.
class StopProgressWhenTold
{
public:
    explicit StopProgressWhenTold(QString &action)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &action] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<TProgressWindow *>(w);
                if (!progress || !progress->isVisible())
                    continue;
                QString text;
                for (const QLabel *label : progress->findChildren<QLabel *>())
                    text += label->text();
                if (text.isEmpty())
                    return;
                action = text;
                m_timer.stop();
                progress->StopButton()->click();
                return;
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
