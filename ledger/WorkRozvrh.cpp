/*
 * Builds a work copy of the chart of accounts with opening balances, turnovers and derived
 * balances for a period. BuildWRozvrh runs the steps in a fixed order: create the table, copy the
 * accounts, add the journal amounts, then compute the balance columns from the finished sums. The
 * steps share only the work table, whose PSMD, PSD, ObratMD and ObratD fields carry the totals
 * from one to the next. Journal amounts come either from a grouped query or, when a filter is
 * given, from a walk over the lines. A cancel reported by the progress callback ends the work with
 * a null result.
 */
#include "ledger/WorkRozvrh.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/WaitCursor.h"

#include "data/ProgramFolders.h"
#include "data/SharedCalc.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/Rounding.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QCoreApplication>

#include <vector>

namespace {

// The key of the work table; the journal amounts find their rows by it.
const QString kWorkUcet = QStringLiteral("Ucet");

// The balance columns the chart computes on display, stored in the work table.
const TFieldDef kComputed[] = {
    {QStringLiteral("CaTrida"), ftString, 1},    {QStringLiteral("CaPrevStr"), ftString, 1},
    {QStringLiteral("CaTyp"), ftString, 1},      {QStringLiteral("CaNazevTypu"), ftString, 20},
    {QStringLiteral("CaLzeUctovat"), ftBoolean}, {QStringLiteral("CaZustatek"), ftFloat},
    {QStringLiteral("CaZustatekMD"), ftFloat},   {QStringLiteral("CaZustatekD"), ftFloat},
    {QStringLiteral("CaPS"), ftFloat},           {QStringLiteral("CaObrat"), ftFloat},
    {QStringLiteral("CaSign"), ftInteger},
};

// Adds to what the row already holds, so the row must be the current one and its total must start
// from a known value; CopyRozvrhToWork sets the zeros.
void add(TTable &work, const char *name, double amount)
{
    TField *field = work.FieldByName(name);
    work.Edit();
    field->SetAsFloat(field->AsFloat() + amount);
    work.Post();
}

// Adds the amount to the account's row and, for an analytic account, to its synthetic account's row.
void addToAccount(TTable &work, const QString &ucet, bool turnover, bool debit, double amount)
{
    // The two flags choose one of four columns: an opening balance on the credit side goes to PSD,
    // a turnover on the debit side to ObratMD.
    const char *name = turnover ? (debit ? "ObratMD" : "ObratD") : (debit ? "PSMD" : "PSD");
    if (work.Locate(kWorkUcet, ucet))
        add(work, name, amount);
    // The first three characters are the synthetic account. An amount of 100 on 221001 goes to
    // 221001 and to 221; an amount on 221 itself stops here, or it would be added to the same row
    // twice.
    if (ucet.mid(3).trimmed().isEmpty())
        return;
    // Does not depend on the first Locate: when the analytic account has no row in the chart, the
    // synthetic one still receives the amount.
    if (work.Locate(kWorkUcet, ucet.left(3)))
        add(work, name, amount);
}

bool report(const TWorkProgress &progress, int position, int maximum)
{
    // Starts as false on each call, so the callback has to set it only when it wants to stop;
    // without a callback the work runs to its end.
    bool cancel = false;
    if (progress)
        progress(position, maximum, cancel);
    return !cancel;
}

// An empty result marks a type without a name, and CalcWorkRozvrh then clears CaTyp. Type R does
// not reach this point from there, because it has been turned into A or P before.
QString nazevTypu(const QString &typ)
{
    if (typ == u"A")
        return QStringLiteral("Aktiva");
    if (typ == u"P")
        return QStringLiteral("Pasiva");
    if (typ == u"N")
        return QStringLiteral("Náklady");
    if (typ == u"V")
        return QStringLiteral("Výnosy");
    return {};
}

} // namespace

