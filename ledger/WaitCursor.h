#pragma once

#include "lib/util/FSysUtils.h"

// The hourglass for as long as the object lives, also when the work throws.
class TWaitCursor
{
public:
    TWaitCursor() { BeginWaitCursor(); }
    ~TWaitCursor() { EndWaitCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
