/*
 * Carries the old open-item data into the company in three converters. The first inserts
 * receivables and payables into CPZ, with what was paid earlier kept apart from the payments of
 * the new books. The second adds payments from the archive to those same rows, finding them by
 * series and number, so it has to run after the first and with the same slash option. The third is
 * independent of both: it empties CPSSALDO and fills it with opening balances. All three read the
 * company's series once, when the converter is made, and report a designation with an unknown
 * series in the protocol.
 */
#include "import/vuvo/OldPohZav.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/ImportDoklad.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "data/LegalLookups.h"
#include "lib/util/NumberText.h"
#include "platform/db/TDatabase.h"

#include <cmath>
#include <memory>

namespace {

// Amounts and dates both come through here; the date fields are stored as numbers, which the
// callers pass on to DosOldDate.
double pohZavFloat(const TVuvoData &reader, const char *name)
{
    return VuvoSourceField(reader, QString::fromUtf8(name)).AsFloat();
}

// Sets a column of the row, replacing what an earlier part of the row gave it.
void setPohZavColumn(TImportRow &row, const QString &column, const QVariant &value)
{
    // Without this search a column already in the row would get a second entry. The references in
    // the loop are needed so that the assignment reaches the row itself.
    for (auto &[name, v] : row)
        if (name == column) {
            v = value;
            return;
        }
    row.append({column, value});
}

// Trimmed because it is compared with the trimmed currency of a record; a stray blank would make
// home documents look foreign.
QString companyCurrency(TDatabase &company)
{
    return company.SelectValue(QStringLiteral("SELECT Mena FROM LFIRMA")).toString().trimmed();
}

} // namespace

bool OldPohZavFullyPaid(double celkem, double uhrazeno, bool foreign, double celkemCizi, double uhrazenoCizi)
{
    // whole units, half away from zero: a few haléř left do not keep a document open
    if (std::round(celkem - uhrazeno) != 0)
        return false;
    // A foreign document must be settled in both currencies; for a home one the foreign amounts
    // are ignored, so callers may pass whatever the file holds.
    return !foreign || std::round(celkemCizi - uhrazenoCizi) == 0;
}

