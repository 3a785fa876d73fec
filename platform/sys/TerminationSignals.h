#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C) into a call on the event loop, so that the
// program can end through its normal close path instead of being cut off. The signal handler only
// writes a byte to a pipe; OnSignal runs later, in the event loop. While an object lives it owns the
// three signals; its end gives them back their previous handlers. One object at a time.
class TTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals() override;
    TTerminationSignals(const TTerminationSignals &) = delete;
    TTerminationSignals &operator=(const TTerminationSignals &) = delete;

    // Whether a signal came while an object lived: work that holds the event loop (a long statement)
    // asks this to stop, so that the program can end.
    static bool Requested();

private:
    void readSignal();

    std::function<void()> m_onSignal;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
