/*
 * Computes the yearly amounts of a plan for the current asset or leased asset and replaces the
 * rows planned before with new ones. Each generation first refuses unusable input, then hands
 * rewriteRows a target and a callback that supplies the rows. rewriteRows locks the parent record,
 * runs the callback, and deletes, inserts and recounts in one unit of work before it releases the
 * lock. The asset plans go through generateMajetek, which also sorts out plans that are cut short
 * or never end; the leasing plan calls rewriteRows directly. The current row of the parent table
 * is the shared input, so it must not move during a generation.
 */
#include "assets/plans/PlanGeneration.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetTotals.h"
#include "assets/data/AssetYearSums.h"

#include "ledger/DataSetStates.h"
#include "ledger/NamedFields.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDateTime>

namespace {

QString planDateText(const QDate &date)
{
    // Day and month go without leading zeros, as in 1.3.2024.
    return date.toString(QStringLiteral("d.M.yyyy"));
}

// Dan picks the tax or the accounting fields for the way and the price; the group, the dates and
// the increase are common to both plans. Dily is above zero only for an accounting plan by equal
// parts, the other generations pass 0.
TPlanOdpisuVstup planInputs(TdmJ &dm, bool dan, int dily)
{
    const TFTable &m = *dm.taMajetek;
    TPlanOdpisuVstup v;
    v.OdpisovaSkupina = FieldText(m, "OdpisovaSkupina");
    v.Zpusob = FieldText(m, dan ? "ZpusobDanOdepisovani" : "ZpusobUcOdepisovani");
    v.Cena = FieldNumber(m, dan ? "DanovaVstupniCena" : "UcetniVstupniCena");
    v.DatumZarazeni = AssetDate(m, "DatumZarazeni");
    v.DatumVyrazeni = AssetDate(m, "DatumVyrazeni");
    v.ZvyseniSazProc = FieldOf(m, "ZvyseniSazProc").AsInteger();
    v.Dily = dily;
    return v;
}

// Up to which year a plan cut short by a missing rate record reaches, and for which group and date the
// rates are missing; empty for a whole plan.
QString shortenedText(const TPlanOdpisu &plan, const TPlanOdpisuVstup &v)
{
    // An invalid date means that no rate was missing, so the plan is whole. Otherwise the plan
    // reaches the year before that date: with rates missing at 1.1.2027 the text says it was made
    // up to 2026. The increase is mentioned only when it is not zero.
    if (!plan.ChybiSazbyK.isValid())
        return {};
    const QString pro = v.ZvyseniSazProc != 0
                            ? QStringLiteral("skupinu %1 se zvýšením %2 % k %3")
                                  .arg(v.OdpisovaSkupina)
                                  .arg(v.ZvyseniSazProc)
                                  .arg(planDateText(plan.ChybiSazbyK))
                            : QStringLiteral("skupinu %1 k %2").arg(v.OdpisovaSkupina, planDateText(plan.ChybiSazbyK));
    return QStringLiteral("Plán odpisů byl vytvořen jen do roku %1: chybí odpisové sazby pro %2")
        .arg(plan.ChybiSazbyK.year() - 1)
        .arg(pro);
}

QString neverEndsText(const TPlanOdpisuVstup &v)
{
    return QStringLiteral("Odpisové sazby skupiny %1 neodepíší vstupní cenu majetku ani za %2 let. Nelze vytvořit "
                          "plán odpisů. Zkontrolujte odpisové sazby.")
        .arg(v.OdpisovaSkupina)
        .arg(kMaxPlanYears);
}

// Where the plan of the current row is written and what it needs.
struct TRowsTarget
{
    // References, not copies: a target must not outlive the tables of the data module it was made
    // from.
    TFTable &Parent;
    TFTable &Detail;
    QString Caption;
    int Entity;
    // Called inside the unit of work after the inserts, so the totals are stored together with the
    // rows or not at all.
    std::function<void(TdmJ &, const QString &invCislo)> Recount;
    QStringList Columns; // beside InvCislo, Datum, Castka, Zmeneno and UID
    // Paired with Columns by position and equal in length, since the insert has one mark for each
    // column and binds these after the five common values. The same values go into every row.
    QVariantList Values;
};

// Rewrites the row's not applied rows with those Compute gives (computed under the row's record lock;
// false refuses the generation): one unit of work, the totals recounted in it. A failure is shown and
// leaves every row as it was.
bool rewriteRows(TdmJ &dm, const TRowsTarget &target, const std::function<bool(std::vector<TPlanRow> &)> &compute)
{
    const QString invCislo = FieldText(target.Parent, "InvCislo");
    const HourglassScope hourglass;
    // Kept apart from the second try so that a refusal returns at once, without reaching the
    // release at the end, which belongs to a lock that was obtained.
    try {
        dm.Company().RequireAppend(target.Entity);
        LockAssetParent(target.Parent, target.Detail, target.Caption);
    } catch (const EAbort &) {
        return false;
    }
    bool done = false;
    try {
        std::vector<TPlanRow> rows;
        // Runs after the lock but before the unit of work is opened, so a warning that the
        // callback shows does not wait for the user inside an open transaction. When it returns
        // false, nothing has been deleted yet.
        if (compute(rows)) {
            TDatabase &db = *dm.dbS();
            const QString table = GetSqlTableName(target.Detail);
            // The order must match the values bound in the insert loop below: the five common ones
            // first, then those of the target.
            const QStringList columns = QStringList{QStringLiteral("InvCislo"), QStringLiteral("Datum"),
                                                    QStringLiteral("Castka"), QStringLiteral("Zmeneno"),
                                                    QStringLiteral("UID")} +
                                        target.Columns;
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            // Table and column names are put into the text, the values are bound to the marks. An
            // asset plan gives five marks, the leasing plan with its two account columns seven.
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(u','));
            // Taken once before the loop, so all rows of one generation carry the same time.
            QDateTime stamp = QDateTime::currentDateTime();
            stamp.setTime(QTime::fromMSecsSinceStartOfDay(stamp.time().msecsSinceStartOfDay()));
            const int user = dm.Context().UserId();
            TUnitOfWork unit(db);
            // Rows with DatumUplatneni filled in have been applied and survive; only the planned
            // ones are replaced. The delete runs even when the callback gave no rows, which then
            // leaves just the applied ones.
            db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE InvCislo = ? AND DatumUplatneni IS NULL").arg(table),
                       {invCislo});
            for (const TPlanRow &row : rows)
                db.ExecSQL(insert, QVariantList{invCislo, row.Datum, row.Castka, stamp, user} + target.Values);
            target.Recount(dm, invCislo);
            unit.Commit();
            // Set only after the commit, so an exception in the delete, an insert, the recount or
            // the commit itself makes the result false.
            done = true;
        }
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(target.Caption, e.Message());
    } catch (const std::exception &e) {
        ShowErrorMsg(target.Caption, QString::fromLocal8Bit(e.what()));
    }
    // The handlers above do not rethrow, so success, refusal and failure all come through here.
    // The unit of work has ended with its block by now, so the lock is held until the changes are
    // committed or undone.
    ReleaseAssetParent(target.Parent, target.Detail);
    // The rows were written by SQL past the dataset, which would go on showing the old ones. It is
    // reread only while open and browsing, so that a row being edited in it is not disturbed.
    if (target.Detail.Active() && target.Detail.State() == dsBrowse)
        target.Detail.Refresh();
    return done;
}

