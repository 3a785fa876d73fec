/*
 * Turns the wages of a period into receivables and payables in two stages: CreatePZDavka computes
 * the rows, and WritePZDavka stores the rows it is given as documents. The builder goes over the
 * wages once and sums their social insurance base on the way, so the employer's share can follow
 * only after the last wage. Its rows all pass through add, which checks them and collects their
 * messages, and GroupPZDavka then merges them. ParZnak, made from the year and month, ties stored
 * documents to their period and lets a repeated transfer be refused.
 */
#include "payroll/transfer/PZTransfer.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/transfer/PZDocumentChecks.h"
#include "payroll/transfer/PayrollPZDocument.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/posting/PostingSettings.h"

#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>

#include <cmath>
#include <map>

namespace {

using TRecord = QVariantMap;

// A parameter value of dashes only (as many as the field is long) stands for "nothing".
bool pztOnlyDashes(const QString &value)
{
    // The first test is needed because an empty text has 0 dashes and a size of 0, and would
    // otherwise match.
    return !value.isEmpty() && value.count(u'-') == value.size();
}

// Builds the candidate rows of one run.
class TPZDavkaBuilder
{
public:
    TPZDavkaBuilder(TdmM &dm, const TPZDavkaOptions &options, TPZDavka &davka)
        : m_dm(dm)
        , m_ledger(PayrollLedger(dm))
        , m_options(options)
        , m_davka(davka)
    {
        // Both series are read once here, so all rows of a run carry the same ones even if the
        // parameters change meanwhile.
        m_radaP = param("DoklRadaP");
        m_radaZ = param("DoklRadaZ");
    }

    void AddWage(const TRecord &w);
    void AddSrazky(const TRecord &w);
    void AddSocialOfPeriod();

private:
    QString param(const char *name) const { return m_dm.taMParZpr->FieldByName(QLatin1String(name))->AsString().trimmed(); }
    QString par(int id, const char *field) const
    {
        return PayrollText(*m_dm.taMParUct, QStringLiteral("ID"), id, QLatin1String(field)).trimmed();
    }
    // The value when given; else the parameter's, unless that is dashes only.
    QString valueOrPar(const QString &value, int id, const char *field) const
    {
        // The row's own value wins. With an empty value, a parameter "---" gives an empty text,
        // while "100" gives "100".
        if (!value.isEmpty())
            return value;
        const QString p = par(id, field);
        return pztOnlyDashes(p) ? QString() : p;
    }
    TPZPartner adresy(const QString &firma) const;
    TPZPartner zamest(const QString &prac) const;
    TPZPartner pojist(const QString &pojistovna) const;
    void add(TPZDavkaRow row);

