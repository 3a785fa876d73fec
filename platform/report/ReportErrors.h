#pragma once

#include "platform/sys/Exception.h"

// A report that cannot be loaded or run: a missing or damaged template, a bad expression, a missing
// data set. The message is Czech and names what failed.
class EReportError : public Exception
{
public:
    using Exception::Exception;
};
