#pragma once

#include "platform/sys/Exception.h"

#include <QString>

// The user stopped the whole conversion run.
class EAbortPrevodAll : public Exception
{
public:
    using Exception::Exception;
};

// The user stopped the conversion of the company in work; the run goes on with the next.
class EAbortPrevodCurrent : public Exception
{
public:
    using Exception::Exception;
};

// A table of the old company could not be taken over; the conversion of that company stops. Shown tells
// whether the user has seen the message already.
class ETableCopyFailed : public Exception
{
public:
    ETableCopyFailed(const QString &message, bool shown)
        : Exception(message)
        , m_shown(shown)
    {}
    bool Shown() const { return m_shown; }

private:
    bool m_shown;
};

// What the conversion of an old company tells the window that runs it, and how the user stops it.
class TImportRunControl
{
public:
    virtual ~TImportRunControl() = default;

    // The next step of the company's conversion: its caption (empty leaves the caption), with or without
    // the bar of the table's records. Throws the stop the user asked for.
    virtual void Step(const QString &caption, bool tableBar) = 0;
    // A record of the table in work; false when the user asked to stop.
    virtual bool Record(int position, int total) = 0;
    // Throws the stop the user asked for, if any.
    virtual void CheckAbort() = 0;
    // A line for the protocol of the company in work.
    virtual void Note(const QString &line) = 0;
};
