/*
 * Judges the current received or issued invoice header and appends a message, tied to a field, for
 * what it finds wrong. CheckInvoiceHeaderErrors builds one TInvoiceHeaderCheck, which carries the
 * data module, the side, the list and the validated field through the small check functions, and
 * its running count gives the answer. receivedErrors and issuedErrors choose the checks for their
 * side and the order of the messages. The checks gate themselves: record() limits a rule to a
 * whole-record check, while forField() also lets it run when its own field is validated.
 */
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/operations/StockLookups.h"

#include "stock/invoices/InvoiceHeaderCheck.h"
#include "stock/invoices/InvoiceHeaderRules.h"

#include "stock/DataModS.h"

#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

namespace {

// Runs for the whole record only: while a single field of a new invoice is being validated, the
// others may still be empty.
void checkRequired(TInvoiceHeaderCheck &c)
{
    if (!c.record())
        return;
    for (const char *name : {"DokladS", "KdyUskutUP", "Druh", "TypDokladu"})
        c.required(name);
}

// Automatic posting needs the user's right to post into the journal.
void checkPostingRight(TInvoiceHeaderCheck &c)
{
    // Only a header being edited or inserted is held to the right, so checking a stored invoice in
    // browse state does not report it.
    const bool editing = c.row().State() == dsEdit || c.row().State() == dsInsert;
    // 2030 and 2040 are the numbers TInvoiceHeaderRules::entity gives for received and issued
    // invoices, so the right is asked for separately on the two sides.
    if (c.record() && editing && c.s("ZpusobUctovani") == u"A" &&
        !c.dm.Company().HasRight(c.received ? 2030 : 2040, 260))
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void checkDoklad(TInvoiceHeaderCheck &c)
{
    // The empty designation is reported here because checkSeries returns early on it.
    if (c.record() && c.s("DokladS").isEmpty())
        c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                             "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
              "DokladS");
}

// A received invoice that is written off into stock names a stock operation that exists.
void checkStockDocument(TInvoiceHeaderCheck &c)
{
    // With nothing to write off (CelkemOdepsat 0) the document is not looked up, so its name may
    // be anything.
    if (!c.forField("DokladSkladu") || c.s("DokladSkladu").isEmpty() || c.n("CelkemOdepsat") == 0)
        return;
    QString rada;
    QString cislo;
    if (!FindSklOperDoklad(c.dm, c.s("DokladSkladu"), rada, cislo))
        c.add(QStringLiteral("Zadaný doklad neexistuje ve skladových operacích. Vymažte jej nebo zadejte existující."),
              "DokladSkladu");
}

// The designation's series while the invoice window is open: the series chosen in its navigator, or
// without one any series of the agenda.
void checkSeries(TInvoiceHeaderCheck &c)
{
    if (!c.forField("DokladS") || c.s("DokladS").isEmpty())
        return;
    const TInvoiceHeaderRules *rules = c.dm.InvoiceHeaders(c.received);
    // Outside the open window the series is not judged, so an invoice stored by a program without
    // the window passes here.
    if (!rules || !rules->InWindow())
        return;
    TDataSource *navigator = c.row().MasterSource();
    // The cast also yields null when the navigator has no data set or one that is not a TTable;
    // the check then falls back to the agenda.
    auto *series = navigator ? dynamic_cast<TTable *>(navigator->DataSet()) : nullptr;
    // A navigator linked without master fields does not tie the invoices to a series, so it counts
    // as no chosen series.
    const bool byAgenda = !series || c.row().MasterFields().isEmpty();
    // CheckDokladRada gets the list itself, so its result is added to the count by hand; without
    // that, CheckInvoiceHeaderErrors could answer false although a series error was listed.
    c.count() += CheckDokladRada(c.dm.dmL(), c.list(), *c.f("DokladS"), byAgenda ? nullptr : series, byAgenda,
                                 c.received ? QStringLiteral("PF") : QStringLiteral("VF"));
}

// An advance invoice (TypDokladu Z) must not deduct advances itself. An amount of either sign is
// refused, -100 as well as 100.
void checkAdvance(TInvoiceHeaderCheck &c)
{
    if (c.forField("ZalohyVlastni") && c.s("TypDokladu") == u"Z" && c.n("ZalohyVlastni") != 0)
        c.add(QStringLiteral("Zálohová faktura nesmí mít vyplněno pole záloha. Vyprázdněte pole záloha"),
              "ZalohyVlastni");
}

// The direction is fixed by the side: V for received, P for issued, and an empty one fails on
// both. The test hangs on SmerPlatby but the message points to Druh, the field the user is told to
// change.
void checkDirection(TInvoiceHeaderCheck &c)
{
    if (!c.forField("SmerPlatby"))
        return;
    if (c.received && c.s("SmerPlatby") != u"V")
        c.add(QStringLiteral("V dokladu lze použít pouze směr platby výdej. Změňte druh účtování"), "Druh");
    else if (!c.received && c.s("SmerPlatby") != u"P")
        c.add(QStringLiteral("V dokladu lze použít pouze směr platby příjem. Změňte druh účtování"), "Druh");
}

// The accounts and the way of posting (double-entry books only).
void checkPosting(TInvoiceHeaderCheck &c)
{
    if (!c.dm.Company().IsPU())
        return;
    const QString typ = c.s("TypDokladu"), zpusob = c.s("ZpusobUctovani");
    // Types P and Z are not posted, so their accounts are not tested; the last check of this
    // function asks for method N instead.
    const bool notPosted = typ == u"P" || typ == u"Z";
    if (zpusob == u"A" && !notPosted) {
        if (c.record())
            for (const char *name : {"UcetMD", "UcetDal"})
                c.required(name);
        for (const char *name : {"UcetMD", "UcetDal"}) {
            // An empty account is not looked up; in a whole-record check required() has already
            // dealt with it.
            if (!c.forField(name) || c.s(name).isEmpty())
                continue;
            const QVariant pocetAU =
                c.dm.dbS()->SelectValue(QStringLiteral("SELECT PocetAU FROM LROZVRH WHERE Ucet = ?"), {c.s(name)});
            // Three outcomes are kept apart: an invalid variant means no row in LROZVRH, a null or
            // non-zero PocetAU means an analytic account is wanted, and 0 passes. An account with
            // PocetAU 3 is therefore refused, though it exists.
            if (!pocetAU.isValid())
                c.add(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového "
                                     "rozvrhu.")
                          .arg(c.s(name)),
                      name);
            else if (pocetAU.isNull() || pocetAU.toInt() != 0)
                c.add(QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                     "analytické účty, použijte analytický účet.")
                          .arg(c.s(name)),
                      name);
        }
    }
    // An empty method fails here too, as it equals none of the four accepted values.
    if (c.forField("ZpusobUctovani") && zpusob != u"A" && zpusob != u"N" && zpusob != u"P" && zpusob != u"?")
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(zpusob),
              "ZpusobUctovani");
    // Whole record only, because two fields must agree: the user can set TypDokladu to Z first and
    // ZpusobUctovani to N afterwards.
    if (c.record() && zpusob != u"N" && notPosted)
        c.add(QStringLiteral("Zálohová faktura nebo proforma faktura se neúčtuje. Změňte typ účtování."),
              "ZpusobUctovani");
}