std::unique_ptr<TFTable> CreateWRozvrh(TdmL &dm, const QString &folder)
{
    auto work = std::make_unique<TFTable>(dm.dbS());
    try {
        TFTable &rozvrh = *dm.taRozvrh;
        if (!rozvrh.Active())
            rozvrh.Open();
        work->SetDatabaseName(folder.isEmpty() ? GetRunWorkDir() : folder);
        work->SetTableName(QStringLiteral("WROZVRH"));
        work->ConfirmUsrPost = false;
        work->ConfirmUsrDelete = false;
        for (const TFieldDef &def : rozvrh.FieldDefs().list())
            work->FieldDefs().Add(def);
        // A computed column that the chart already defines was copied by the loop above; adding it
        // again would define the field twice.
        for (const TFieldDef &def : kComputed)
            if (!rozvrh.FieldDefs().Find(def.Name))
                work->FieldDefs().Add(def);
        // One row per account: the amounts are added to the row that Locate finds, so a second row
        // for the same account would split its totals.
        work->IndexDefs().Add(QString(), kWorkUcet, ixPrimary | ixUnique);
        // The table name is fixed, so a table left in the folder by an earlier run has to go
        // before a new one can be created.
        if (work->Exists())
            work->DeleteTable();
        work->CreateTable();
        work->SetExclusive(true);
        work->Open();
        return work;
    } catch (const Exception &) {
        // A failure with a platform Exception ends as null, the same value BuildWRozvrh returns
        // for a cancel; the message is not passed on.
        return nullptr;
    }
}

// Walks a clone, which leaves the position of the module's own chart table alone. The work table
// should be empty, since its unique key would not take the same accounts a second time.
void CopyRozvrhToWork(TdmL &dm, TTable &work, bool keepStored)
{
    const std::unique_ptr<TTable> rozvrh = CreateTableClone(*dm.taRozvrh);
    rozvrh->SetIndexName(QString());
    rozvrh->Open();
    for (rozvrh->First(); !rozvrh->Eof(); rozvrh->Next()) {
        work.Append();
        CopyRecordValues(*rozvrh, work);
        // Zeroes are the starting point for AddDenikToWork, which only adds. Without them the
        // stored totals of the chart would be counted on top of the period's journal.
        if (!keepStored)
            for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD"})
                work.FieldByName(name)->SetAsFloat(0);
        work.Post();
    }
}

namespace {

// The sums for one account on one side of the journal; an account used on both sides comes in two
// of these.
struct SideTotal
{
    QString Ucet;
    bool Debit = false;
    double Opening = 0, Turnover = 0;
};

// The lines of the whole journal summed per account and side by the database: the same rules as the
// walk over the lines below, a thousand times faster on a journal of many years.
std::vector<SideTotal> groupedJournal(TDatabase &db, const QString &druhPS, const QDate &from, const QDate &to)
{
    // Without an opening-balance kind no line is an opening balance by its kind: a line without a kind
    // would otherwise match the empty kind and leave the period's turnovers.
    QString opening = QStringLiteral("(COALESCE(?, '') <> '' AND COALESCE(Druh, '') = COALESCE(?, ''))");
    // The parameter lists grow together with the SQL text, one value per question mark in the same
    // order, so a condition and its value must be changed as a pair.
    QVariantList openingParams{druhPS, druhPS};
    if (from.isValid()) {
        opening += QStringLiteral(" OR (KdyUcPripad IS NOT NULL AND KdyUcPripad < ?)");
        openingParams << from;
    }
    // The opposite of the opening conditions, so no line counts twice. With the opening kind PS
    // and the period 1 January to 31 March, a PS line is opening at any date, another line of 15
    // December before it is opening, one of 10 February is turnover and one of 5 April is neither.
    // COALESCE makes a missing kind compare as an empty one; a plain <> with NULL would drop the
    // line.
    QString turnover = QStringLiteral("(COALESCE(?, '') = '' OR COALESCE(Druh, '') <> COALESCE(?, ''))");
    QVariantList turnoverParams{druhPS, druhPS};
    if (from.isValid()) {
        // A NULL date does not satisfy this comparison, so with a start date an undated line is no
        // turnover; without a start date it is.
        turnover += QStringLiteral(" AND KdyUcPripad >= ?");
        turnoverParams << from;
    }
    if (to.isValid()) {
        turnover += QStringLiteral(" AND (KdyUcPripad IS NULL OR KdyUcPripad <= ?)");
        turnoverParams << to;
    }
    std::vector<SideTotal> totals;
    // Each journal line has a debit and a credit account, so the table is read twice, grouped by
    // one and then by the other.
    for (const bool debit : {true, false}) {
        const QString ucet = debit ? QStringLiteral("UcetMD") : QStringLiteral("UcetD");
        TSqlStatement st(db, QStringLiteral("SELECT %1, SUM(CASE WHEN %2 THEN Celkem ELSE 0 END), "
                                            "SUM(CASE WHEN %3 THEN Celkem ELSE 0 END) FROM CDENIK GROUP BY %1")
                                 .arg(ucet, opening, turnover));
        // The opening conditions stand before the turnover conditions in the SELECT, so their
        // values must be bound first.
        st.bindAll(openingParams + turnoverParams);
        while (st.step())
            totals.push_back({st.column(0).toString(), debit, st.column(1).toDouble(), st.column(2).toDouble()});
    }
    return totals;
}

} // namespace