TRowsTarget majetekRows(TdmJ &dm, TFTable &detail)
{
    // The tax and the accounting plan differ only in the detail table; with no extra columns, the
    // last two members stay empty.
    return {*dm.taMajetek, detail, kCaptionMajetek, kEntityMajetek, RecalcMajetekTotals, {}, {}};
}

const QString kUlozteMajetek = QStringLiteral("Před vytvořením plánu odpisů je třeba uložit záznam majetku. Uložte "
                                              "záznam a pak spusťte vytvoření plánu odpisů znovu.");

// The warnings a generation refuses with before it touches anything.
bool refused(const QString &caption, const QString &text)
{
    // Empty text means that there is no objection, so the result of a refusal function can be
    // passed in directly.
    if (text.isEmpty())
        return false;
    ShowWarningMsg(caption, text);
    return true;
}

// Computes the plan of the current asset under its record lock and turns it into rows; a plan that would
// never end is refused, one cut short is written and noted, one without a single year only noted.
TGenerovani generateMajetek(TdmJ &dm, TFTable &detail, bool dan, int dily,
                            const std::function<std::vector<TPlanRow>(const std::vector<double> &, const QString &)> &rows)
{
    TGenerovani result;
    // Set inside the callback and read after rewriteRows returns, to tell a plan without a year
    // from a write that failed: both leave Hotovo false, but only the first keeps its text.
    bool noYear = false;
    result.Hotovo = rewriteRows(dm, majetekRows(dm, detail), [&](std::vector<TPlanRow> &out) {
        const TPlanOdpisuVstup v = planInputs(dm, dan, dily);
        const TPlanOdpisu plan = CalcPlanOdpisuMajetku(dm, dan, dily);
        // Leaves Zkraceno empty, so after this warning the caller sees a plain unfinished
        // generation.
        if (plan.Neukonceny) {
            ShowWarningMsg(kCaptionMajetek, neverEndsText(v));
            return false;
        }
        // Must be set before the test below, which relies on it. An empty plan with no missing
        // rates passes that test and goes on to the rewrite, which removes the rows not applied.
        result.Zkraceno = shortenedText(plan, v);
        // without a single year there is no plan to write: the rows planned before stay
        noYear = plan.Castky.empty() && !result.Zkraceno.isEmpty();
        if (noYear)
            return false;
        out = rows(plan.Castky, FieldText(*dm.taMajetek, "InvCislo"));
        return true;
    });
    // a failed write is reported as such, not as a plan cut short
    if (!result.Hotovo && !noYear)
        result.Zkraceno.clear();
    return result;
}

} // namespace

