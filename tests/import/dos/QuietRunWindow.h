#pragma once

#include "import/forms/Tovrel2005Run.h"

// The conversion run's window as a test needs it when the user neither stops nor is asked: every proposed
// designation taken.
class QuietRunWindow : public TTovrel2005RunWindow
{
public:
    void Step(const QString &, bool) override {}
    bool Record(int, int) override { return true; }
    void CheckAbort() override {}
    void StartFirm(int, int, const QString &, const QString &, int) override {}
    bool CreateProgress(int, int, const QString &, int) override { return true; }
    QString AskDesignation(const QString &proposal, const QStringList &) override { return proposal; }
    int AbortRequest() const override { return 0; }
    void ResetAbort() override {}
};
