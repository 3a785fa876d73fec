#pragma once

// Work that runs without an event loop and reads as one piece (a report, an export, a maintenance
// pass): while a scope lives on this thread, the read epoch stays as within one turn of the loop (it
// moves on only when this program changes data), so values derived from reads are kept where each read
// would otherwise look its value up again.
class TReadScope
{
public:
    TReadScope();
    ~TReadScope();
    TReadScope(const TReadScope &) = delete;
    TReadScope &operator=(const TReadScope &) = delete;
};
