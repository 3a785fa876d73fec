#pragma once

#include <functional>
#include <memory>

// A timer the edit time limit runs on: the program uses Qt's, tests one they fire themselves.
class TEditClock
{
public:
    virtual ~TEditClock() = default;
    // Calls Fire every Interval milliseconds until stopped; a running timer starts over.
    virtual void Start(int intervalMs, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// Makes the clocks of the edit limit: the form's wait and the question's countdown.
using TEditClockFactory = std::function<std::unique_ptr<TEditClock>()>;

std::unique_ptr<TEditClock> MakeQtEditClock();
