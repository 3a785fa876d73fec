#pragma once

#include "ledger/PZZAgend.h"
#include "payroll/transfer/PayrollDavka.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TdmM;

// The transfer of a period's wages to receivables and payables: the candidate rows of every wage (its
// insurers, social insurance, tax, debt, pay to the account and in cash, deductions) and the employer's
// social insurance of the period, each checked, summed into one row per future document, and written
// on the user's word.

// One row of the batch: a future receivable or payable.
struct TPZDavkaRow
{
    QString DoklSRada, Text, Firma;
    TPZPartner Partner;
    QString VarSym, KonSym, SpecSym, BaUcet, KodBanky, Druh, ParZnak;
    QString Stredisko, Vykon, Zakazka;
    double Celkem = 0;
};

struct TPZDavkaOptions
{
    int Rok = 0, Mesic = 0;
    bool SumMzHot = false; // cash pay as one document per symbols, without a partner
    TDavkaKeep Keep;
};

struct TPZDavka
{
    QString Refusal; // why no batch was made; empty when it was
    std::vector<TPZDavkaRow> Work; // the candidate rows, in the order they were made
    std::vector<TPZDavkaRow> Rows; // the batch, one row per document, in the order of its grouping
    TDavkaMsgs Msgs;
};

// The problems of the payroll's series of receivables and payables and of its pay day for the period, each
// a line; empty when the batch may be made.
QStringList PZDavkaRefusals(TdmM &dm, int rok, int mesic);

// The batch of the period's wages. Step (may be empty) hears each wage read.
TPZDavka CreatePZDavka(TdmM &dm, const TPZDavkaOptions &options, const std::function<void()> &step = {});

// The rows summed by their series, text, partner, symbols, bank account, kind and pairing symbol, and the
// cost-centre fields kept; the other cost-centre fields are left empty.
std::vector<TPZDavkaRow> GroupPZDavka(const std::vector<TPZDavkaRow> &work, const TDavkaKeep &keep);

// The documents of the payroll's series of receivables and payables that carry the period's pairing symbol.
QStringList PZDokladyObdobi(TdmM &dm, int rok, int mesic);

struct TPZZapis
{
    bool Ok = false;
    QString Zprava;
    QStringList Doklady;
};

// Writes the batch of the period as receivables and payables, all of them in one unit of work: the
// period must lie in the processed period of the accounting and must not have been transferred before.
// The new documents are marked in the receivables window among no other marks. Zprava is the message
// for the user.
TPZZapis WritePZDavka(TdmM &dm, int rok, int mesic, const std::vector<TPZDavkaRow> &rows);