    TdmM &m_dm;
    TdmL &m_ledger;
    // The options and the batch are held by reference, so both must outlive the builder; add
    // writes straight into the caller's batch.
    const TPZDavkaOptions &m_options;
    TPZDavka &m_davka;
    QString m_radaP, m_radaZ;
    // Running sum of ZaklSP: AddWage raises it for each wage and AddSocialOfPeriod reads it at the
    // end.
    double m_zaklSP = 0;
};

TPZPartner TPZDavkaBuilder::adresy(const QString &firma) const
{
    TPZPartner p;
    if (firma.isEmpty())
        return p;
    const auto rows = ReadPayrollRows(*m_dm.dbS(),
                              QStringLiteral("SELECT Nazev, Oddeleni, Titul, KrestniJmeno, Prijmeni, Ulice, PSC, Misto, "
                                             "Stat, ICO, DIC FROM %1 WHERE Firma = ?")
                                  .arg(GetSqlTableName(*m_ledger.taAdresy)),
                              {firma});
    // An unknown firm is no error here: the partner stays empty while the row keeps its Firma
    // code.
    if (rows.empty())
        return p;
    const TRecord &a = rows.front();
    p.Nazev = RowText(a, "Nazev");
    p.Oddeleni = RowText(a, "Oddeleni");
    p.Jmeno = FormatPersonName(RowText(a, "Titul"), RowText(a, "KrestniJmeno"), RowText(a, "Prijmeni"), QString(),
                               QString());
    p.Ulice = RowText(a, "Ulice");
    p.PSC = RowText(a, "PSC");
    p.Misto = RowText(a, "Misto");
    p.Stat = RowText(a, "Stat");
    p.ICO = RowText(a, "ICO");
    p.DIC = RowText(a, "DIC");
    return p;
}

TPZPartner TPZDavkaBuilder::zamest(const QString &prac) const
{
    TPZPartner p;
    TZamestAdresa a;
    if (prac.isEmpty() || !GetZamestAdresa(m_dm, prac, a))
        return p;
    // A person is named in Jmeno and leaves Nazev empty, the reverse of an insurer in pojist.
    p.Jmeno = FormatPersonName(a.Titul, a.KrestniJmeno, a.Prijmeni, QString(), QString());
    p.Ulice = a.Ulice;
    p.PSC = a.PSC;
    p.Misto = a.Misto;
    return p;
}

TPZPartner TPZDavkaBuilder::pojist(const QString &pojistovna) const
{
    TPZPartner p;
    TPojistAdresa a;
    if (pojistovna.isEmpty() || !GetPojistAdresa(m_dm, pojistovna, a))
        return p;
    p.Nazev = a.Nazev;
    p.Ulice = a.Ulice;
    p.PSC = a.PSC;
    p.Misto = a.Misto;
    p.Stat = a.Stat;
    p.ICO = a.ICO;
    p.DIC = a.DIC;
    return p;
}

void TPZDavkaBuilder::add(TPZDavkaRow row)
{
    // a zero amount makes no document; a negative one is kept
    if (row.Celkem == 0)
        return;
    QStringList errors, warnings;
    int errorCount = 0, warningCount = 0;
    // The result is not used on purpose of this flow: a row with errors still enters Work, and its
    // messages go into Msgs beside it.
    CheckPZDocument(m_dm, {row.Druh, row.VarSym, row.SpecSym, row.KonSym, row.BaUcet, row.KodBanky}, errors,
                    errorCount, warnings, warningCount);
    // The messages must be added before the row is moved into Work, because the move may leave its
    // texts empty.
    m_davka.Msgs.Add(row.Text, row.Firma, row.Celkem, errors, warnings);
    m_davka.Work.push_back(std::move(row));
}

void TPZDavkaBuilder::AddWage(const TRecord &w)
{
    const int rok = w.value(QStringLiteral("Rok")).toInt();
    const int mesic = w.value(QStringLiteral("Mesic")).toInt();
    const QString parZnak = FormatParZnakMzdy(rok, mesic);
    const QString suffix = FormatMzOb(rok, mesic);
    const QString prac = RowText(w, "Prac");
    const QString pojistovna = RowText(w, "Pojistovna");
    // Fills what the rows of a wage have in common. The amount, partner and payment symbols are
    // left to the caller, which must set them before add.
    const auto base = [&](int id, const QString &rada) {
        TPZDavkaRow r;
        r.DoklSRada = rada;
        r.ParZnak = parZnak;
        r.Text = par(id, "Text");
        r.Druh = par(id, "Druh");
        r.Stredisko = valueOrPar(RowText(w, "Stredisko"), id, "Stredisko");
        r.Vykon = valueOrPar(RowText(w, "Vykon"), id, "Vykon");
        r.Zakazka = valueOrPar(RowText(w, "Zakazka"), id, "Zakazka");
        return r;
    };
    const auto insurer = [&](double amount) {
        TPZDavkaRow r = base(3000, m_radaZ);
        r.Celkem = amount;
        r.Firma = pojistovna;
        r.Partner = pojist(pojistovna);
        r.VarSym = GetPojistVarSym(m_dm, pojistovna).trimmed();
        r.KonSym = GetPojistKonSym(m_dm, pojistovna).trimmed();
        r.SpecSym = GetPojistSpecSym(m_dm, pojistovna).trimmed();
        r.BaUcet = GetPojistBaUcet(m_dm, pojistovna).trimmed();
        r.KodBanky = GetPojistKodBanky(m_dm, pojistovna).trimmed();
        add(r);
    };
    const auto office = [&](int id, double amount) {
        TPZDavkaRow r = base(id, m_radaZ);
        r.Celkem = amount;
        r.Firma = par(id, "Firma");
        r.Partner = adresy(r.Firma);
        r.VarSym = par(id, "VarSym");
        r.KonSym = par(id, "KonSym");
        r.SpecSym = par(id, "SpecSym");
        r.BaUcet = par(id, "BaUcet");
        r.KodBanky = par(id, "KodBanky");
        add(r);
    };
    const double zpZa = RowNumber(w, "ZPZa");
    insurer(zpZa);
    // The employer's share is the total less the employee's part, so the two rows add up to the
    // total. If CalcZPCelkem gives 4050 and ZPZa is 1350, this row carries 2700.
    insurer(CalcZPCelkem(RowNumber(w, "ZaklZP"), GetSazbaZPPrac(rok, mesic), GetSazbaZPPod(rok, mesic)) - zpZa);
    office(3010, RowNumber(w, "SPZa") - RowNumber(w, "Neodpr"));
    const QString typDan = RowText(w, "TypDan");
    // The settlement can exceed the tax: a Dan of 500 and a RocniVyuct of 1200 give -700, which
    // add keeps as a negative row.
    const double dan = RowNumber(w, "Dan") - RowNumber(w, "RocniVyuct");
    // A TypDan other than Z or S makes no tax row at all.
    if (typDan == u"Z")
        office(3020, dan);
    else if (typDan == u"S")
        office(3030, dan);

    // Returns the row without adding it, as debt, transfer and cash pay each take their symbols
    // from different places. Unlike the insurer and office rows, its text ends with the period.
    const auto employee = [&](int id, const QString &rada, double amount) {
        TPZDavkaRow r = base(id, rada);
        r.Text = AppendLowerSuffix(r.Text, suffix);
        r.Celkem = amount;
        r.Firma = prac;
        r.Partner = zamest(prac);
        return r;
    };
    // The debt is the one row that goes to the series m_radaP; the others of a wage use m_radaZ.
    // Its symbols come from the parameter alone.
    TPZDavkaRow dluh = employee(3080, m_radaP, RowNumber(w, "Dluh"));
    dluh.VarSym = par(3080, "VarSym");
    dluh.KonSym = par(3080, "KonSym");
    dluh.SpecSym = par(3080, "SpecSym");
    add(dluh);

    const double naUcet = RowNumber(w, "NaUcet");
    TPZDavkaRow ucet = employee(3060, m_radaZ, naUcet);
    // The employee's own symbols come first and the parameter's fill the gaps. The bank account
    // and bank code below have no such fallback, so they stay as the employee's data gives them.
    ucet.VarSym = valueOrPar(GetZamestVarSym(m_dm, prac).trimmed(), 3060, "VarSym");
    ucet.KonSym = valueOrPar(GetZamestKonSym(m_dm, prac).trimmed(), 3060, "KonSym");
    ucet.SpecSym = valueOrPar(GetZamestSpecSym(m_dm, prac).trimmed(), 3060, "SpecSym");
    ucet.BaUcet = GetZamestBaUcet(m_dm, prac).trimmed();
    ucet.KodBanky = GetZamestKodBanky(m_dm, prac).trimmed();
    add(ucet);

    // Cash is what the transfer leaves of the pay: 25000 with 20000 to the account gives 5000.
    // When the transfer is the larger, the limit gives 0 and add drops the row.
    TPZDavkaRow hotove = employee(3070, m_radaZ, std::max(RowNumber(w, "Dobirka") - naUcet, 0.0));
    hotove.VarSym = valueOrPar(GetZamestVarSym(m_dm, prac).trimmed(), 3070, "VarSym");
    hotove.KonSym = valueOrPar(GetZamestKonSym(m_dm, prac).trimmed(), 3070, "KonSym");
    // Firma and the partner's fields are part of pztKey, so left in place they would be among the
    // values that tell the cash rows of two employees apart.
    if (m_options.SumMzHot) {
        // one payable of the cash pay of all: no partner
        hotove.Firma.clear();
        hotove.Partner = {};
    }
    add(hotove);

    // Added for each wage, whether or not its rows were dropped for a zero amount, since the
    // employer's insurance is computed from the full sum.
    m_zaklSP += RowNumber(w, "ZaklSP");
}

void TPZDavkaBuilder::AddSrazky(const TRecord &w)
{
    const int rok = w.value(QStringLiteral("Rok")).toInt();
    const int mesic = w.value(QStringLiteral("Mesic")).toInt();
    // Deductions hang on the wage by KlicMzdy, so the wage record must carry its Klic. The
    // ordering makes the sequence of rows repeatable.
    const auto srazky = ReadPayrollRows(*m_dm.dbS(),
                                QStringLiteral("SELECT * FROM %1 WHERE KlicMzdy = ? ORDER BY Klic")
                                    .arg(GetSqlTableName(*m_dm.taMz2Srazky)),
                                {w.value(QStringLiteral("Klic"))});
    for (const TRecord &s : srazky) {
        TPZDavkaRow r;
        r.DoklSRada = m_radaZ;
        r.ParZnak = FormatParZnakMzdy(rok, mesic);
        // Here the deduction's own name leads and the parameter's text follows as the suffix; in
        // AddWage the parameter's text leads.
        r.Text = AppendLowerSuffix(RowText(s, "Nazev"), par(3050, "Text"));
        r.Druh = valueOrPar(RowText(s, "Druh"), 3050, "Druh");
        r.Celkem = RowNumber(s, "Castka");
        r.Firma = RowText(s, "Firma");
        r.Partner = adresy(r.Firma);
        r.VarSym = valueOrPar(RowText(s, "VarSym"), 3050, "VarSym");
        r.KonSym = valueOrPar(RowText(s, "KonSym"), 3050, "KonSym");
        r.SpecSym = valueOrPar(RowText(s, "SpecSym"), 3050, "SpecSym");
        // The account to pay to comes from the deduction only, while its symbols may fall back on
        // parameter 3050.
        r.BaUcet = RowText(s, "BaUcet");
        r.KodBanky = RowText(s, "KodBanky");
        r.Stredisko = valueOrPar(RowText(s, "Stredisko"), 3050, "Stredisko");
        r.Vykon = valueOrPar(RowText(s, "Vykon"), 3050, "Vykon");
        r.Zakazka = valueOrPar(RowText(s, "Zakazka"), 3050, "Zakazka");
        add(r);
    }
}

void TPZDavkaBuilder::AddSocialOfPeriod()
{
    const int rok = m_options.Rok, mesic = m_options.Mesic;
    TPZDavkaRow r;
    r.DoklSRada = m_radaZ;
    r.ParZnak = FormatParZnakMzdy(rok, mesic);
    r.Text = par(3010, "Text");
    r.Druh = par(3010, "Druh");
    // Computed once from the summed base, not wage by wage: bases of 20000 and 30000 enter as a
    // single 50000. The payee is that of parameter 3010, as for the employees' part in AddWage.
    r.Celkem = CalcSPPodnik(m_zaklSP, GetSazbaSPPod(rok, mesic));
    r.Firma = par(3010, "Firma");
    r.Partner = adresy(r.Firma);
    r.VarSym = par(3010, "VarSym");
    r.KonSym = par(3010, "KonSym");
    r.SpecSym = par(3010, "SpecSym");
    r.BaUcet = par(3010, "BaUcet");
    r.KodBanky = par(3010, "KodBanky");
    r.Stredisko = par(3010, "Stredisko");
    r.Vykon = par(3010, "Vykon");
    r.Zakazka = par(3010, "Zakazka");
    add(r);
}

// The values GroupDavka receives as a row's key. Celkem must stay out, since it is the amount
// being summed and would split rows that differ only in it. A new text that distinguishes
// documents has to be added here.
QStringList pztKey(const TPZDavkaRow &r)
{
    const TPZPartner &p = r.Partner;
    return {r.DoklSRada, r.Text,  r.Firma, p.Nazev, p.Oddeleni, p.Jmeno,  p.Ulice,    p.PSC,  p.Misto, p.Stat,
            p.ICO,       p.DIC,   r.VarSym, r.KonSym, r.SpecSym, r.BaUcet, r.KodBanky, r.Druh, r.ParZnak};
}

} // namespace

