#pragma once

#include <QString>

// A full name written as first name then surname, in its parts.
struct TCeleJmeno
{
    QString Titul;        // the titles before the name, "Prof.Ing."
    QString KrestniJmeno; // the first name; a single word is taken for it
    QString Prijmeni;
    QString ZaPrijmenim;  // the abbreviation after the surname (CSc., DrSc., PhD., MBA)
};

TCeleJmeno SplitCeleJmeno(const QString &fullName);
