/*
 * Gathers the warnings about an invoice header, meaning findings that are reported but kept apart
 * from the errors. CheckInvoiceHeader looks for errors first and goes on to the warnings only when
 * there are none. CheckInvoiceHeaderWarnings then builds one TInvoiceHeaderCheck, through which
 * the routines read the header's fields and add their messages, each tied to the column it
 * concerns. The side picks the set of routines, allChecks adds the ones beyond the VAT and total
 * checks, and a check of the whole record ends with the VAT comparisons.
 */
#include "stock/invoices/InvoiceHeaderChecks.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderCheck.h"
#include "stock/invoices/VatTypeMarks.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BankAccounts.h"
#include "platform/db/TDatabase.h"

#include <cmath>

namespace {

// The issue date more than this many days after the VAT date.
constexpr int kIssueDays = 15;

// Counts calendar days from the VAT date to the issue date, with times of day dropped. For a VAT
// date of 1 March, issue on 16 March is 15 days and passes, while 17 March is 16 days and warns.
// An issue date before the VAT date gives a negative count and passes.
void warnIssueDate(TInvoiceHeaderCheck &c)
{
    TField *vystaveno = c.f("KdyVyhotUD");
    if (!c.hasVatDate() || vystaveno->IsNull())
        return;
    const QDate datumDph = c.f("DatumDPH")->AsDateTime().date();
    if (datumDph.daysTo(vystaveno->AsDateTime().date()) > kIssueDays)
        c.add(QStringLiteral("Okamžik vystavení dokladu je později než %1 dnů od data zdanitelného plnění DPH.")
                  .arg(kIssueDays),
              "KdyVyhotUD");
}

// An empty code passes, as these columns are optional here; a filled one has to be found in its
// list. The message goes to the column itself, and several codes can be reported in one run.
void warnCodeLists(TInvoiceHeaderCheck &c)
{
    if (c.forField("Stredisko") && !c.s("Stredisko").isEmpty() && !c.inList("LSTRED", "Stredisko", c.s("Stredisko")))
        c.add(QStringLiteral("Středisko %1 není v seznamu středisek. Opravte středisko nebo jej doplňte do seznamu.")
                  .arg(c.s("Stredisko")),
              "Stredisko");
    if (c.forField("Vykon") && !c.s("Vykon").isEmpty() && !c.inList("LVYKONY", "Vykon", c.s("Vykon")))
        c.add(QStringLiteral("Výkon %1 není v seznamu výkonů. Opravte výkon nebo jej doplňte do seznamu.")
                  .arg(c.s("Vykon")),
              "Vykon");
    if (c.forField("Zakazka") && !c.s("Zakazka").isEmpty() && !c.inList("LZAKAZKY", "Zakazka", c.s("Zakazka")))
        c.add(QStringLiteral("Zakázka %1 není v seznamu zakázek. Opravte zakázku nebo ji doplňte do seznamu.")
                  .arg(c.s("Zakazka")),
              "Zakazka");
    // The bank list is the program's; without it no code is judged.
    const QString kod = c.s("KodBanky");
    // The pointer may be null, so it is tested before BankaExists gets the dereferenced table.
    TFTable *banky = c.dm.Company().Banky();
    if (c.forField("KodBanky") && !kod.isEmpty() && banky && !BankaExists(*banky, kod))
        c.add(QStringLiteral("Zadaný kód banky %1 neexistuje v číselníku bank. Opravte kód banky").arg(kod),
              "KodBanky");
}

// The prefix and the number are weighted each on its own, as every agenda checks an account: the
// digits run together would fail a valid account whose number is shorter than ten digits.
void warnBankAccount(TInvoiceHeaderCheck &c)
{
    const QString ucet = c.s("BaUcet");
    if (!IsValidBankAccount(ucet))
        c.add(QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."),
              "BaUcet");
    // Tested independently of the check digits, so one account number can receive both messages.
    if (ucet.contains(u'/'))
        c.add(QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                             "samostatného údaje."),
              "BaUcet");
}

// Warns only when all three conditions meet, and ties the message to the posting method because
// that is the value the user is asked to change.
void warnCancelledPosted(TInvoiceHeaderCheck &c)
{
    if (c.dm.Company().IsPU() && c.s("ZpusobUctovani") == u"A" && c.f("Stornovano")->AsBoolean())
        c.add(QStringLiteral("Stornovaný doklad nemůže být automaticky zaúčtován. Změňte způsob účtování."),
              "ZpusobUctovani");
}

