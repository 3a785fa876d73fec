#pragma once

#include <QString>

// Czech amounts in words, as printed on documents ("jedenmilión dvěstětřicetčtyřitisíc pětsetšedesátsedm"),
// and the noun form that goes with a count.

enum class TGender
{
    Masculine = 0,
    Feminine = 1,
    Neuter = 2
};

// The whole part of X in words: groups separated by one blank, words of a group written together;
// "nula" for 0; the digits when X lies beyond -2147483647 ... 2147483647.
QString AmountInWords(double x);

// The words of 1 ... 999 written together; '' for 0. The gender changes only the words for 1 and 2.
QString GroupToWords(int n, TGender gender);

// '' for 0, else the group's words followed directly by the unit word.
QString ThousandsToWords(int n);
QString MillionsToWords(int n);
QString BillionsToWords(int n);

// The unit word's forms follow these tests of the group's number, also where Czech usage differs
// (31 gives "třicetjedenmiliónů", 32 000 gives "třicetdvatisíc").
bool IsOneForm(int n);
bool IsFewForm(int n);

// The noun form for a count: 1 Form1; 2 ... 4 Form2to4; 0 and 5 ... 20 Form5; above 20 by the last digit.
QString CzechCountForm(int n, const QString &form1, const QString &form2to4, const QString &form5);
