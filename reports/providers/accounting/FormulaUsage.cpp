/*
 * Finds which accounts the formulas of the statement rows refer to and lists the uses under each
 * account. The accounts are opened first as the master query, then each formula is split into its
 * main and braced part and tested against every account. Each hit is stored as a row marked P or
 * Z, and the hits joined back to their statement rows form the detail. The matching is textual: a
 * code followed by the account, or a range of accounts after a code.
 */
#include "reports/providers/accounting/FormulaUsage.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <array>

namespace {

// The letters that may stand before an account; isOneLetter compares just the first character of
// each entry, so longer codes belong in the next table.
const std::array<const char *, 3> kOneLetter{"u", "p", "o"};
const std::array<const char *, 8> kTwoLetter{"um", "pm", "om", "ud", "pd", "od", "ua", "up"};

bool isOneLetter(QChar c)
{
    for (const char *code : kOneLetter)
        if (c == QLatin1Char(*code))
            return true;
    return false;
}

bool isTwoLetter(QStringView text)
{
    // Compares the whole view, so a view cut short at the edge of the formula matches no code.
    for (const char *code : kTwoLetter)
        if (text == QLatin1String(code))
            return true;
    return false;
}

// The character at a position counted from 1, or none outside the text.
QChar at(const QString &text, qsizetype position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

} // namespace

// Separates the text inside braces from the rest by nesting depth. The depth changes before the
// character is stored, so the opening brace goes to Braced and the outermost closing one to Main:
// "u311{u321}+u331" gives Main "u311}+u331" and Braced "{u321".
TFormulaParts SplitFormula(const QString &formula)
{
    TFormulaParts parts;
    int depth = 0;
    for (const QChar c : formula) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        (depth > 0 ? parts.Braced : parts.Main) += c;
    }
    return parts;
}

// Tells whether one part of a formula names the account, first directly after a code and then
// inside a range. The direct test is a plain search, cheaper than walking through the ranges, and
// settles most single references.
bool FormulaUsesAccount(const QString &part, const QString &account)
{
    // Without this, an empty account would reduce the search to the bare code and match nearly any
    // formula.
    if (account.isEmpty())
        return false;
    for (const char *code : kOneLetter)
        if (part.contains(QLatin1String(code) + account))
            return true;
    for (const char *code : kTwoLetter)
        if (part.contains(QLatin1String(code) + account))
            return true;
    // Ranges "code lower..upper": the bounds are the three characters on either side of "..".
    const auto covers = [&](qsizetype a) {
        return part.mid(a - 4, 3) <= account && part.mid(a + 1, 3) >= account;
    };
    // Visits each ".." in turn and returns at the first range that covers the account; the search
    // goes on behind the dots just examined.
    for (qsizetype from = 0;;) {
        const qsizetype index = part.indexOf(QStringLiteral(".."), from);
        if (index < 0)
            return false;
        from = index + 2;
        const qsizetype a = index + 1; // counted from 1
        // A range needs a code letter and three characters before the dots, so dots any closer to
        // the start cannot belong to one.
        if (a < 5)
            continue;
        // The dots leave room for a one-letter code only. In "u311..321" they stand at index 4, so
        // a is 5, the code is "u", the bounds are "311" and "321", and account 315 is covered. The
        // bounds are compared as text, not as numbers.
        if (a == 5) {
            if (isOneLetter(at(part, 1)) && covers(a))
                return true;
            continue;
        }
        // Further in, both code lengths are tried: in "um311..321" a is 6 and the two characters
        // before the lower bound are "um", while in "+u311..321" the pair "+u" is no code and the
        // one-letter test below finds "u".
        if (isTwoLetter(QStringView(part).mid(a - 6, 2)) && covers(a))
            return true;
        if (isOneLetter(at(part, a - 4)) && covers(a))
            return true;
    }
}

