/*
 * Stores a converted document line in the tables of its agenda. WriteImportDoklad picks the
 * writer; each writer builds a list of column names and values, adds the VAT block and, for cash
 * vouchers and receivables or payables, the partner's address, and hands the list to
 * InsertImportRow. A bank line may first create its statement header, and a receivable or payable
 * is first tried as an update of an existing row. Nothing is kept between calls: whether a header
 * or row exists is asked of the database each time, so lines must be written one after another on
 * the same connection.
 */
#include "import/vuvo/ImportDoklad.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/VuvoImport.h"

#include "data/company/TBoFirma.h"

#include "data/LegalLookups.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QStringList>
#include <QVariantList>

#include <utility>

namespace {

using TDokladColumns = TImportRow;

QString withoutSlash(QString text)
{
    return text.remove(u'/');
}

// The VAT block: the rates of the VAT date when the line carries VAT, else VAT left out.
void addDokladVat(TDokladColumns &row, const TImportDoklad &d)
{
    if (!d.DatumDPH.isValid()) {
        // Only the flag is written here; the other VAT columns are not named in the row at all,
        // and the amounts in the line are ignored.
        row.append({QStringLiteral("ZpracovatDPH"), false});
        return;
    }
    double sazbaZ = 0, sazbaS = 0;
    // The rates are looked up for the VAT date, not the document date, and stored with the row
    // beside the amounts.
    GetSazbyDphKDatu(d.DatumDPH, sazbaZ, sazbaS);
    row.append({{QStringLiteral("DatumDPH"), d.DatumDPH},
                {QStringLiteral("TypDPH"), d.TypDPH},
                {QStringLiteral("ZaklDPHz"), d.ZaklDPHz},
                {QStringLiteral("DPHz"), d.DPHz},
                {QStringLiteral("ZaklDPHs"), d.ZaklDPHs},
                {QStringLiteral("DPHs"), d.DPHs},
                {QStringLiteral("BezDane"), d.BezDane},
                {QStringLiteral("ZpracovatDPH"), true},
                {QStringLiteral("ESazbaDPHz"), sazbaZ},
                {QStringLiteral("ESazbaDPHs"), sazbaS}});
}

// What the cash vouchers, internal documents and bank lines share.
TDokladColumns commonDokladColumns(const TImportDoklad &d)
{
    // Doklad is missing on purpose of the shared list: vouchers and internal documents add it
    // themselves, while a bank line carries only series and number and its header holds the whole
    // designation. VarSym loses its slashes here, so "12/34" is stored as "1234".
    TDokladColumns row{{QStringLiteral("DoklRada"), d.DoklRada},
                       {QStringLiteral("DoklCislo"), d.DoklCislo},
                       {QStringLiteral("DokladS"), d.DokladS},
                       {QStringLiteral("DoklSRada"), d.DoklSRada},
                       {QStringLiteral("DoklSCislo"), d.DoklSCislo},
                       {QStringLiteral("TypDokladuS"), d.TypDokladuS},
                       {QStringLiteral("KdyUcPripad"), d.Datum},
                       {QStringLiteral("VarSym"), withoutSlash(d.VarSym)},
                       {QStringLiteral("ParZnak"), d.ParZnak},
                       {QStringLiteral("UcetMD"), d.UcetMD},
                       {QStringLiteral("UcetD"), d.UcetD},
                       {QStringLiteral("Text"), d.Text},
                       {QStringLiteral("Poznamka"), d.Poznamka},
                       {QStringLiteral("Druh"), d.Druh},
                       {QStringLiteral("Sloupec"), d.Sloupec},
                       {QStringLiteral("Firma"), d.Firma},
                       {QStringLiteral("Castka"), d.Castka},
                       {QStringLiteral("CastkaVlastni"), d.CastkaVlastni},
                       {QStringLiteral("SmerPlatby"), d.SmerPlatby},
                       {QStringLiteral("Stredisko"), d.Stredisko},
                       {QStringLiteral("Vykon"), d.Vykon},
                       {QStringLiteral("Zakazka"), d.Zakazka},
                       {QStringLiteral("ZpusobUctovani"), d.ZpusobUctovani},
                       {QStringLiteral("Uctovano"), ImportUctovano(d.ZpusobUctovani, d.Rozuctovano)}};
    addDokladVat(row, d);
    return row;
}

void writeImportPokl(TDatabase &db, const TImportDoklad &d)
{
    // A cash voucher has one date in the line, which serves as both the accounting date and the
    // date of issue.
    TDokladColumns row = commonDokladColumns(d);
    row.append({{QStringLiteral("Doklad"), d.Doklad},
                {QStringLiteral("KdyVystaveno"), d.Datum},
                {QStringLiteral("Kurz"), d.Kurz},
                {QStringLiteral("KurzMn"), d.KurzMn},
                {QStringLiteral("SlozenyDokl"), false}});
    AddImportPartner(db, row, d.Firma, false);
    InsertImportRow(db, QStringLiteral("CPOKL"), row);
}

void writeImportIntDokl(TDatabase &db, const TImportDoklad &d)
{
    // Unlike a cash voucher, an internal document keeps the currency code and gets no partner
    // columns beyond Firma.
    TDokladColumns row = commonDokladColumns(d);
    row.append({{QStringLiteral("Doklad"), d.Doklad},
                {QStringLiteral("KdyVystaveno"), d.Datum},
                {QStringLiteral("Mena"), d.Mena},
                {QStringLiteral("Kurz"), d.Kurz},
                {QStringLiteral("KurzMn"), d.KurzMn}});
    InsertImportRow(db, QStringLiteral("CINTDOKL"), row);
}

// The statement's header comes with its first line; a header that cannot be written fails the line.
void writeImportBanka(TDatabase &db, const TImportDoklad &d)
{
    // Series and number identify the statement. For a statement of three lines the first finds no
    // header and inserts it, the other two find a count of 1 and add only their own row.
    const bool headerThere = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKA WHERE DoklRada = ? AND DoklCislo = ?"),
                                            {d.DoklRada, d.DoklCislo})
                                 .toInt() > 0;
    // The header takes its date of issue and exchange rate from the line that happens to come
    // first; later lines do not change them.
    if (!headerThere)
        InsertImportRow(db, QStringLiteral("CBANKA"),
                        {{QStringLiteral("Doklad"), d.Doklad},
                         {QStringLiteral("DoklRada"), d.DoklRada},
                         {QStringLiteral("DoklCislo"), d.DoklCislo},
                         {QStringLiteral("KdyVystaveno"), d.Datum},
                         {QStringLiteral("ZaznamPS"), false},
                         {QStringLiteral("Kurz"), d.Kurz},
                         {QStringLiteral("KurzMn"), d.KurzMn}});
    // The line repeats the series and number of its header, which is what ties the two tables
    // together; Klic is added for the line itself.
    TDokladColumns row = commonDokladColumns(d);
    row.append({{QStringLiteral("Klic"), d.Klic}, {QStringLiteral("MenaCizi"), QString()}});
    InsertImportRow(db, QStringLiteral("CBANKAP"), row);
}

