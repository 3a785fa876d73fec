#pragma once

#include <QString>

// What an update tells the one who drives it (the update wizard): lines of its memo, the overall and
// the current-file progress, a turn of the event loop, and the abort procedure it runs whenever a
// loop finds the abort flag set. By default it tells nobody.
class TUpdateReport
{
public:
    virtual ~TUpdateReport() = default;
    virtual void AddInfoLine(const QString &text) {}
    virtual void AppendToLastInfoLine(const QString &text) {}
    virtual void SetMajor(int position, int maximum) {}
    virtual void StepMajor() {}
    virtual void SetMinor(int position, int maximum) {}
    virtual void SetMinorPosition(int position) {}
    virtual void ProcessMessages() {}
    virtual void AbortUpdate() {}
};