bool PrepareFormulaUsage(TrppInfo &info)
{
    TQuery *accounts = CreateAgendaQuery(info);
    if (!accounts)
        return false;
    // The accounts have to be open before the search, as the loop runs through this same query for
    // every statement row. The report's record condition is not applied to them but to the
    // statement rows.
    if (!OpenReportQuery(info, *accounts,
                         Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("LROZVRH")) +
                             QStringLiteral(" tR ORDER BY Ucet"))))
        return false;
    TFieldDefs fields;
    fields.Add(QStringLiteral("Ucet"), ftString, 6);
    fields.Add(QStringLiteral("SU"), ftString, 3);
    fields.Add(QStringLiteral("AU"), ftString, 3);
    fields.Add(QStringLiteral("VykazId"), ftString, 3);
    fields.Add(QStringLiteral("Radek"), ftInteger, 0);
    fields.Add(QStringLiteral("Spec"), ftString, 1);
    fields.Add(QStringLiteral("SkupinaVzorce"), ftString, 1);
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString usage = tables.SqlName(tables.Create(QStringLiteral("PouzitiUctu"), fields));

    // The statement rows of the range (all of them for all records), their record filter on the scan.
    TQuery rows(accounts->Database());
    TSqlText source =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("LALGORIT")) + QStringLiteral(" t1"));
    source.append(WhereClause(ApplyReportParamFilter(info, &rows)));
    OpenSqlText(rows, source.append(QStringLiteral(" ORDER BY VykazId, Radek, Spec")));
    TQuery writer(&tables.Database());
    for (; !rows.Eof(); rows.Next()) {
        const TFormulaParts parts = SplitFormula(rows.FieldByName(QStringLiteral("Vzorec"))->AsString());
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            const QString account = accounts->FieldByName(QStringLiteral("Ucet"))->AsString();
            // An account used in both parts of a formula gets two rows, P for the main part and Z
            // for the braced one; several uses within one part give a single row.
            for (const auto &[part, group] : {std::pair{&parts.Main, "P"}, std::pair{&parts.Braced, "Z"}}) {
                if (!FormulaUsesAccount(*part, account))
                    continue;
                ExecSqlText(writer,
                            BuildInsertSql(usage, {{QStringLiteral("Ucet"), account},
                                                   {QStringLiteral("SU"), accounts->FieldByName(QStringLiteral("SU"))->AsString()},
                                                   {QStringLiteral("AU"), accounts->FieldByName(QStringLiteral("AU"))->AsString()},
                                                   {QStringLiteral("VykazId"), rows.FieldByName(QStringLiteral("VykazId"))->AsString()},
                                                   {QStringLiteral("Radek"), rows.FieldByName(QStringLiteral("Radek"))->AsInteger()},
                                                   {QStringLiteral("Spec"), rows.FieldByName(QStringLiteral("Spec"))->AsString()},
                                                   {QStringLiteral("SkupinaVzorce"), QString::fromLatin1(group)}}));
            }
        }
    }
    // Each use with the statement row's marking, text and formula, under its account.
    TTable &detail = tables.CreateFromQuery(
        QStringLiteral("PouzitiUctuRadky"),
        Sql(QStringLiteral("SELECT tP.*, tA.Oznaceni, tA.Text, tA.Vzorec FROM ") + usage +
            QStringLiteral(" tP LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LALGORIT")) +
            QStringLiteral(" tA ON (tP.VykazId=tA.VykazId) AND (tP.Radek=tA.Radek) AND (tP.Spec=tA.Spec)")));
    // The detail is linked by Ucet, so an account no formula uses still appears, with nothing
    // under it.
    AddDetailTable(info, *accounts, detail, info.Report->Zdroj() + u'P', QStringLiteral("Ucet"),
                   QStringLiteral("Ucet;SkupinaVzorce;VykazId;Radek;Spec"));
    info.DataSet = accounts;
    // The search leaves the accounts at their end, so they are set back to the first row before
    // the report reads them.
    accounts->First();
    SetStdReportLoaded(info);
    return true;
}

void RegisterFormulaUsage()
{
    ReportTypes().Register(10203, PrepareFormulaUsage);
}
