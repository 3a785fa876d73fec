#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDataSet;

// The figures of one account for a period, as the balances table holds them.
struct TUcRozvrhRec
{
    double PSMD = 0, PSD = 0;             // opening balance, debit and credit
    double ObratMD = 0, ObratD = 0;       // turnover of the period
    double ZustatekMD = 0, ZustatekD = 0; // closing, per side
    QString Typ;                          // the effective type: "R" resolved to "A" or "P"
    int Sign = 1;

    // The figure of an account symbol's prefix: 0 PD, 1 PM, 2 P, 3 OD, 4 OM, 5 O, 6 UM, 7 UD, 8 U, 9 UA, 10 UP.
    double GetValue(int kind) const;
};

// The prefix of an account symbol ("U311" closing balance of 311, "OM311100" its debit turnover): the
// figure's kind and the prefix's length; false when the symbol starts with no prefix.
bool ParseUcetSymbol(const QString &symbol, int &kind, int &prefixLength);

// The account balances a statement is computed from: one entry per account, kept in the account's text
// order so that single accounts and ranges are found by search.
class TUcRozvrh
{
public:
    void Add(const QString &ucet, const TUcRozvrhRec &rec);
    // One entry per row of a balances table (the work chart or the chart of accounts itself).
    void Load(TDataSet &table);
    // After the adds: the text order the look-ups need.
    void Sort();
    int Count() const { return int(m_entries.size()); }

    // Raise the prefix or the undefined-account message.
    void CheckSymbol(const QString &symbol) const;
    double GetValue(const QString &symbol, bool thousands) const;
    // Raises for an empty or a mixed range; undefined bounds only add notes.
    void CheckRange(const QString &fromSymbol, const QString &toText, QStringList &warnings) const;
    double GetRangeSum(const QString &fromSymbol, const QString &toText, bool thousands) const;

    // Looked up by numeric equality, so 311 and '0311' are one account; a text that is no number throws.
    QString GetTypUctu(const QString &ucet) const;
    bool IsAktivni(const QString &ucet) const { return GetTypUctu(ucet) == u"A"; }
    bool IsPasivni(const QString &ucet) const { return GetTypUctu(ucet) == u"P"; }
    double GetZustatek(const QString &ucet) const;

private:
    struct Entry
    {
        QString Ucet;
        TUcRozvrhRec Rec;
    };
    const TUcRozvrhRec *find(const QString &ucet) const;
    const TUcRozvrhRec *findNumeric(const QString &ucet) const;

    std::vector<Entry> m_entries;
};
