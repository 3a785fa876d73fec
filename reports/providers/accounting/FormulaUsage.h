#pragma once

#include <QString>

struct TrppInfo;

// Which statement rows name an account in their formulas: a text scan of each formula, not its value.

// A formula in its main part and its braced part: a character belongs to the braced part while more
// braces are open than closed before and at it, so an opening brace is braced and a closing one is main.
struct TFormulaParts
{
    QString Main;
    QString Braced;
};
TFormulaParts SplitFormula(const QString &formula);

// Whether the part names the account: a prefix code (u, p, o, um, pm, om, ud, pd, od, ua, up) directly
// before the account's number (also as the start of a longer number), or a range "code lower..upper"
// of three-character bounds that covers it, compared as texts.
bool FormulaUsesAccount(const QString &part, const QString &account);

// Report 10203: every account of the chart (`dsAux`) with the statement rows whose formulas use it,
// "P" in the main part and "Z" in the braced part (the detail, the report's data source + "P").
bool PrepareFormulaUsage(TrppInfo &info);

void RegisterFormulaUsage();
