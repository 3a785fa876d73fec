/*
 * Runs a preparation's steps one by one behind a progress window until the count reaches the
 * total, which a step may move. The window is asked after each successful step whether the user
 * wants to stop, but its bar advances only at intervals. An interruption is reported once the
 * window is gone.
 */
#include "reports/framework/ReportPreparation.h"

#include "lib/util/FSysUtils.h"
#include "platform/ui/TProgressWindow.h"

#include <algorithm>

bool RunReportPreparation(const TReportPreparation &preparation, const TPreparationStep &step)
{
    int total = preparation.Total;
    int count = 0;
    bool completed = true;
    {
        TProgressWindow progress(preparation.Caption, total);
        // 1000 steps with Divisor 100 move the bar every 10 steps; fewer than 100 steps move it
        // every time.
        int every = std::max(total / std::max(preparation.Divisor, 1), 1);
        int shown = 0;
        // The user's stop is heard before the first step too.
        if (!progress.Step(shown, preparation.Action))
            completed = false;
        while (completed && count < total) {
            const int before = total;
            if (!step(count, total)) {
                completed = false;
                break;
            }
            ++count;
            if (total != before) {
                progress.SetTotal(total);
                every = std::max(total / std::max(preparation.Divisor, 1), 1);
            }
            if (count - shown >= every || count >= total)
                shown = std::min(count, total);
            if (!progress.Step(shown))
                completed = false;
        }
        completed = completed && count >= total;
    }
    if (!completed)
        ShowInfoMsg(QString(), QStringLiteral("Byla přerušena příprava dat"));
    return completed;
}