bool AddDenikToWork(TdmC &dm, TTable &work, const QString &denikFilter, const QDate &from, const QDate &to,
                    const TWorkProgress &progress)
{
    // Without a filter the database sums the journal and only the totals are handled here; a
    // filter is an expression for the dataset, so that case takes the walk over the lines below.
    if (denikFilter.isEmpty()) {
        TFTable &firma = *dm.dmL().taFirma;
        if (!firma.Active())
            firma.Open();
        const std::vector<SideTotal> totals =
            groupedJournal(*dm.dbS(), firma.FieldByName(QStringLiteral("DruhPS"))->AsString(), from, to);
        const int maximum = int(totals.size()) + 1;
        if (!report(progress, -1, maximum))
            return false;
        int position = 0;
        for (const SideTotal &t : totals) {
            // Most accounts may have only one of the two sums; a zero is skipped to save a search
            // and a row write.
            if (t.Opening != 0)
                addToAccount(work, t.Ucet, false, t.Debit, t.Opening);
            if (t.Turnover != 0)
                addToAccount(work, t.Ucet, true, t.Debit, t.Turnover);
            // Lets the window repaint and take a click on its cancel button before the callback is
            // asked. A cancel leaves the work table partly filled, so the caller has to discard
            // it.
            QCoreApplication::processEvents();
            if (!report(progress, ++position, maximum))
                return false;
        }
        return true;
    }
    const std::unique_ptr<TTable> denik = CreateTableClone(*dm.taDenik);
    denik->Open();
    if (!denik->Filter().isEmpty() || !denikFilter.isEmpty()) {
        denik->SetFilter(denikFilter);
        denik->SetFiltered(!denikFilter.isEmpty());
    }
    TFTable &firma = *dm.dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    const QString druhPS = firma.FieldByName(QStringLiteral("DruhPS"))->AsString();
    const int maximum = denik->RecordCount() + 1;
    if (!report(progress, -1, maximum))
        return false;
    int line = 0;
    for (denik->First(); !denik->Eof(); denik->Next()) {
        const TField *datum = denik->FieldByName(QStringLiteral("KdyUcPripad"));
        const QDate kdy = datum->IsNull() ? QDate() : datum->AsDateTime().date();
        const QString druh = denik->FieldByName(QStringLiteral("Druh"))->AsString();
        // The same rule as in the grouped query: with no opening kind set, a line without a kind
        // must not count as an opening balance.
        const bool openingKind = !druhPS.isEmpty() && druh == druhPS;
        const bool opening = openingKind || (from.isValid() && kdy.isValid() && kdy < from);
        const bool turnover = !openingKind && IsDateInInterval(kdy, from, to);
        if (opening || turnover) {
            const double amount = FieldNumber(*denik, "Celkem");
            // The turnover flag alone picks the columns: when it is false here, the line is an
            // opening balance.
            addToAccount(work, denik->FieldByName(QStringLiteral("UcetMD"))->AsString(), turnover, true, amount);
            addToAccount(work, denik->FieldByName(QStringLiteral("UcetD"))->AsString(), turnover, false, amount);
        }
        QCoreApplication::processEvents();
        if (!report(progress, ++line, maximum))
            return false;
    }
    return true;
}

