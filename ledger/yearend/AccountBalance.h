#pragma once

#include <QString>

// An account's balance at the closing day, as the closing entries and the opening balances take it: a
// debit balance of an asset or expense account and a credit balance of a liability or revenue account
// are positive; an account whose side follows its balance ("R") takes the type of that side, so it
// never comes out negative.
struct TZustatekUctu
{
    double Zustatek = 0;
    QString Typ; // the effective type: "A", "P", "N", "V" or the account's own
};

TZustatekUctu GetZustatekUctuRozvrhu(const QString &typUctu, double psMD, double psD, double obratMD, double obratD);
