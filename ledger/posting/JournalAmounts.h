#pragma once

#include "ledger/posting/DenikLine.h"

#include <QVariantList>

#include <functional>
#include <optional>

struct TPostingSettings;

// The direction and currency of a receivable or payable as the list of them (CPZZ) keeps them.
struct TPZDirection
{
    QString SmerPlatby;
    QString Mena;
};
using TPZDirectionLookup = std::function<std::optional<TPZDirection>(const QString &rada, const QString &cislo)>;

// The statement that reads a paid record's direction and currency (SmerPlatby, Mena): its work row
// (CPZZ), or the record itself (CPZ) where it was written without one; the first row answers. Its
// parameters come from PZDirectionParams.
QString PZDirectionSql();
QVariantList PZDirectionParams(const QString &rada, const QString &cislo);

// The computed amounts of a journal line. Without a lookup, or with skipUhrady, the line pays nothing.
TDenikAmounts CalcDenikAmounts(const TDenikLine &line, const TPostingSettings &settings,
                               const TPZDirectionLookup &pzLookup = {}, bool skipUhrady = false);

// The rules a line's amount follows into the running totals, written once for both the line-by-line
// update and the rebuild from the whole journal.
namespace DenikRules {
// Opening balance and turnover of an account side.
double PS(const TDenikLine &line, const TPostingSettings &settings);
double Obrat(const TDenikLine &line, const TPostingSettings &settings);
// Turnover of the line's single-entry column: the amount less its VAT for a VAT payer keeping
// single-entry books of the kinds J and C, else the whole amount; credit notes alike.
double SloupecObrat(const TDenikLine &line, const TPostingSettings &settings);
// The VAT column of a VAT payer: "18" for income other than a credit note and for a credit note on an
// expense, "25" for the rest; empty for others.
QString SloupecDPH(const TDenikLine &line, const TPostingSettings &settings);
double DPHObrat(const TDenikLine &line, const TPostingSettings &settings);
} // namespace DenikRules
