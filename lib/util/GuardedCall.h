#pragma once

#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

// Runs a command of a button, key or event handler: an abort ends it silently, any other failure is
// shown to the user, and neither reaches the event loop.
template <class F>
void RunGuarded(F &&command)
{
    try {
        command();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}
