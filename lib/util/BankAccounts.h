#pragma once

#include <QString>

// Czech bank account numbers in their written forms: an optional prefix of up to six digits and a
// number of up to ten, written as prefix "-" number; bank files carry them as sixteen digits, prefix
// first, and some banks' ABO files in a bank-internal order of those sixteen digits.

// The normal form: six digits of prefix, "-", ten digits of number, both padded with zeros. In a text of
// four or more characters a "-" typed among the last three is dropped ("123-4" is the number 1234).
QString NormBaUcet(const QString &account);

// The display form of sixteen digits: the prefix without leading zeros, "-" and the ten-digit number;
// without a prefix just the number without leading zeros.
QString BaUcetFromDigits16(const QString &digits16);

// From the internal order (fromInternal) a text of exactly sixteen characters becomes the standard
// sixteen digits, any other length an empty text. The other way the account as typed becomes the
// internal order written as six characters, "-" and ten; an empty account, or one whose prefix or
// number is too long, gives an empty text.
QString ConvertBaUcetAboOrder(const QString &account, bool fromInternal);

// The prefix (at most six digits) and the number (at most ten) of an account written as prefix "-"
// number, or as up to sixteen digits without "-" (the last ten the number), each pass the
// weighted-digit test on their own; an empty account passes, any other character fails. The one
// account check of every agenda.
bool IsValidBankAccount(const QString &account);
