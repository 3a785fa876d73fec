#pragma once

#include "payroll/transfer/PayrollDavka.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TdmM;

// The posting of a period's wages to internal documents: the rows of every wage (its gross pay, insurance,
// tax, debt, annual settlement, piecework, deductions, benefits and absences) and the employer's social
// insurance of the period, with their accounts from the posting parameters of employees or of partners,
// each checked, summed into one row per future document, and written and posted on the user's word.

struct TIDDavkaRow
{
    QString Text, Firma, VarSym, ParZnak, Druh, UcetMD, UcetD;
    QString Stredisko, Vykon, Zakazka;
    double Castka = 0;
};

struct TIDDavkaOptions
{
    int Rok = 0, Mesic = 0;
    TDavkaKeep Keep;
};

struct TIDDavka
{
    QString Refusal;
    std::vector<TIDDavkaRow> Work;
    std::vector<TIDDavkaRow> Rows;
    TDavkaMsgs Msgs;
};

// The account of a posting parameter followed by the analytic suffix its mode asks for: "PA" the insurer's
// (else the employee's), "AP" the employee's (else the insurer's), "A" the employee's, "P" the insurer's.
QString ComposeUcetAU(const QString &ucet, const QString &mode, const QString &auZamest, const QString &auPojist);

// The problems of the posting series and the pay day for the period; empty when the batch may be made.
QStringList IDDavkaRefusals(TdmM &dm, int rok, int mesic);
TIDDavka CreateIDDavka(TdmM &dm, const TIDDavkaOptions &options, const std::function<void()> &step = {});
std::vector<TIDDavkaRow> GroupIDDavka(const std::vector<TIDDavkaRow> &work, const TDavkaKeep &keep);

// The internal documents of the posting series dated the period's last day.
QStringList IDDokladyObdobi(TdmM &dm, int rok, int mesic);

struct TIDZapis
{
    bool Ok = false;
    QString Zprava;
    QStringList Doklady;
};

// Writes and posts the batch as internal documents of the posting series, all of them in one unit of
// work, for a period in the processed period of the accounting that was not posted before. The new
// documents are marked in the internal documents' window among no other marks.
TIDZapis WriteIDDavka(TdmM &dm, int rok, int mesic, const std::vector<TIDDavkaRow> &rows);