// Only computes, so it can be called without making any rows. The calculation gets the inputs of
// the card and three callbacks: one for the rates and two that look up an amount of this asset for
// a given year. Dan decides both which fields are read and which depreciation the last callback
// looks up. The callbacks hold references to local variables and are valid only during this call.
TPlanOdpisu CalcPlanOdpisuMajetku(TdmJ &dm, bool dan, int dily)
{
    const TPlanOdpisuVstup v = planInputs(dm, dan, dily);
    const QString invCislo = FieldText(*dm.taMajetek, "InvCislo");
    const HourglassScope hourglass;
    return CalcPlanOdpisu(v, {GetOdpSazby, [&](int rok) { return CalcMajetekTechZhodVRoceCastka(dm, invCislo, rok); },
                              [&](int rok) {
                                  return dan ? CalcMajetekDanOdpisyVRoceCastka(dm, invCislo, rok)
                                             : CalcMajetekUcOdpisyVRoceCastka(dm, invCislo, rok);
                              }});
}

// Passes the fields on without checking them; GenDanNaklady refuses a total or a number of months
// that is not positive, and a missing date, before it calls this.
std::vector<double> CalcPlanDanNakladuLeasingu(TdmJ &dm)
{
    const TFTable &l = *dm.taLeasing;
    return CalcPlanDanNakladu(FieldNumber(l, "CelkoveNajemne"), FieldOf(l, "PocMesicuLeasingu").AsInteger(),
                              AssetDate(l, "DatumZarazeni"));
}

// Returns the first objection found, or an empty text when the plan can be made. The order
// matters: the way is tested before the date, so a card lacking both is told about the way first.
// It shows nothing itself, so the command can ask early and GenDanOdpisy can ask again.
QString GenDanOdpisyRefusal(TdmJ &dm)
{
    const TFTable &m = *dm.taMajetek;
    const QString zpusob = FieldText(m, "ZpusobDanOdepisovani");
    if (zpusob.isEmpty())
        return QStringLiteral("Není zadán způsob odepisování. Nelze vytvořit plán odpisů. Zadejte nejprve způsob "
                              "odepisování pro daňové odpisy.");
    if (zpusob == u"N")
        return QStringLiteral("Je zadán způsob odepisování \"%1\". Nelze vytvořit plán odpisů. Pokud se jedná "
                              "dlouhodobý majetek (ne drobný), nastavte správně způsob odepisování pro daňové odpisy.")
            .arg(CalcMajetekZpusobDanOdepisovaniNazev(zpusob));
    if (!AssetDate(m, "DatumZarazeni").isValid())
        return QStringLiteral("Není zadáno datum zařazení majetku. Nelze vytvořit plán odpisů. Zadejte nejprve datum "
                              "zařazení.");
    return {};
}

// Unlike the tax variant it accepts any way that is filled in, N included. The number of years for
// equal parts is not tested here, because it comes with the start and not from the card.
QString GenUcOdpisyRefusal(TdmJ &dm)
{
    const TFTable &m = *dm.taMajetek;
    if (FieldText(m, "ZpusobUcOdepisovani").isEmpty())
        return QStringLiteral("Není zadán způsob odepisování. Nelze vytvořit plán odpisů. Zadejte nejprve způsob "
                              "odepisování pro účetní odpisy.");
    if (!AssetDate(m, "DatumZarazeni").isValid())
        return QStringLiteral("Není zadáno datum zařazení majetku. Nelze vytvořit plán odpisů. Zadejte nejprve datum "
                              "zařazení.");
    return {};
}

TUcOdpisyZacatek NavrhUcOdpisyZacatek(TdmJ &dm)
{
    const TFTable &m = *dm.taMajetek;
    const QDate zarazeni = AssetDate(m, "DatumZarazeni");
    // Type D gets 2 parts without a look at the rates. For the others the length is looked up by
    // group and increase as of the date of DatumZarazeni.
    if (FieldText(m, "Typ") == u"D")
        return {zarazeni, 2};
    return {zarazeni, GetOdpSazbyDobaOdepisovani(FieldText(m, "OdpisovaSkupina"),
                                                 FieldOf(m, "ZvyseniSazProc").AsInteger(), zarazeni)};
}