QStringList PZDavkaRefusals(TdmM &dm, int rok, int mesic)
{
    QStringList list;
    // All three checks run regardless of earlier findings, so the user sees every problem at once.
    AddPayrollSeriesErrors(dm, list, dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaP"))->AsString(),
                           QStringLiteral("PZ"), QStringLiteral("Zadejte dokladovou řadu pro přenos do pohledávek"),
                           QStringLiteral("Dokladová řada pro přenos mezd do pohledávek není v seznamu dokladových řad"));
    AddPayrollSeriesErrors(dm, list, dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaZ"))->AsString(),
                           QStringLiteral("PZ"), QStringLiteral("Zadejte dokladovou řadu pro přenos do závazků"),
                           QStringLiteral("Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"));
    AddDenVyplatyError(dm, list, rok, mesic);
    return list;
}

TPZDavka CreatePZDavka(TdmM &dm, const TPZDavkaOptions &options, const std::function<void()> &step)
{
    TPZDavka davka;
    // A refused batch comes back with Refusal filled and no rows, before any wage is read.
    if (const QStringList refusals = PZDavkaRefusals(dm, options.Rok, options.Mesic); !refusals.isEmpty()) {
        davka.Refusal = refusals.join(QStringLiteral("\n"));
        return davka;
    }
    TPZDavkaBuilder builder(dm, options, davka);
    for (const TRecord &w : ReadMzdyObdobi(dm, options.Rok, options.Mesic)) {
        builder.AddWage(w);
        builder.AddSrazky(w);
        // Called once per wage, after its deductions, so a progress display can count by the
        // number of wages.
        if (step)
            step();
    }
    builder.AddSocialOfPeriod();
    // Work is only read here and stays in the batch ungrouped, so GroupPZDavka can be called again
    // with another Keep without going over the wages.
    davka.Rows = GroupPZDavka(davka.Work, options.Keep);
    return davka;
}

