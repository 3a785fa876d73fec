#pragma once

#include "platform/sys/Exception.h"

// The program-wide data lack users or their folder while companies or rights remain: nobody may be
// logged on over them until the data are checked or restored.
class ESharedDataDamaged : public Exception
{
public:
    using Exception::Exception;
};