// Compares the header's two rates with those GetSazbyDph gives for the VAT date, not for today.
// Without a VAT date, or when no rates are obtained for it, nothing is judged. The comparison is
// exact: where 21 is valid, 20 warns. Each rate is reported separately.
void warnRates(TInvoiceHeaderCheck &c)
{
    double z = 0, s = 0;
    if (!c.hasVatDate() || !GetSazbyDph(c.f("DatumDPH")->AsDateTime().date(), z, s))
        return;
    const QString text = QStringLiteral("V aktuálním období je platná základní sazba %1");
    if (c.n("SazbaDPHz") != z)
        c.add(text.arg(QString::asprintf("%2.0f", z)), "SazbaDPHz");
    if (c.n("SazbaDPHs") != s)
        c.add(text.arg(QString::asprintf("%2.0f", s)), "SazbaDPHs");
}

// One text serves both directions of the mismatch; the column the message is tied to tells which
// value is the odd one.
const QString kVatFlagText = QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U "
                                            "zdanitelných plnění příznak nastavte, u záznamů bez DPH zrušte.");

// The VAT flag against the VAT date; advance and proforma invoices are not judged (an issued advance
// invoice only when it has a VAT date).
void warnVatFlag(TInvoiceHeaderCheck &c)
{
    const QString typ = c.s("TypDokladu");
    const bool advance = typ == u"P" || typ == u"Z";
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    // Flag set but no VAT date. A received invoice is excused for types P and Z, an issued one
    // only for type P, so an issued Z is warned here.
    if (zpracovat && !c.hasVatDate() && (c.received ? !advance : typ != u"P"))
        c.add(kVatFlagText, "ZpracovatDPH");
    // The opposite case, a VAT date without the flag. Here P and Z are excused on both sides, and
    // so is a company under the Slovak VAT setting. As the two tests need opposite flags, at most
    // one message is added.
    if (!zpracovat && c.hasVatDate() && !advance && !GetFirmaDPHSlovensko(c.dm))
        c.add(kVatFlagText, "DatumDPH");
}

// Bases, VAT and the untaxed amount of the table only; CelkemBezOzn is not part of it, and
// warnTotal adds it itself.
double vatTable(TInvoiceHeaderCheck &c)
{
    return c.n("ZaklDPHz") + c.n("ZaklDPHs") + c.n("DPHz") + c.n("DPHs") + c.n("BezDane");
}

// The total against the VAT table and the items without a VAT mark, which the total holds on both
// sides. A VAT type with a tax line totals without its VAT (received), a foreign one outside the
// table (issued).
void warnTotal(TInvoiceHeaderCheck &c)
{
    // A table summing to zero is taken as not filled in, and the total is then not judged.
    const double table = vatTable(c);
    if (!c.forField("Celkem") || !c.hasVatDate() || table == 0)
        return;
    const TVatTypeMarks marks = ReadVatTypeMarks(*c.dm.dbS(), c.s("TypDPH"));
    if (c.received ? marks.TaxLine : marks.Foreign)
        return;
    // Magnitudes are compared, so a credit note with negative amounts is judged like an invoice. A
    // base of 100 with VAT of 21 and CelkemBezOzn of 50 gives 171 to hold against CelkemVlastni;
    // how much difference is tolerated is up to IsCelkemMismatch.
    if (IsCelkemMismatch(std::fabs(c.n("CelkemBezOzn") + table), std::fabs(c.n("CelkemVlastni"))))
        c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. "
                             "Zkontrolujte zda chcete záznam takto ponechat."),
              "CelkemVlastni");
}

// The whole record's VAT: the posting kind's VAT rule, the VAT against its base at either rate, and
// (received) the amounts the VAT type has a return line for.
void warnWholeRecordVat(TInvoiceHeaderCheck &c)
{
    TdmL &dmL = c.dm.dmL();
    // Without a VAT date the checks below receive an invalid QDate, not today's date.
    const QDate datumDph = c.hasVatDate() ? c.f("DatumDPH")->AsDateTime().date() : QDate();
    QString message;
    if (c.dm.Company().PlatDPH() && CheckDruhDPH(dmL, c.s("Druh"), c.f("ZpracovatDPH")->AsBoolean(), message, datumDph))
        c.add(message, "DatumDPH");
    const TFirmaDph firma = dmL.FirmaDph();
    const double sazbaZ = c.n("SazbaDPHz"), sazbaS = c.n("SazbaDPHs");
    // The second argument tells the two calls apart: true goes with the base and VAT of the
    // SazbaDPHz rate, false with those of SazbaDPHs. Both rates are passed each time, so the flag
    // and the amounts must be changed together.
    if (IsDPHMismatch(firma, true, false, datumDph, c.n("ZaklDPHz"), c.n("DPHz"), sazbaZ, sazbaS))
        c.add(DphMismatchText(FormatPercent(sazbaZ)), "DPHz");
    if (IsDPHMismatch(firma, false, false, datumDph, c.n("ZaklDPHs"), c.n("DPHs"), sazbaZ, sazbaS))
        c.add(DphMismatchText(FormatPercent(sazbaS)), "DPHs");
    if (!c.received || !c.hasVatDate())
        return;
    // A NULL amount is passed as an invalid variant, which keeps an unfilled column distinct from
    // a typed 0.
    const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
    QString names;
    // The call fills names with the columns that do not suit the VAT type, and the message lists
    // them, so the text can be built only after it.
    if (CheckDPHFieldsByTypDPH(dmL, c.s("TypDPH"),
                               {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"), value("DPHs"), value("BezDane")},
                               datumDph, names))
        c.add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                             "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                  .arg(c.s("TypDPH"), names),
              "TypDPH");
}

