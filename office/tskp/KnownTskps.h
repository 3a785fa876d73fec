#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the program knows of the form types by their codes, without any form of them in its catalogue: the
// names of all codes, the counterpart of a type in another year, the VAT forms of a year and the words
// of the filing kinds.

// The name of a form-type code; empty for a code the program does not know.
QString TskpCodeName(int code);

// The code of the counterpart in the target year of a form type of the source year: the code itself in
// its own year, else none, unless the table of counterparts names one for that year.
std::optional<int> TskpYearCounterpartCode(int code, int sourceYear, int targetYear);

// The codes of the VAT return forms of a year, the newer first; none for a year without one.
QList<int> VatTskpCodesOfYear(int year);

// The grammatical class of a form type's name, which chooses the form of the filing kind's word: 0, 1, 2
// or -1 for a code of no class.
int TskpGrammaticalClass(int code);

// Filing kinds.
constexpr int kRadne = 2;
constexpr int kOpravne = 3;
constexpr int kDodatecne = 4;

// The word of a filing kind (2 regular, 3 corrective, 4 supplementary) in the form the code's name asks;
// `other` for any other kind.
QString FilingKindWord(int code, int kind, const QString &other = {});
