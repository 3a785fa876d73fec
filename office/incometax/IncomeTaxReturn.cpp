/*
 * Collects what an income-tax return is filled from and hands it back as plain structs, the
 * arguments of the text builders in IncomeTaxTexts. One function reads the company, bank, adviser
 * and rate data, one reads two stored statement rows, and one sums the cash journal over a work
 * table built for that call. None needs another's result. Data that was not found shows as a
 * default value or an empty optional, which the builders turn into empty values or left-out lines.
 */
#include "office/incometax/IncomeTaxReturn.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PenDenTable.h"
#include "ledger/statements/Vykaz.h"

#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kDp5 = QStringLiteral("DP5");

} // namespace

// Without a company record the company fields keep their defaults while the rest is still filled
// in. The year selects the legal rates and nothing else.
TIncomeTaxSources ReadIncomeTaxSources(TdmL &dm, const TDanovyPoradce &settings, int year)
{
    TIncomeTaxSources s;
    if (const TBoFirma *f = dm.Company().OpenFirma()) {
        s.DIC = f->DIC;
        s.RodneCislo = f->RodneCislo;
        s.Prijmeni = f->Prijmeni;
        s.Jmeno = f->Jmeno;
        s.RodnePrijmeni = f->RodnePrijmeni;
        s.Titul = f->Titul;
        s.StatniPrislusnost = f->StatniPrislusnost;
        s.Misto = f->Misto;
        s.Ulice = f->Ulice;
        s.CisloPopisne = f->CisloPopisne;
        s.PSC = f->PSC;
        s.Telefon = f->Telefon;
        s.Mobil = f->Mobil;
        s.Fax = f->Fax;
        s.Email = f->Email;
        s.Stat = f->Stat;
        s.ObchJmeno = f->ObchJmeno;
        s.DodatekObJmena = f->DodatekObJmena;
        s.ICO = f->ICO;
        s.TypOrganizace = f->TypOrganizace;
        s.PravnickaOsoba = f->PravnickaOsoba;
        s.SingleEntry = f->IsJU();
    }
    TFTable &firma = *dm.taFirma;
    // The settings table may already be open for others, so it is opened only when needed and left
    // open afterwards.
    if (!firma.Active())
        firma.Open();
    const auto text = [&firma](const char *name) { return firma.FieldByName(QLatin1String(name))->AsString(); };
    s.TskpFU = text("TskpFU");
    s.KodFU = text("KodFU");
    s.OKEC = text("OKEC");
    s.OKEC1 = text("OKEC1");
    s.PredmetPodnikaniHlavni = text("PredmetPodnikaniHlavni");
    s.PredmetPodnikaniDalsi = text("PredmetPodnikaniDalsi");
    s.ZastupceJmeno = text("ZastupceJmeno");
    s.ZastupcePrijmeni = text("ZastupcePrijmeni");
    s.ZastupcePostaveni = text("ZastupcePostaveni");
    const TField *zahajeni = firma.FieldByName(QStringLiteral("DatumZahajeni"));
    // A null date becomes an invalid QDate, which MakeDpfoCommonText recognises and leaves out.
    s.DatumZahajeni = zahajeni->IsNull() ? QDate() : zahajeni->AsDateTime().date();
    s.BaUcet = GetUctFyBaUcet(dm);
    s.KodBanky = GetUctFyKodBanky(dm);
    s.SpecSym = GetUctFySpecSym(dm);
    s.NazevBanky = GetUctFyNazevBanky(dm);
    // An empty DKEvCislo means "no adviser" to the text builders, whatever the other adviser
    // fields hold.
    s.DKEvCislo = settings.DKEvCislo;
    s.DKJmeno = settings.DKJmeno;
    s.DKPrijmeni = settings.DKPrijmeni;
    s.DKTitul = settings.DKTitul;
    s.DKObec = settings.DKObec;
    s.DKUlice = settings.DKUlice;
    s.DKCisloPop = settings.DKCisloPop;
    s.DKPSC = settings.DKPSC;
    s.DKTelefon = settings.DKTelefon;
    TParRok rates;
    // When no rates are found both stay 0, and the corporate return writes "0" for them.
    if (GetParRok(QDate(year, 1, 1), rates)) {
        s.DPPOSazba1 = rates.Value(QStringLiteral("DPPOSazba1"));
        s.DPPOSazba2 = rates.Value(QStringLiteral("DPPOSazba2"));
    }
    return s;
}

std::optional<TDp5Values> ReadDp5Values(TdmL &dm)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Radek, Hodnota FROM LALGORIT WHERE UPPER(VykazId) = :Id AND Radek IN (0, 10) "
                            "ORDER BY Radek"));
    // The query upper-cases the stored id, so this constant must itself be in capitals to match.
    q.ParamByName(QStringLiteral("Id")) = kDp5;
    q.Open();
    // No rows differs from zero rows: without a value Dp5Lines writes nothing, while a single
    // missing row stays 0 and is written as "0".
    if (q.IsEmpty())
        return std::nullopt;
    TDp5Values values;
    // Row 0 goes to R0 and whatever else the query lets through to R10, so a further row number in
    // the IN list would overwrite R10.
    for (q.First(); !q.Eof(); q.Next())
        (q.Fields(0)->AsInteger() == 0 ? values.R0 : values.R10) = q.Fields(1)->AsFloat();
    return values;
}

TCashJournalSums SumCashJournal(TdmC &dm, const QDate &from, const QDate &to)
{
    const QString name = PreparePenDenTable(dm);
    TTable work(dm.dbS());
    work.SetDatabaseName(QFileInfo(name).path());
    work.SetTableName(QFileInfo(name).fileName());
    // The table name becomes part of the SQL text, because a query parameter can stand for a value
    // but not for a table.
    const QString table = GetSqlTableName(work);
    // The work table serves these sums only: it goes with them, also when one of them fails.
    const auto drop = qScopeGuard([&] {
        // An exception leaving the scope guard's destructor would end the program, so a failed
        // delete is swallowed here.
        try {
            work.DeleteTable();
        } catch (const std::exception &) {
            // the run's work folder is emptied when the program ends
        }
    });
    // Both ends of the period count. An empty kind leaves out the type condition, and :Typ is then
    // neither in the text nor bound.
    const auto sum = [&](const char *column, const QString &kind) {
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT SUM(%1) FROM %2 tD WHERE (KdyUcPripad >= :Od) AND (KdyUcPripad <= :Do)%3")
                     .arg(QLatin1String(column), table,
                          kind.isEmpty() ? QString() : QStringLiteral(" AND (TypPrijmu = :Typ)")));
        q.ParamByName(QStringLiteral("Od")) = from;
        q.ParamByName(QStringLiteral("Do")) = to;
        if (!kind.isEmpty())
            q.ParamByName(QStringLiteral("Typ")) = kind;
        q.Open();
        return q.IsEmpty() ? 0.0 : q.Fields(0)->AsFloat();
    };
    TCashJournalSums s;
    s.S07Z = sum("S07", QStringLiteral("Z"));
    s.S07P = sum("S07", QStringLiteral("P"));
    s.S08P = sum("S08", QStringLiteral("P"));
    s.S07K = sum("S07", QStringLiteral("K"));
    s.S07N = sum("S07", QStringLiteral("N"));
    s.S08N = sum("S08", QStringLiteral("N"));
    s.S07O = sum("S07", QStringLiteral("O"));
    s.S08O = sum("S08", QStringLiteral("O"));
    // Summed without a kind, so it covers the period's postings of every income type.
    s.S14 = sum("S14", QString());
    return s;
}
