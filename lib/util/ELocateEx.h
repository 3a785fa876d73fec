#pragma once

#include "platform/sys/Exception.h"

// A search over a table that cannot run; the message says why.
class ELocateEx : public Exception
{
public:
    using Exception::Exception;
};