std::vector<TPZDavkaRow> GroupPZDavka(const std::vector<TPZDavkaRow> &work, const TDavkaKeep &keep)
{
    return GroupDavka(work, keep, pztKey, &TPZDavkaRow::Celkem);
}

QStringList PZDokladyObdobi(TdmM &dm, int rok, int mesic)
{
    TdmC &accounting = PayrollAccounting(dm);
    QStringList doklady;
    // The series are trimmed just as the builder trims them, so they are compared in the form in
    // which they were put into DoklSRada.
    for (const TRecord &r : ReadPayrollRows(*dm.dbS(),
                                    QStringLiteral("SELECT DokladS FROM %1 WHERE ParZnak = ? AND DoklSRada IN (?, ?) "
                                                   "ORDER BY DokladS")
                                        .arg(GetSqlTableName(*accounting.taPZ)),
                                    {FormatParZnakMzdy(rok, mesic),
                                     dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaP"))->AsString().trimmed(),
                                     dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaZ"))->AsString().trimmed()}))
        doklady << RowText(r, "DokladS");
    return doklady;
}

TPZZapis WritePZDavka(TdmM &dm, int rok, int mesic, const std::vector<TPZDavkaRow> &rows)
{
    TPZZapis result;
    TdmC &accounting = PayrollAccounting(dm);
    const QDate first(rok, mesic, 1);
    // This refusal and the next one return before the unit of work opens, so nothing has been
    // written by then.
    if (!accounting.dmL().IsDateInZpracObdobi(first)) {
        result.Zprava = MzdyMimoZpracovaneObdobi();
        return result;
    }
    if (const QStringList earlier = PZDokladyObdobi(dm, rok, mesic); !earlier.isEmpty()) {
        result.Zprava = QStringLiteral("Mzdy za období %1 již byly přeneseny do pohledávek a závazků (doklady %2). "
                                       "Pokud je chcete přenést znovu, nejprve tyto doklady smažte.")
                            .arg(FormatMzOb(rok, mesic), earlier.join(QStringLiteral(", ")));
        return result;
    }
    const QDate last(rok, mesic, first.daysInMonth());
    const QDate vyplata = first.addMonths(1);
    const int den = dm.taMParZpr->FieldByName(QStringLiteral("DenVyplaty"))->AsInteger();
    // Wages are due in the following month, and the day is cut to that month's length: day 31 for
    // January 2023 gives 28 February 2023.
    const QDate splatnost(vyplata.year(), vyplata.month(), std::min(den, vyplata.daysInMonth()));
    try {
        // Declared inside the try block, so a failure leaves its scope without reaching Commit,
        // before the handler runs.
        TUnitOfWork unit(*dm.dbS());
        for (const TPZDavkaRow &r : rows) {
            TPZZadani z;
            z.Rada = r.DoklSRada;
            z.Datum = last;
            z.DatumSpl = splatnost;
            // The direction follows from each row's series, which lets receivables and payables
            // share this loop.
            z.SmerPlatby = GetSmerPlatbyOfRada(dm, r.DoklSRada);
            z.Text = r.Text;
            z.Druh = r.Druh;
            z.Firma = r.Firma;
            z.Partner = r.Partner;
            z.VarSym = r.VarSym;
            z.Platba = TPZPlatba{r.KonSym, r.SpecSym, r.BaUcet, r.KodBanky};
            z.ParZnak = r.ParZnak;
            z.Celkem = r.Celkem;
            z.Stredisko = r.Stredisko;
            z.Vykon = r.Vykon;
            z.Zakazka = r.Zakazka;
            // A document that cannot be made is turned into an exception, because one failure must
            // end the whole batch. The row's text and firm are added so the user can find it.
            const TVytvorenyDoklad made = CreatePZ(accounting, z);
            if (!made.Ok)
                throw Exception(QStringLiteral("%1 (%2, %3)").arg(made.Zprava, r.Text, r.Firma));
            result.Doklady << made.Doklad;
        }
        unit.Commit();
    } catch (const Exception &e) {
        // If the third of five rows fails, two numbers are already listed; they are cleared
        // because those documents were not committed. Ok keeps its initial false.
        result.Doklady.clear();
        result.Zprava = QStringLiteral("Do pohledávek a závazků nebylo nic přeneseno: %1").arg(e.Message());
        return result;
    }
    result.Ok = true;
    TFTable &pz = *accounting.taPZ;
    // Marks change only after the commit, so a failed transfer leaves the user's earlier marks
    // alone.
    pz.MarkedRows().Clear();
    for (const QString &doklad : std::as_const(result.Doklady))
        if (pz.Locate(QStringLiteral("DokladS"), doklad))
            pz.MarkedRows().SetCurrentMarked(true);
    // An empty set of rows is a success too: Ok is true and the message says that no records were
    // transferred.
    result.Zprava = result.Doklady.isEmpty()
                        ? QStringLiteral("Do pohledávek a závazků nebyly přeneseny žádné záznamy.")
                        : QStringLiteral("Do pohledávek a závazků bylo přeneseno %1 záznamů.").arg(result.Doklady.size());
    return result;
}