// The Record function builds the complete CPZ row in memory and inserts it as its last step, so a
// record rejected on the way leaves nothing behind. It refers to company, which must outlive the
// converter.
TVuvoConverter OldPohZavConverter(TDatabase &company, const TOldPohZavSetup &setup)
{
    const QString mena = companyCurrency(company);
    auto designations = std::make_shared<TDosDesignations>(TDosSeriesList::Read(company), setup.Options.RemoveSlash);
    // Below version 7 both foreign fields, the total and the paid amount, have other names, so
    // they are switched together.
    const bool older = setup.Version < 7;
    const QString foreignAmount = older ? QStringLiteral("ČástkaVCizí") : QStringLiteral("VCizíMěně");
    const QString foreignPaid = older ? QStringLiteral("UhrazenoVCizí") : QStringLiteral("UhrVCizí");

    TVuvoConverter c;
    c.Caption = QStringLiteral("Import pohledávek a závazků");
    c.Required << QStringLiteral("Doklad1");
    c.Record = [&company, setup, designations, mena, foreignAmount, foreignPaid](TVuvoData &reader, QString &key,
                                                                                 QString &name) {
        const QString doklad1 = DosOldText(reader, "Doklad1");
        key = doklad1.trimmed();
        name = DosOldText(reader, "Text");
        // The designation is stored as Split gives it. OldArchivPlatbyConverter splits the
        // payment's Doklad2 in the same way and searches by the result, so a change to one of them
        // must be made in the other.
        const TDosDesignation d = designations->Split(doklad1);
        if (!d.Known) {
            if (setup.Protocol)
                *setup.Protocol << DosMissingSeriesMessage(doklad1);
            return TVuvoRecordOutcome{false, {}};
        }
        const QDate vystaveno = DosOldDate(pohZavFloat(reader, "DatumVyst"));
        // Whether this date is valid decides about tax for the whole record: it sets ZpracovatDPH
        // and later whether the tax columns are added at all.
        const QDate datumDPH = DosOldDate(pohZavFloat(reader, "DatumDPH"));
        const TPaymentSymbols symbols = SplitPaymentSymbols(DosOldText(reader, "Symboly"), setup.Prefixes);
        // an old record without a currency is kept in the company's
        const QString menaRead = DosOldText(reader, "Měna").trimmed();
        const QString menaDokladu = menaRead.isEmpty() ? mena : menaRead;
        // Compared after an empty currency has been replaced by the company's, so a record without
        // one counts as a home document.
        const bool foreign = menaDokladu != mena;
        const double celkem = pohZavFloat(reader, "Celkem");
        const double uhrazeno = pohZavFloat(reader, "Uhrazeno");
        const double celkemCizi = VuvoSourceField(reader, foreignAmount).AsFloat();
        const double uhrazenoCizi = VuvoSourceField(reader, foreignPaid).AsFloat();
        const QString pohl = DosOldText(reader, "Pohl").trimmed();
        // The old letter "Z" becomes "V" and "P" stays "P". Any other letter gives an empty
        // direction, and then an empty kind too if the record has none.
        const QString smer = pohl == u"P" ? QStringLiteral("P") : pohl == u"Z" ? QStringLiteral("V") : QString();
        const QString druhRead = DosOldText(reader, "Druh").trimmed();
        // Stays 1 for a home document and for a currency without a quantity in LMENY; a currency
        // listed per 100 units gets 100.
        int kurzMn = 1;
        if (foreign) {
            const QVariant units = company.SelectValue(QStringLiteral("SELECT Mnozstvi FROM LMENY WHERE Mena = ?"), {menaDokladu});
            if (units.isValid() && !units.isNull())
                kurzMn = units.toInt();
        }

        // Celkem is in the document's currency and CelkemVlastni in the company's: a foreign
        // document of 100 worth 2500 at home is stored as 100 and 2500, a home one has the same
        // figure in both. The payment columns start at zero because earlier payments go to
        // UhrazenoDrive and UhrazenoDriveVlastni below. The issue date also serves as the date of
        // the accounting event.
        TImportRow row{{QStringLiteral("DokladS"), d.Doklad},
                       {QStringLiteral("DoklSRada"), d.Rada},
                       {QStringLiteral("DoklSCislo"), d.Cislo},
                       {QStringLiteral("KdyVystaveno"), vystaveno},
                       {QStringLiteral("KdyUcPripad"), vystaveno},
                       {QStringLiteral("DatumSpl"), DosOldDate(pohZavFloat(reader, "DatumSpl"))},
                       {QStringLiteral("ZpracovatDPH"), datumDPH.isValid()},
                       {QStringLiteral("Agenda"), QStringLiteral("PZ")},
                       {QStringLiteral("Firma"), DosOldText(reader, "Firma").trimmed()},
                       {QStringLiteral("Stredisko"), DosOldText(reader, "Středisko")},
                       {QStringLiteral("Vykon"), DosOldText(reader, "Výkon")},
                       {QStringLiteral("Zakazka"), DosOldText(reader, "Zakázka")},
                       {QStringLiteral("ParZnak"), DosOldText(reader, "PárZn")},
                       {QStringLiteral("VarSym"), QString(symbols.VarSym).remove(u'/')},
                       {QStringLiteral("KonSym"), symbols.KonSym},
                       {QStringLiteral("Text"), name},
                       {QStringLiteral("Poznamka"), DosOldText(reader, "Pozn")},
                       {QStringLiteral("Vyber"), QString()},
                       {QStringLiteral("Kurz"), pohZavFloat(reader, "Kurz")},
                       {QStringLiteral("Mena"), menaDokladu},
                       {QStringLiteral("TypDPH"), DosOldText(reader, "TypDPH")},
                       {QStringLiteral("Celkem"), foreign ? celkemCizi : celkem},
                       {QStringLiteral("CelkemVlastni"), celkem},
                       {QStringLiteral("Zaokrouhleni"), 0.0},
                       {QStringLiteral("UhrazVlastni"), 0.0},
                       {QStringLiteral("Uhrazeno"), 0.0},
                       {QStringLiteral("Zalohy"), 0.0},
                       {QStringLiteral("ZalohyVlastni"), 0.0},
                       {QStringLiteral("DokladSkladu"), QString()},
                       {QStringLiteral("SouvisejiciDoklad"), QString()},
                       {QStringLiteral("StavUhrad"), QString()},
                       {QStringLiteral("TypDokladu"), QString()},
                       {QStringLiteral("UcetMD"), QString()},
                       {QStringLiteral("UcetD"), QString()},
                       {QStringLiteral("SmerPlatby"), smer},
                       {QStringLiteral("Druh"), druhRead.isEmpty() ? smer : druhRead},
                       {QStringLiteral("KurzMn"), kurzMn},
                       {QStringLiteral("ZpusobUctovani"), QStringLiteral("?")},
                       {QStringLiteral("Uctovano"), QStringLiteral("N")},
                       {QStringLiteral("UhrazenoVse"), false},
                       {QStringLiteral("Stornovano"), false}};
        // Without a tax date these columns are left out of the insert altogether instead of being
        // written as zeros.
        if (datumDPH.isValid()) {
            double sazbaZ = 0, sazbaS = 0;
            // The rates come from the lookup for the tax date, not from the old record, which
            // gives only the amounts.
            GetSazbyDphKDatu(datumDPH, sazbaZ, sazbaS);
            row.append({{QStringLiteral("DatumDPH"), datumDPH},
                        {QStringLiteral("BezDane"), pohZavFloat(reader, "BezDaně")},
                        {QStringLiteral("DPHs"), pohZavFloat(reader, "DPHs")},
                        {QStringLiteral("DPHz"), pohZavFloat(reader, "DPHz")},
                        {QStringLiteral("ZaklDPHs"), pohZavFloat(reader, "ZáklDPHs")},
                        {QStringLiteral("ZaklDPHz"), pohZavFloat(reader, "ZáklDPHz")},
                        {QStringLiteral("ESazbaDPHz"), sazbaZ},
                        {QStringLiteral("ESazbaDPHs"), sazbaS}});
        }
        // the partner's data; its bank account only where the old record had none of its own
        const QString bUcet = DosOldText(reader, "BÚčet").trimmed();
        // This must come before the record's own account is set. The partner's values go in first
        // and are then replaced; in the reverse order they would not be overwritten by the
        // record's. SpecSym is taken from the record only together with an account.
        AddImportPartner(company, row, DosOldText(reader, "Firma").trimmed(), true);
        if (!bUcet.isEmpty()) {
            setPohZavColumn(row, QStringLiteral("BaUcet"), GetAccountPart(bUcet));
            setPohZavColumn(row, QStringLiteral("KodBanky"), GetBankCodePart(bUcet));
            setPohZavColumn(row, QStringLiteral("SpecSym"), DosOldText(reader, "SpecSym"));
        }
        double drive = 0, driveVlastni = 0;
        // With the option on, a settled document is left out without a protocol line, and a partly
        // paid one brings along what was paid. A foreign document with 80 of 200 paid, 2000 of
        // 5000 at home, gets 80 and 2000. With the option off, all documents are kept and both
        // sums start at 0.
        if (setup.Options.OnlyUnpaid) {
            if (OldPohZavFullyPaid(celkem, uhrazeno, foreign, celkemCizi, uhrazenoCizi))
                return TVuvoRecordOutcome{false, {}};
            driveVlastni = uhrazeno;
            // what was paid in the document's own currency: the foreign amount only for a foreign one
            drive = foreign ? uhrazenoCizi : uhrazeno;
        }
        // Both columns are written even when zero, which gives the archive payments a defined sum
        // to add to.
        row.append({{QStringLiteral("UhrazenoDrive"), drive}, {QStringLiteral("UhrazenoDriveVlastni"), driveVlastni}});
        InsertImportRow(company, QStringLiteral("CPZ"), row);
        return TVuvoRecordOutcome{};
    };
    return c;
}