void writeImportPZ(TDatabase &db, const TImportDokladBooks &books, const TImportDoklad &d)
{
    // Working copies, because the line is constant and both values may be filled in below.
    QString druh = d.Druh;
    QString smer = d.SmerPlatby;
    // The chart is consulted only for a line without a direction. The debit account is tried
    // first, so it decides when both accounts qualify: it gives "P", the credit account gives "V".
    // A kind already present is kept, for example kind "X" with an empty direction and a
    // qualifying UcetMD ends as "X" and "P". If neither account qualifies, both values stay as
    // they came.
    if (books.DirectionFromChart && smer.isEmpty()) {
        if (IsSaldoAccount(db, QStringLiteral("LROZVRH"), d.UcetMD)) {
            smer = QStringLiteral("P");
            if (druh.isEmpty())
                druh = QStringLiteral("P");
        } else if (IsSaldoAccount(db, QStringLiteral("LROZVRH"), d.UcetD)) {
            smer = QStringLiteral("V");
            if (druh.isEmpty())
                druh = QStringLiteral("V");
        }
    }
    // The line's own series and number are compared with DoklSRada and DoklSCislo, because
    // InsertImportPZ stores them in those columns. Amounts, dates, partner and VAT of an existing
    // row are left as they are.
    const int changed = db.ExecSQL(QStringLiteral("UPDATE CPZ SET UcetMD = ?, UcetD = ?, Uctovano = 'R', ZpusobUctovani = ?, "
                                                  "Druh = ?, SmerPlatby = ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
                                   {d.UcetMD, d.UcetD, d.ZpusobUctovani, druh, smer, d.DoklRada, d.DoklCislo});
    // No row changed means there is no such receivable or payable yet, so a full one is inserted
    // with the kind and direction settled above.
    if (changed == 0)
        InsertImportPZ(db, druh, smer, d);
}

} // namespace