// Works on the current row only, apart from no key change, so the walk keeps its order. It must
// run after the journal has been added, because later amounts would not reach the derived columns.
void CalcWorkRozvrh(TTable &work)
{
    for (work.First(); !work.Eof(); work.Next()) {
        work.Edit();
        const double psMD = FieldNumber(work, "PSMD");
        const double psD = FieldNumber(work, "PSD");
        const double obratMD = FieldNumber(work, "ObratMD");
        const double obratD = FieldNumber(work, "ObratD");
        TField *typUctu = work.FieldByName(QStringLiteral("TypUctu"));
        // Type R takes the side with the larger total: debit 100 + 50 against credit 120 gives A,
        // and equal sides give A too. The result replaces R in the work row, so the sign and the
        // type name below are found for the decided type.
        if (typUctu->AsString() == u"R") {
            const auto r = [](double x) { return double(RoundEx(-2, x)); };
            typUctu->SetAsString(r(psMD) + r(obratMD) >= r(psD) + r(obratD) ? QStringLiteral("A")
                                                                            : QStringLiteral("P"));
        }
        const QString typ = typUctu->AsString();
        const double zustatekMD = psMD + obratMD;
        const double zustatekD = psD + obratD;
        const int sign = GetZnamenkoUctu(typ, psMD, obratMD, psD, obratD);
        // The sign turns the balance to the account's own side. With sign -1, opening 0 debit and
        // 100 credit and turnover 20 debit and 50 credit give 100 and 30, a balance of 130.
        const double ps = (psMD - psD) * sign;
        const double obrat = (obratMD - obratD) * sign;
        work.FieldByName(QStringLiteral("CaZustatekMD"))->SetAsFloat(zustatekMD);
        work.FieldByName(QStringLiteral("CaZustatekD"))->SetAsFloat(zustatekD);
        work.FieldByName(QStringLiteral("CaSign"))->SetAsInteger(sign);
        work.FieldByName(QStringLiteral("CaTrida"))->SetAsString(work.FieldByName(kWorkUcet)->AsString().left(1));
        // Equal sides count as debit; only a larger credit total gives D.
        work.FieldByName(QStringLiteral("CaPrevStr"))
            ->SetAsString(zustatekD > zustatekMD ? QStringLiteral("D") : QStringLiteral("M"));
        work.FieldByName(QStringLiteral("CaPS"))->SetAsFloat(ps);
        work.FieldByName(QStringLiteral("CaObrat"))->SetAsFloat(obrat);
        work.FieldByName(QStringLiteral("CaZustatek"))->SetAsFloat(ps + obrat);
        const QString nazev = nazevTypu(typ);
        if (nazev.isEmpty()) {
            work.FieldByName(QStringLiteral("CaTyp"))->Clear();
        } else {
            work.FieldByName(QStringLiteral("CaTyp"))->SetAsString(typ);
            work.FieldByName(QStringLiteral("CaNazevTypu"))->SetAsString(nazev);
        }
        // An account that has analytic accounts is only a sum of them and takes no postings
        // itself, the same rule CheckZadaniZAgend applies.
        work.FieldByName(QStringLiteral("CaLzeUctovat"))
            ->SetAsBoolean(work.FieldByName(QStringLiteral("PocetAU"))->AsInteger() == 0);
        work.Post();
    }
}

std::unique_ptr<TFTable> BuildWRozvrh(TdmC &dm, bool keepStored, const QString &denikFilter, const QDate &from,
                                      const QDate &to, const TWorkProgress &progress, const QString &folder)
{
    const TWaitCursor wait;
    std::unique_ptr<TFTable> work = CreateWRozvrh(dm.dmL(), folder);
    if (!work)
        return nullptr;
    // The work table's hundreds of row writes go to disk once, not one by one.
    TUnitOfWork unit(*work->Database());
    CopyRozvrhToWork(dm.dmL(), *work, keepStored);
    if (!keepStored) {
        // A cancel leaves before Commit, and the half-filled table is released with its pointer.
        if (!AddDenikToWork(dm, *work, denikFilter, from, to, progress))
            return nullptr;
    } else if (!report(progress, -1, 1)) {
        return nullptr;
    }
    CalcWorkRozvrh(*work);
    unit.Commit();
    // The last report comes after the commit, and a cancel here still gives null although the
    // table is complete.
    if (!report(progress, 2, 2))
        return nullptr;
    return work;
}