// Each payment is added to the sum already in CPZ, so the result depends on what is there: reading
// the same archive again over the same rows would count its payments twice. No Empty function is
// set, since the table belongs to the receivables and payables.
TVuvoConverter OldArchivPlatbyConverter(TDatabase &company, const TOldArchivSetup &setup)
{
    const QString mena = companyCurrency(company);
    auto designations = std::make_shared<TDosDesignations>(TDosSeriesList::Read(company), setup.Options.RemoveSlash);
    const QString foreignAmount = setup.Version < 7 ? QStringLiteral("ČástkaVCizí") : QStringLiteral("VCizíMěně");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Inicializace plateb z archivu minulych let");
    for (const char *name : {"Doklad2", "ÚčetMD", "ÚčetD", "Celkem"})
        c.Required << QString::fromUtf8(name);
    c.Record = [&company, setup, designations, mena, foreignAmount](TVuvoData &reader, QString &key, QString &name) {
        const QString doklad2 = DosOldText(reader, "Doklad2").trimmed();
        key = doklad2;
        name = QString();
        // a payment of nothing that was kept is no record of this file
        if (doklad2.isEmpty())
            return TVuvoRecordOutcome{false, {}, true};
        const TDosDesignation d = designations->Split(doklad2);
        if (!d.Known) {
            if (setup.Protocol)
                *setup.Protocol << DosMissingSeriesMessage(doklad2);
            return TVuvoRecordOutcome{false, {}};
        }
        const double celkem = VuvoSourceField(reader, QStringLiteral("Celkem")).AsFloat();
        const QString menaRead = DosOldText(reader, "Měna").trimmed();
        // An empty currency means the company's own, as in OldPohZavConverter, and then the same
        // amount goes to both sums.
        const bool foreign = !menaRead.isEmpty() && menaRead != mena;
        const double vMene = foreign ? VuvoSourceField(reader, foreignAmount).AsFloat() : celkem;
        // COALESCE is needed because adding to a NULL gives NULL and the payment would vanish. The
        // home amount is bound first and the document's currency second, matching the order of the
        // columns. Payments of 300 and 200 for one home document raise both its sums by 500.
        const int changed = company.ExecSQL(
            QStringLiteral("UPDATE CPZ SET UhrazenoDriveVlastni = COALESCE(UhrazenoDriveVlastni, 0) + ?, "
                           "UhrazenoDrive = COALESCE(UhrazenoDrive, 0) + ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
            {celkem, vMene, d.Rada, d.Cislo});
        if (changed == 0) {
            // the payment would be lost without a word: the document it pays was not converted
            if (setup.Protocol)
                *setup.Protocol << QStringLiteral("Platba dokladu %1 z archivu nemá mezi převedenými pohledávkami a "
                                                  "závazky svůj doklad.")
                                       .arg(doklad2);
            return TVuvoRecordOutcome{false, {}, true};
        }
        return TVuvoRecordOutcome{};
    };
    return c;
}

// Works like the journal converter, but the target table itself serves as the memory of the
// designations already used, so no work table is needed.
TVuvoConverter OldPSSaldoConverter(TDatabase &company, const TOldArchivSetup &setup)
{
    auto designations = std::make_shared<TDosDesignations>(TDosSeriesList::Read(company), setup.Options.RemoveSlash);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import počátečních stavů saldokonta");
    for (const char *name : {"Datum", "Doklad1", "Doklad2", "PárZn", "Text", "Účet", "Str", "Částka", "Firma"})
        c.Required << QString::fromUtf8(name);
    // Emptying is set for any file read by this converter, so the opening balances of two files
    // cannot be gathered by running it twice.
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("CPSSALDO")); };
    c.Record = [&company, setup, designations](TVuvoData &reader, QString &key, QString &name) {
        const QString doklad1 = DosOldText(reader, "Doklad1");
        key = doklad1.trimmed();
        name = DosOldText(reader, "Text");
        // the number stays as the old program wrote it; only a repeated one is padded for its suffix
        const TDosDesignation d = designations->Convert(
            doklad1,
            [&company](const QString &rada, const QString &cislo) {
                // Counts the rows inserted so far. It finds a repeated number only because each
                // record is inserted before the next one is converted.
                return company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPSSALDO WHERE DoklRada = ? AND DoklCislo = ?"),
                                           {rada.trimmed(), cislo.trimmed()})
                           .toInt() > 0;
            },
            false);
        // Tested before Known so that a record without a designation is dropped quietly; the other
        // way round, a blank number with no known series would be reported as a missing series.
        if (d.Doklad.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        if (!d.Known) {
            if (setup.Protocol)
                *setup.Protocol << DosMissingSeriesMessage(doklad1);
            return TVuvoRecordOutcome{false, {}};
        }
        // Klic is 0 in every row, so repeated designations are told apart by the changed number
        // alone. The amount is stored as read, with its side of the account in Strana.
        InsertImportRow(company, QStringLiteral("CPSSALDO"),
                        {{QStringLiteral("Doklad"), d.Doklad},
                         {QStringLiteral("DoklRada"), d.Rada},
                         {QStringLiteral("DoklCislo"), d.Cislo},
                         {QStringLiteral("Klic"), 0},
                         {QStringLiteral("KdyUcPripad"), DosOldDate(VuvoSourceField(reader, QStringLiteral("Datum")).AsFloat())},
                         {QStringLiteral("ParZnak"), DosOldText(reader, "PárZn")},
                         {QStringLiteral("Text"), name},
                         {QStringLiteral("Ucet"), DosOldText(reader, "Účet")},
                         {QStringLiteral("Strana"), DosOldText(reader, "Str")},
                         {QStringLiteral("Castka"), VuvoSourceField(reader, QStringLiteral("Částka")).AsFloat()},
                         {QStringLiteral("Firma"), DosOldText(reader, "Firma").trimmed()}});
        return TVuvoRecordOutcome{};
    };
    return c;
}