// The partner's data from the address book, emptied when the partner is not there. A receivable or payable
// also takes the department and the bank account.
void AddImportPartner(TDatabase &db, TImportRow &row, const QString &firma, bool pz)
{
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT Nazev, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, Ulice, Misto, PSC, Stat, ICO, "
                            "DIC, Oddeleni, BaUcet, KodBanky, SpecSym FROM LADRESY WHERE Firma = :firma"));
    q.ParamByName(QStringLiteral("firma")) = firma;
    // An empty code opens no query. It then stays inactive, and the partner counts as not found.
    if (!firma.isEmpty())
        q.Open();
    const bool found = q.Active() && !q.Eof();
    // Reads a column of the found partner or gives an empty text, so the columns below are written
    // in either case and the row has the same shape. The query must stay open until the last use.
    const auto v = [&](const char *name) {
        return found ? q.FieldByName(QLatin1String(name))->AsString() : QString();
    };
    QStringList jmeno;
    // Blank parts are skipped so that the joined name has no doubled spaces: a title, a blank
    // first name and a surname give just "title surname". The result is cut to 30 characters.
    for (const char *part : {"Titul", "KrestniJmeno", "Prijmeni", "ZaPrijmenim"})
        if (!v(part).trimmed().isEmpty())
            jmeno << v(part).trimmed();
    row.append({{QStringLiteral("FirmaNazev"), v("Nazev")},
                {QStringLiteral("FirmaJmeno"), jmeno.join(u' ').left(30)},
                {QStringLiteral("FirmaUlice"), v("Ulice")},
                {QStringLiteral("FirmaMisto"), v("Misto")},
                {QStringLiteral("FirmaPSC"), v("PSC")},
                {QStringLiteral("FirmaStat"), v("Stat")},
                {QStringLiteral("FirmaICO"), v("ICO")},
                {QStringLiteral("FirmaDIC"), v("DIC")}});
    // The country decides DovozVyvoz: a blank one, or a partner that was not found, gives false.
    if (pz)
        row.append({{QStringLiteral("FirmaOddeleni"), v("Oddeleni")},
                    {QStringLiteral("BaUcet"), v("BaUcet")},
                    {QStringLiteral("KodBanky"), v("KodBanky")},
                    {QStringLiteral("SpecSym"), v("SpecSym")},
                    {QStringLiteral("DovozVyvoz"), !v("Stat").trimmed().isEmpty()}});
    // Closed only when it was opened, which an empty code prevents.
    if (q.Active())
        q.Close();
}

QString ImportUctovano(const QString &zpusobUctovani, bool rozuctovano)
{
    // The way of posting is tested first, so a line with allocation lines but a way other than "A"
    // still gives "N". With "A", the allocation lines choose between "R" and "A".
    if (zpusobUctovani != u"A")
        return QStringLiteral("N");
    return rozuctovano ? QStringLiteral("R") : QStringLiteral("A");
}