// The rates, the VAT flag and the total are checked in either mode; allChecks adds the rest. The
// VAT rates are compared for received invoices only.
void receivedWarnings(TInvoiceHeaderCheck &c, bool allChecks)
{
    if (allChecks) {
        if (c.forField("VarSym") && c.s("VarSym").isEmpty())
            c.add(QStringLiteral("Není vyplněn variabilní symbol. Doplňte variabilní symbol."), "VarSym");
        warnIssueDate(c);
        warnCodeLists(c);
        // The account number is verified only when both it and the bank code are filled in.
        if (c.forField("BaUcet") && !c.s("BaUcet").isEmpty() && !c.s("KodBanky").isEmpty())
            warnBankAccount(c);
        warnCancelledPosted(c);
    }
    warnRates(c);
    warnVatFlag(c);
    warnTotal(c);
}

void issuedWarnings(TInvoiceHeaderCheck &c, bool allChecks)
{
    if (allChecks) {
        // Payment method H needs no bank account, so it switches off both the missing-account
        // warning and the account check below.
        const bool cash = c.s("ZpusobUhrady") == u"H";
        if (c.forField("BaUcet") && c.s("BaUcet").isEmpty() && !cash)
            c.add(QStringLiteral("Není vypněn bankovní účet. Zadejte bankovní účet. Uveďte hlavní bankovní účet v "
                                 "nastavení firmy."),
                  "BaUcet");
        if (c.forField("BaUcet") && !cash && !c.s("KodBanky").isEmpty())
            warnBankAccount(c);
        warnIssueDate(c);
        warnCodeLists(c);
        const QString uhrada = c.s("ZpusobUhrady");
        // The length test is needed because contains() looks for a substring: "HP" would be found
        // in the list, and so would an empty string. Only a single listed letter passes.
        if (c.forField("ZpusobUhrady") && (uhrada.size() != 1 || !QStringLiteral("NHPBDOZKJ").contains(uhrada)))
            c.add(QStringLiteral("Způsob úhrady by měl obsahovat pouze %1, %2, %3, %4, %5, %6, %7, %8, %9. Zadejte "
                                 "správnou hodnotu.")
                      .arg(u"N", u"H", u"B", u"P", u"D", u"Z", u"O", u"K", u"J"),
                  "ZpusobUhrady");
        warnCancelledPosted(c);
        // Prices including VAT on a summary document are reported only for a company that is a VAT
        // payer.
        if (c.forField("SouhrnyDoklad") && c.f("SouhrnyDoklad")->AsBoolean() && c.f("CenySDPH")->AsBoolean() &&
            c.dm.Company().PlatDPH())
            c.add(QStringLiteral("Souhrnný doklad se vyplnuje v cenách bez DPH"), "SouhrnyDoklad");
    }
    warnVatFlag(c);
    warnTotal(c);
}

} // namespace

bool CheckInvoiceHeaderWarnings(TdmS &dm, TInvoiceSide side, TCheckList &warnings, TField *field, bool allChecks)
{
    // The routines below read company settings, so without an open company nothing is checked and
    // the result is false, the same as for a header with no warnings.
    if (!dm.Company().IsFirmaOpen())
        return false;
    TInvoiceHeaderCheck c(dm, side, warnings, field);
    if (c.received)
        receivedWarnings(c, allChecks);
    else
        issuedWarnings(c, allChecks);
    // Runs after the side's own checks, for both sides and regardless of allChecks, because these
    // comparisons need several columns of the record at once.
    if (c.record())
        warnWholeRecordVat(c);
    return c.count() > 0;
}

// True means that something was found, in either list. Errors end the check early, so an empty
// warning list beside errors does not mean the header has no warnings.
bool CheckInvoiceHeader(TdmS &dm, TInvoiceSide side, TCheckLists &lists, TField *field)
{
    if (CheckInvoiceHeaderErrors(dm, side, lists.Errors, field, true))
        return true;
    return CheckInvoiceHeaderWarnings(dm, side, lists.Warnings, field, true);
}