void checkTyp(TInvoiceHeaderCheck &c)
{
    const QString typ = c.s("TypDokladu");
    // The emptiness test must stay first, since at(0) on an empty string is out of range.
    if (c.forField("TypDokladu") && (typ.isEmpty() || !QStringLiteral("DFJPZ").contains(typ.at(0))))
        c.add(QStringLiteral("Chybný typ dokladu %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(typ),
              "TypDokladu");
}

void checkDruh(TInvoiceHeaderCheck &c)
{
    // An empty Druh passes here because checkRequired covers it.
    if (c.forField("Druh") && !c.s("Druh").isEmpty() && !c.inList("LDRUHY", "Druh", c.s("Druh")))
        c.add(
            QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(c.s("Druh")),
            "Druh");
}

void checkMena(TInvoiceHeaderCheck &c)
{
    // An empty currency is accepted; the rounding of issued invoices treats it as the company's
    // own.
    if (c.forField("Mena") && !c.s("Mena").isEmpty() && !c.inList("LMENY", "Mena", c.s("Mena")))
        c.add(
            QStringLiteral("Měna %1 není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn.").arg(c.s("Mena")),
            "Mena");
}

// Issued invoices check the credit note's total whatever field is validated.
void checkCreditNote(TInvoiceHeaderCheck &c, bool anyField)
{
    // Only a positive total is refused: on type D, 500 fails while 0 and -500 pass.
    if ((anyField || c.forField("CelkemVlastni")) && c.s("TypDokladu") == u"D" && c.n("CelkemVlastni") > 0)
        c.add(QStringLiteral("Kladná částka u dobropisu. U typu dokladu D (dobropis) zadejte částku i údaje DPH "
                             "záporně."),
              "CelkemVlastni");
}

void checkTypPlneni(TInvoiceHeaderCheck &c)
{
    const QString typ = c.s("TypPlneni");
    if (c.forField("TypPlneni") && (typ.isEmpty() || !QStringLiteral("EMT").contains(typ.at(0))))
        c.add(QStringLiteral("Typ dokladu může být pouze %1, %2, %3").arg(u"T", u"E", u"M"), "TypPlneni");
}

void checkVatType(TInvoiceHeaderCheck &c)
{
    if (!c.forField("TypDPH"))
        return;
    const QString typ = c.s("TypDPH");
    if (!typ.isEmpty() && !c.inList("LSDPH", "TypDPH", typ))
        c.add(QStringLiteral("Typ DPH %1 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů "
                             "DPH.")
                  .arg(typ),
              "TypDPH");
    // The type may stay empty as long as there is no VAT date; once a date is set it becomes
    // mandatory.
    if (c.hasVatDate() && typ.isEmpty())
        c.add(QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte "
                             "klávesou F12)."),
              "TypDPH");
}

