#pragma once

// While it lives, the record checks of a run nobody watches (TUnattendedChecks) keep a warning's text and
// stop the save at it as at an error, where otherwise they let the save go on as "Ignorovat" does: the
// rows of a file nobody looked over meet what a typed record meets, and nobody is there to ignore it.
class TRefuseUnattendedWarnings
{
public:
    TRefuseUnattendedWarnings();
    ~TRefuseUnattendedWarnings();
    TRefuseUnattendedWarnings(const TRefuseUnattendedWarnings &) = delete;
    TRefuseUnattendedWarnings &operator=(const TRefuseUnattendedWarnings &) = delete;

    static bool Active();

private:
    bool m_outer;
};
