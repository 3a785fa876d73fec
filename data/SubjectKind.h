#pragma once

// The kind of subject the installation keeps books for; fixed for the whole run.
enum class SubjectKind
{
    Firm,
    Household,
    Taxpayer
};