void InsertImportPZ(TDatabase &company, const QString &druh, const QString &smerPlatby, const TImportDoklad &d)
{
    // The line's designation goes into DokladS, DoklSRada and DoklSCislo, not into the Doklad
    // columns the other agendas use. The line's own DokladS, DoklSRada and DoklSCislo are not
    // stored. Uctovano is "R" whatever the way of posting, the same state the update in
    // writeImportPZ sets.
    TDokladColumns row{{QStringLiteral("Agenda"), QStringLiteral("PZ")},
                       {QStringLiteral("DokladS"), d.Doklad},
                       {QStringLiteral("DoklSRada"), d.DoklRada},
                       {QStringLiteral("DoklSCislo"), d.DoklCislo},
                       {QStringLiteral("KdyVystaveno"), d.Datum},
                       {QStringLiteral("KdyUcPripad"), d.Datum},
                       {QStringLiteral("VarSym"), withoutSlash(d.VarSym)},
                       {QStringLiteral("KonSym"), d.KonSym},
                       {QStringLiteral("ParZnak"), d.ParZnak},
                       {QStringLiteral("UcetMD"), d.UcetMD},
                       {QStringLiteral("UcetD"), d.UcetD},
                       {QStringLiteral("Text"), d.Text},
                       {QStringLiteral("Poznamka"), d.Poznamka},
                       {QStringLiteral("Druh"), druh},
                       {QStringLiteral("SmerPlatby"), smerPlatby},
                       {QStringLiteral("Firma"), d.Firma},
                       {QStringLiteral("Celkem"), d.Castka},
                       {QStringLiteral("CelkemVlastni"), d.CastkaVlastni},
                       {QStringLiteral("Mena"), d.Mena},
                       {QStringLiteral("Kurz"), d.Kurz},
                       {QStringLiteral("Stredisko"), d.Stredisko},
                       {QStringLiteral("Vykon"), d.Vykon},
                       {QStringLiteral("Zakazka"), d.Zakazka},
                       {QStringLiteral("ZpusobUctovani"), d.ZpusobUctovani},
                       {QStringLiteral("Uctovano"), QStringLiteral("R")},
                       {QStringLiteral("DokladSkladu"), QString()},
                       {QStringLiteral("SouvisejiciDoklad"), QString()},
                       {QStringLiteral("StavUhrad"), QString()},
                       {QStringLiteral("TypDokladu"), QString()},
                       {QStringLiteral("UhrazenoVse"), false},
                       {QStringLiteral("Stornovano"), false}};
    // Payments, advances and rounding start as zeros rather than being left unset, in step with
    // UhrazenoVse false: the new row begins as wholly unpaid.
    for (const char *zero : {"UhrazenoDrive", "UhrazenoDriveVlastni", "Zaokrouhleni", "UhrazVlastni", "Uhrazeno", "Zalohy",
                             "ZalohyVlastni"})
        row.append({QLatin1String(zero), 0.0});
    // Both helpers append to the row, so they must run before the insert.
    addDokladVat(row, d);
    AddImportPartner(company, row, d.Firma, true);
    InsertImportRow(company, QStringLiteral("CPZ"), row);
}

void WriteImportDoklad(TDatabase &company, const TImportDokladBooks &books, const TImportDoklad &d)
{
    // The test comes before any access to the database, so a call without an open company ends
    // quietly and raises nothing.
    if (!books.FirmaOpen)
        return;
    // The agenda codes are compared exactly, including case. A "PZ" line in books that are not
    // double-entry matches no branch and ends without an error, as does an unknown or empty
    // agenda.
    if (d.Agenda == u"P")
        writeImportPokl(company, d);
    else if (d.Agenda == u"ID")
        writeImportIntDokl(company, d);
    else if (d.Agenda == u"B")
        writeImportBanka(company, d);
    else if (d.Agenda == u"PZ" && books.PU)
        writeImportPZ(company, books, d);
}

TImportDokladBooks ImportDokladBooksOf(const TVuvoImportRun &run, bool directionFromChart)
{
    TImportDokladBooks books;
    // Both the company object and its database must be there; one without the other counts as not
    // open.
    books.FirmaOpen = run.Firma != nullptr && run.Company != nullptr;
    // The pointer is tested first, so a run without a company gives false instead of calling
    // through null.
    books.PU = run.Firma && run.Firma->IsPU();
    books.DirectionFromChart = directionFromChart;
    return books;
}
