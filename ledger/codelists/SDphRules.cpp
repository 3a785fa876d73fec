/*
 * Guards and checks the VAT types in dm.taSDph. HookSDph installs the handlers and has to run
 * before the table is opened, because the two calculated fields are added in BeforeOpen. Insert,
 * edit and delete first ask for the user's right and then refuse while the chart of accounts has
 * unsaved changes. BeforePost runs the error and warning checks over the whole record, and
 * CheckSDph runs the same pair for one field or all. The account checks look into dm.taRozvrh and
 * apply only where the company's IsPU holds.
 */
#include "ledger/codelists/SDphRules.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

const QString kSDphCaption = QStringLiteral("Skupiny DPH");
const QString kSDphForm = QStringLiteral("TfmLSDph");
constexpr int kEntitySDph = 7120;
constexpr int kEntitySkZazPv = 1150;

// A code other than P, U or V gives an empty text, so the calculated name stays blank while the
// record is still being filled in.
QString plneniText(const QString &plneni)
{
    if (plneni == u"P")
        return QStringLiteral("přijaté plnění");
    if (plneni == u"U")
        return QStringLiteral("uskutečněné plnění");
    if (plneni == u"V")
        return QStringLiteral("vrácená daň");
    return {};
}

// The account checks read the chart, so an unsaved chart row could make them judge by the wrong
// accounts. Abort leaves the calling handler by an exception, which stops the insert, edit or
// delete.
void refuseWithUnsavedChart(TdmL &dm)
{
    if (dm.Company().IsPU() && CheckUnsavedTable(*dm.taRozvrh))
        Abort();
}

void guardGroups(const TdmL &dm, TFTable &table)
{
    GuardByRights(dm.Company(), table, kEntitySkZazPv);
}

} // namespace

void CheckSDphErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    const TCompanyContext &company = dm.Company();
    if (!company.IsFirmaOpen())
        return;
    TFTable &t = *dm.taSDph;
    // Fields are compared by address: a field passed in has to belong to dm.taSDph itself, as one
    // of a clone would match no check. Null selects all of them.
    const auto checks = [field](const TField &f) { return !field || field == &f; };
    TField &plneni = *t.FieldByName(QStringLiteral("Plneni"));
    TField &typDokladu = *t.FieldByName(QStringLiteral("TypDokladuDPH"));
    if (checks(plneni)) {
        const QString value = plneni.AsString();
        // The comparison is exact, so both an empty value and a lower-case "p" are errors.
        if (value != u"U" && value != u"P" && value != u"V")
            errors << TCheckEntry{QStringLiteral("Chybná hodnota typu zdanitelného plnění %1 (seznam možných hodnot "
                                                 "zobrazíte klávesou F12).")
                                      .arg(value),
                                  &plneni};
    }
    if (checks(typDokladu)) {
        // Only the first character counts, in either case: "b" passes as "B", "X" is refused, and
        // an empty value is allowed.
        const QString value = typDokladu.AsString().toUpper();
        if (!value.isEmpty() && !QStringLiteral("BDJOPZ").contains(value.at(0)))
            errors << TCheckEntry{QStringLiteral("Chybný typ dokladu DPH (seznam možných hodnot zobrazíte klávesou "
                                                 "F12)."),
                                  &typDokladu};
    }
    // An empty account is accepted; a filled one has to exist in the chart.
    if (company.IsPU())
        for (const char *name : {"UcetDPHz", "UcetDPHs"}) {
            TField &ucet = *t.FieldByName(name);
            if (checks(ucet) && !ucet.AsString().isEmpty() &&
                !CodeExists(*dm.taRozvrh, QStringLiteral("Ucet"), ucet.AsString()))
                errors << TCheckEntry{QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte "
                                                     "do účtového rozvrhu.")
                                          .arg(ucet.AsString()),
                                      &ucet};
        }
    // The required field is tested only with the whole record, so checking a single field does not
    // complain about another one not yet reached.
    if (!field) {
        int count = 0;
        CheckRequiredField(*t.FieldByName(QStringLiteral("TypDPH")), errors, count, false);
    }
}

void CheckSDphWarnings(TdmL &dm, TCheckList &warnings, TField *field)
{
    if (!dm.Company().IsPU())
        return;
    for (const char *name : {"UcetDPHz", "UcetDPHs"}) {
        TField &ucet = *dm.taSDph->FieldByName(name);
        if ((field && field != &ucet) || ucet.AsString().isEmpty())
            continue;
        // Null means the chart gives no count for the account, for example because it is not
        // there, which CheckSDphErrors reports. Only a non-zero count of analytic accounts leads
        // to the warning.
        const QVariant pocet =
            CodeValue(*dm.taRozvrh, QStringLiteral("Ucet"), ucet.AsString(), QStringLiteral("PocetAU"));
        if (!pocet.isNull() && pocet.toInt() != 0)
            warnings << TCheckEntry{QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v "
                                                   "účtovém rozvrhu analytické účty, použijte analytický účet.")
                                        .arg(ucet.AsString()),
                                    &ucet};
    }
}

bool CheckSDph(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) {
        CheckSDphErrors(dm, lists.Errors, field);
        CheckSDphWarnings(dm, lists.Warnings, field);
    });
}

void HookSDph(TdmL &dm)
{
    TFTable &t = *dm.taSDph;
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaStr", ftString, 1}, {"CaNazevPlneni", ftString, 30}});
    };
    t.OnCalcFields = [](TDataSet &ds) {
        if (!ds.FindField(QStringLiteral("CaStr")))
            return; // opened with its events detached: no calculated fields
        const QString plneni = ds.FieldByName(QStringLiteral("Plneni"))->AsString();
        // P and V give "M", U gives "D", anything else an empty text.
        ds.FieldByName(QStringLiteral("CaStr"))
            ->SetAsString(plneni == u"P" || plneni == u"V" ? QStringLiteral("M")
                          : plneni == u"U"                 ? QStringLiteral("D")
                                                           : QString());
        ds.FieldByName(QStringLiteral("CaNazevPlneni"))->SetAsString(plneniText(plneni));
    };
    // The handlers keep a reference to dm, so the module has to outlive their use by the table.
    t.BeforeInsert = [&dm](TDataSet &) {
        dm.Company().RequireAppend(kEntitySDph);
        refuseWithUnsavedChart(dm);
    };
    t.BeforeEdit = [&dm](TDataSet &ds) {
        dm.Company().RequireEdit(kEntitySDph, ds);
        refuseWithUnsavedChart(dm);
    };
    t.BeforeDelete = [&dm](TDataSet &) {
        dm.Company().RequireFull(kEntitySDph);
        refuseWithUnsavedChart(dm);
        // A true answer means the record is to be kept, so the delete is aborted.
        if (AskKeepRecord(kSDphCaption))
            Abort();
    };
    t.BeforePost = [&dm](TDataSet &) {
        // Null as the field checks the whole record again, whatever was checked field by field
        // before.
        if (RefuseAfterRecordCheck(dm.Company(), kSDphForm, kSDphCaption, [&dm](TCheckLists &lists) {
                CheckSDphErrors(dm, lists.Errors, nullptr);
                CheckSDphWarnings(dm, lists.Warnings, nullptr);
            }))
            Abort();
    };
    // Both group tables come under the same right, kEntitySkZazPv.
    guardGroups(dm, *dm.taSkZazPv);
    guardGroups(dm, *dm.taSkZPv11);
}