TGenerovani GenDanOdpisy(TdmJ &dm)
{
    // The editing test comes first: the refusal function would otherwise judge values that are not
    // stored yet.
    if (refused(kCaptionMajetek, IsEditing(*dm.taMajetek) ? kUlozteMajetek : GenDanOdpisyRefusal(dm)))
        return {};
    return generateMajetek(dm, *dm.taDanOdpisy, true, 0, [&](const std::vector<double> &plan, const QString &inv) {
        // The callback tells for a year whether its count of rows is above zero. It is asked while
        // the old rows are still in the table, since the rows are built before the delete.
        return YearlyPlanRows(plan, AssetDate(*dm.taMajetek, "DatumZarazeni"),
                              [&](int rok) { return CalcMajetekDanOdpisyVRocePocet(dm, inv, rok) > 0; });
    });
}

TGenerovani GenUcOdpisy(TdmJ &dm, TUcOdpisyRozpis rozpis, const TUcOdpisyZacatek &zacatek)
{
    if (refused(kCaptionMajetek, IsEditing(*dm.taMajetek) ? kUlozteMajetek : GenUcOdpisyRefusal(dm)))
        return {};
    // Equal parts are the only way that uses zacatek. For the other ways its number of years is
    // not checked and 0 is passed on.
    const bool dily = FieldText(*dm.taMajetek, "ZpusobUcOdepisovani") == u"D";
    if (dily && refused(kCaptionMajetek, zacatek.Dily < 1 ? QStringLiteral("Není zadán počet let pro odepisování. "
                                                                            "Nelze vytvořit plán odpisů.")
                                                          : QString()))
        return {};
    // With D and a start of 1.7.2024 the rows are built from that day even if DatumZarazeni is
    // 15.3.2024; without a valid start, or with another way, from 15.3.2024. The start reaches
    // only the building of rows: the yearly amounts are still computed from DatumZarazeni.
    const QDate start = dily && zacatek.Datum.isValid() ? zacatek.Datum : AssetDate(*dm.taMajetek, "DatumZarazeni");
    return generateMajetek(dm, *dm.taUcOdpisy, false, dily ? zacatek.Dily : 0,
                           [&](const std::vector<double> &plan, const QString &inv) {
                               return UcOdpisyPlanRows(plan, start, rozpis, [&](int rok) {
                                   return CalcMajetekUcOdpisyVRocePocet(dm, inv, rok) > 0;
                               });
                           });
}

bool GenDanNaklady(TdmJ &dm)
{
    const TFTable &l = *dm.taLeasing;
    QString refusal;
    // The chain keeps a single objection, the first that applies. The changing row is tested ahead
    // of the values, which could still differ from the stored ones.
    if (IsChanging(l))
        refusal = QStringLiteral("Před vytvořením daňových nákladů je třeba uložit záznam lesingového majetku. Uložte "
                                 "záznam a pak spusťte vytvoření daňových nákladů znovu.");
    else if (FieldNumber(l, "CelkoveNajemne") <= 0)
        refusal = QStringLiteral("Pro výpočet leasingových nákladů zadejte celkové daňově uznatelné náklady.");
    else if (FieldOf(l, "PocMesicuLeasingu").AsInteger() <= 0)
        refusal = QStringLiteral("Pro výpočet leasingových nákladů zadejte počet měsíců trvání leasingu.");
    else if (!AssetDate(l, "DatumZarazeni").isValid())
        refusal = QStringLiteral("Pro výpočet leasingových nákladů zadejte datum zařazení.");
    if (refused(kCaptionLeasing, refusal))
        return false;
    // The two accounts come from the parameters and are read once, so all rows of the plan get the
    // same pair, in the order of the two column names.
    const TRowsTarget target{*dm.taLeasing,
                             *dm.taDanNakl,
                             kCaptionLeasing,
                             kEntityLeasing,
                             RecalcLeasingTotals,
                             {QStringLiteral("UcetMD"), QStringLiteral("UcetDal")},
                             {dm.ParamText("UcetMDDanNaklLeasMaj"), dm.ParamText("UcetDDanNaklLeasMaj")}};
    return rewriteRows(dm, target, [&](std::vector<TPlanRow> &rows) {
        const QString inv = FieldText(*dm.taLeasing, "InvCislo");
        rows = YearlyPlanRows(CalcPlanDanNakladuLeasingu(dm), AssetDate(*dm.taLeasing, "DatumZarazeni"),
                              [&](int rok) { return CalcLeasingDanNaklVRocePocet(dm, inv, rok) > 0; });
        // There is no cut short or endless plan to sort out here, so the callback always accepts
        // and the outcome depends on the write alone.
        return true;
    });
}