void checkProforma(TInvoiceHeaderCheck &c)
{
    if (c.forField("ZpracovatDPH") && c.f("ZpracovatDPH")->AsBoolean() && c.s("TypDokladu") == u"P")
        c.add(QStringLiteral("Proforma faktura se nesmí zahrnout do zpracování. Změňte příznak zahrnout do "
                             "zpracování."),
              "ZpracovatDPH");
}

// The VAT type's supply kind must match the direction of payment.
void checkSupplyKind(TInvoiceHeaderCheck &c)
{
    // Needs the date, the type and the direction together, so it waits for the whole record and
    // skips invoices without a VAT date.
    if (!c.record() || !c.hasVatDate())
        return;
    const QString plneni =
        c.dm.dbS()
            ->SelectValue(QStringLiteral("SELECT Plneni FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
            .toString();
    const QString smer = c.s("SmerPlatby");
    // Direction P needs supply kind U, and direction V needs P. A type without a row in LSDPH
    // gives an empty kind and so fails for both directions; a direction other than P or V is left
    // to checkDirection.
    if ((smer == u"P" && plneni != u"U") || (smer == u"V" && plneni != u"P"))
        c.add(QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte "
                             "typ DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, "
                             "u výdeje přijaté plnění nebo vrácení daně cizincům."),
              "TypDPH");
}

void receivedErrors(TInvoiceHeaderCheck &c, bool allChecks)
{
    if (allChecks) {
        checkRequired(c);
        checkPostingRight(c);
        checkDoklad(c);
        checkStockDocument(c);
        checkSeries(c);
        c.digits("VarSym");
        c.digits("SpecSym");
        checkAdvance(c);
        checkDirection(c);
        c.digits("KonSym");
        checkPosting(c);
        checkTyp(c);
        checkDruh(c);
        checkMena(c);
        checkCreditNote(c, false);
        checkTypPlneni(c);
    }
    checkVatType(c);
    // Together with the next record check this means an import (TypPlneni M) passes only without a
    // VAT date and with all five VAT table amounts at zero.
    if (c.forField("DatumDPH") && c.s("TypPlneni") == u"M" && c.hasVatDate())
        c.add(QStringLiteral("Na dokladu, který je dovozem mimo státy EU, nelze zadat datum DPH. Zrušte datum DPH."),
              "DatumDPH");
    checkProforma(c);
    // The counterpart of checkSupplyKind, which returns when the date is missing. One non-zero
    // amount is enough: BezDane 100 with the other four at 0 is reported.
    if (c.record() && !c.hasVatDate()) {
        bool anyVat = false;
        for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
            anyVat = anyVat || c.n(name) != 0;
        if (anyVat)
            c.add(QStringLiteral("Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum "
                                 "DPH, u nezdanitelného plnění smažte informace o DPH."),
                  "DatumDPH");
    }
    checkSupplyKind(c);
}

// The issued side leaves out the stock document and TypPlneni checks and has its own rule for EU
// partners. checkVatType and what follows it stay outside the condition, so they run even without
// allChecks.
void issuedErrors(TInvoiceHeaderCheck &c, bool allChecks)
{
    if (allChecks) {
        checkRequired(c);
        checkPostingRight(c);
        checkDoklad(c);
        checkSeries(c);
        c.digits("VarSym");
        checkTyp(c);
        checkDruh(c);
        checkAdvance(c);
        checkDirection(c);
        checkPosting(c);
        checkMena(c);
        c.digits("KonSym");
        checkCreditNote(c, true);
        c.digits("SpecSym");
    }
    checkVatType(c);
    checkProforma(c);
    // A VAT payer partner in the EU is invoiced at the zero rate.
    if (c.forField("TypDPH") && !c.s("FirmaDIC").isEmpty() && c.vatTypeEU(c.s("TypDPH")) &&
        (c.n("ZaklDPHz") != 0 || c.n("ZaklDPHs") != 0))
        c.add(QStringLiteral("Částka na dokladu do EU pro plátce daně musí být v noulové sazbě DPH"), "TypDPH");
    checkSupplyKind(c);
}

} // namespace

bool CheckInvoiceHeaderErrors(TdmS &dm, TInvoiceSide side, TCheckList &errors, TField *field, bool allChecks)
{
    // With no company open nothing is checked, so false does not prove that the header was
    // examined.
    if (!dm.Company().IsFirmaOpen())
        return false;
    TInvoiceHeaderCheck c(dm, side, errors, field);
    if (c.received)
        receivedErrors(c, allChecks);
    else
        issuedErrors(c, allChecks);
    return c.count() > 0;
}
