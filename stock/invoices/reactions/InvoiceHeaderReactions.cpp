/*
 * Hooks change and validation handlers onto the fields of an invoice header, so that typing one
 * value fills in those that depend on it. Handlers set off one another: a designation sets the
 * document type and currency, a partner sets the postcode, an issue date sets the due date, and
 * that sets the payment method. The order of assignments inside a handler therefore decides which
 * value stands at the end. Changes are judged against the values kept by the header rules from the
 * start of the edit, and the two validators refuse a change by aborting it.
 */
#include "stock/invoices/reactions/InvoiceHeaderReactions.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

// Callers rely on an invalid date emptying the field: that is how a cleared issue date or a
// missing VAT type empties the date derived from it.
void setDate(TField *field, const QDate &date)
{
    if (date.isValid())
        field->SetAsDateTime(QDateTime(date, QTime()));
    else
        field->Clear();
}

} // namespace

// The handlers capture this object, so the destructor has to take off each one hooked here; a
// field added to this list needs its counterpart there.
TInvoiceHeaderReactions::TInvoiceHeaderReactions(TInvoiceReactionContext &context)
    : m_c(context)
{
    const auto onChange = [this](const char *name, void (TInvoiceHeaderReactions::*rule)()) {
        m_c.H(name)->OnChange = [this, rule](TField &) { (this->*rule)(); };
    };
    onChange("DokladS", &TInvoiceHeaderReactions::DokladSChange);
    onChange("TypDokladu", &TInvoiceHeaderReactions::TypDokladuChange);
    onChange("Druh", &TInvoiceHeaderReactions::DruhChange);
    onChange("Firma", &TInvoiceHeaderReactions::FirmaChange);
    onChange("FirmaPSC", &TInvoiceHeaderReactions::FirmaPSCChange);
    onChange("KdyVyhotUD", &TInvoiceHeaderReactions::KdyVyhotUDChange);
    onChange("DatumDPH", &TInvoiceHeaderReactions::DatumDPHChange);
    m_c.H("DatumDPH")->OnValidate = [this](TField &f) { DatumDPHValidate(f); };
    // Recipient, due date and cancellation react on issued invoices alone; the destructor repeats
    // the same test.
    if (!m_c.received()) {
        onChange("Prijemce", &TInvoiceHeaderReactions::PrijemceChange);
        onChange("PrijemcePSC", &TInvoiceHeaderReactions::PrijemcePSCChange);
        onChange("DatumSpl", &TInvoiceHeaderReactions::DatumSplChange);
        m_c.H("Stornovano")->OnValidate = [this](TField &f) { StornovanoValidate(f); };
    }
}

// Takes the handlers off so that a later field change cannot call into a destroyed object. The
// context must still be alive here and received() must answer as it did in the constructor.
TInvoiceHeaderReactions::~TInvoiceHeaderReactions()
{
    for (const char *name : {"DokladS", "TypDokladu", "Druh", "Firma", "FirmaPSC", "KdyVyhotUD", "DatumDPH"})
        m_c.H(name)->OnChange = nullptr;
    m_c.H("DatumDPH")->OnValidate = nullptr;
    if (!m_c.received()) {
        for (const char *name : {"Prijemce", "PrijemcePSC", "DatumSpl"})
            m_c.H(name)->OnChange = nullptr;
        m_c.H("Stornovano")->OnValidate = nullptr;
    }
}

// --- designation

// The designation as it was when the edit began (at new record for a new invoice); false when there
// is none to go back to, and the typed one stays for the save to judge.
bool TInvoiceHeaderReactions::declineDesignation()
{
    const QString rada = m_c.headerRules.OldValue("DoklSRada").toString();
    const QString cislo = m_c.headerRules.OldValue("DoklSCislo").toString();
    if (rada.isEmpty() && cislo.isEmpty())
        return false;
    // Writing DokladS starts DokladSChange again with the old designation. Series and number then
    // equal the saved ones, so the nested run does not ask about a rename.
    m_c.H("DokladS")->SetAsString(rada + cislo);
    return true;
}

// Splits the typed designation into series and number, offers a free number if needed, asks before
// an existing document is renamed, and then takes over what the series prescribes. Where it
// returns early after writing DokladS, the nested run started by that write has already done the
// remaining steps for the final designation.
void TInvoiceHeaderReactions::DokladSChange()
{
    if (!m_c.FirmaOpen())
        return;
    TField &doklad = *m_c.H("DokladS");
    TField &rada = *m_c.H("DoklSRada");
    TField &cislo = *m_c.H("DoklSCislo");
    SetRadaCisloFromDoklad(m_c.dm.dmL(), doklad, m_c.Caption(), rada, cislo);
    const QString savedRada = m_c.headerRules.OldValue("DoklSRada").toString();
    const QString savedCislo = m_c.headerRules.OldValue("DoklSCislo").toString();
    const auto takeOffer = [&](const QString &next) {
        // An empty offer means that no number was taken, so the designation goes back to the saved
        // one, if there is one.
        if (next.isEmpty()) {
            declineDesignation();
        } else {
            cislo.SetAsString(next);
            // Must be set before DokladS is written: the nested run compares the field with it and
            // would otherwise ask about renaming to the number just offered. Series FV and number
            // 0012 are remembered as FV0012.
            m_acceptedDoklad = rada.AsString() + next;
            doklad.SetAsString(m_acceptedDoklad);
        }
        m_c.FocusBack(QStringLiteral("DokladS"));
    };
    QString next;
    if (OfferNextFreeDoklIfChanged(rada, cislo, savedRada, savedCislo, m_c.Caption(), next)) {
        takeOffer(next);
        return;
    }
    if (!m_c.received())
        m_c.H("VarSym")->SetAsString(InvoiceVarSym(cislo.AsString()));
    // Has to come before takeFromSeries, whose takeRate looks up the rate of the currency standing
    // in the header.
    m_c.H("Mena")->SetAsString(m_c.ListValue("LDOKLADY", "Rada", rada.AsString(), "Mena").toString());
    const bool renamed = rada.AsString() != savedRada || cislo.AsString() != savedCislo;
    // A new record is renamed without a question, and a designation already agreed to is not asked
    // about twice.
    if (m_c.header.State() == dsEdit && renamed && doklad.AsString() != m_acceptedDoklad) {
        if (ShowWarningMsg(m_c.Caption(),
                           QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                          "označení dokladu?"),
                           MB_YESNO) != IDYES) {
            declineDesignation();
            m_c.FocusBack(QStringLiteral("DokladS"));
            return;
        }
        // Remembered before the number is checked once more; if another number is then offered,
        // takeOffer replaces this value with the new designation.
        m_acceptedDoklad = doklad.AsString();
        if (OfferNextFreeDokl(rada, cislo, m_c.Caption(), next)) {
            takeOffer(next);
            return;
        }
    }
    takeFromSeries();
}

// The document type, agenda, rate and accounts of the designation's series.
void TInvoiceHeaderReactions::takeFromSeries()
{
    const QString rada = m_c.HStr("DoklSRada");
    const QString typ = m_c.ListValue("LDOKLADY", "Rada", rada, "TypDokladu").toString();
    // Runs TypDokladuChange, which for types P and Z turns off VAT processing and sets
    // ZpusobUctovani to N.
    m_c.H("TypDokladu")->SetAsString(typ);
    m_c.H("Agenda")->SetAsString(m_c.ListValue("LDOKLADY", "Rada", rada, "Agenda").toString());
    if (typ == u"P")
        m_c.H("ZpracovatDPH")->SetAsBoolean(false);
    // Type J counts as fully paid at once; for any other type the flag is reset, also when the
    // series changes on an existing document.
    if (!m_c.received())
        m_c.H("UhrazenoVse")->SetAsBoolean(typ == u"J");
    takeRate();
    if (!m_c.dm.Company().IsPU())
        return;
    // The two sides mirror each other: on a received invoice the series gives the credit account
    // and the kind the debit one, on an issued invoice the reverse. Types P and Z take no
    // accounts.
    if (typ != u"P" && typ != u"Z") {
        const QString ucet = m_c.ListValue("LDOKLADY", "Rada", rada, "Ucet").toString();
        const QString druh = m_c.HStr("Druh");
        if (m_c.received()) {
            m_c.H("UcetDal")->SetAsString(ucet);
            m_c.H("UcetMD")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetMD").toString());
        } else {
            m_c.H("UcetMD")->SetAsString(ucet);
            m_c.H("UcetDal")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetD").toString());
        }
    }
    m_c.H("ParZnak")->SetAsString(m_c.HStr("DokladS"));
}

// A currency of the euro zone takes the euro's rate unless the company converts by ratio.
void TInvoiceHeaderReactions::takeRate()
{
    QString source = m_c.HStr("Mena");
    if (m_c.ListValue("LMENY", "Mena", source, "EMU").toBool() && !GetFirmaPrepMenyPomerem(m_c.dm))
        source = QStringLiteral("EUR");
    // Rate and quantity come from the same currency row because the conversion uses them together;
    // a missing one counts as 1.
    const QVariant kurz = m_c.ListValue("LMENY", "Mena", source, "Kurz");
    const QVariant mn = m_c.ListValue("LMENY", "Mena", source, "Mnozstvi");
    m_c.H("Kurz")->SetAsFloat(kurz.isNull() ? 1 : kurz.toDouble());
    m_c.H("KurzMn")->SetAsInteger(mn.isNull() ? 1 : mn.toInt());
}

// This only switches off. When the type leaves P or Z, ZpracovatDPH stays off until another rule
// sets it, such as DatumDPHChange.
void TInvoiceHeaderReactions::TypDokladuChange()
{
    const QString typ = m_c.HStr("TypDokladu");
    if (typ != u"P" && typ != u"Z")
        return;
    m_c.H("ZpracovatDPH")->SetAsBoolean(false);
    m_c.H("ZpusobUctovani")->SetAsString(QStringLiteral("N"));
}

// --- posting kind

void TInvoiceHeaderReactions::DruhChange()
{
    // Takes VAT type, payment direction and account from the posting kind. A new record takes the
    // VAT type without asking and derives the VAT date from it; an existing one asks first and
    // keeps its VAT date, except for a received foreign invoice, which loses both. If the company
    // does not pay VAT, only the account is set.
    if (!m_c.FirmaOpen())
        return;
    const QString druh = m_c.HStr("Druh");
    const QString typDph = m_c.ListValue("LDRUHY", "Druh", druh, "TypDPH").toString();
    const QString smer = m_c.ListValue("LDRUHY", "Druh", druh, "SmerPlatby").toString();
    const QString typ = m_c.HStr("TypDokladu");
    const auto clearVatDate = [this] {
        m_c.H("TypDPH")->Clear();
        // Runs DatumDPHChange, which also empties bases, VAT amounts and rates and turns off
        // ZpracovatDPH.
        m_c.H("DatumDPH")->Clear();
    };
    // A kind missing from the list (the record checks name it) keeps the agenda's direction.
    const auto takeSmer = [&] {
        if (!smer.isEmpty())
            m_c.H("SmerPlatby")->SetAsString(smer);
    };
    const auto vatDateFromType = [this] {
        setDate(m_c.H("DatumDPH"), m_c.HStr("TypDPH").isEmpty() ? QDate() : m_c.HDate("KdyUskutUP"));
    };
    if (m_c.dm.Company().PlatDPH()) {
        if (m_c.header.State() == dsEdit) {
            if (m_c.received() && m_c.Foreign()) {
                clearVatDate();
            } else if (typDph != m_c.HStr("TypDPH") &&
                       ShowQuestionMsg(m_c.Caption(), QStringLiteral("Nastavit typ DPH podle druhu účtování?"),
                                       MB_YESNO) == IDYES &&
                       typ != u"Z") {
                m_c.H("TypDPH")->SetAsString(typDph);
            }
            takeSmer();
            m_c.FocusBack(QStringLiteral("Druh"));
        } else if (m_c.header.State() == dsInsert) {
            if (m_c.received() && m_c.Foreign()) {
                clearVatDate();
            } else {
                if (!m_c.received() || typ != u"Z")
                    m_c.H("TypDPH")->SetAsString(typDph);
                // Reads TypDPH back from the header, so it must follow the assignment above: an
                // empty type gives an empty VAT date, any other takes the date of KdyUskutUP.
                vatDateFromType();
            }
            takeSmer();
        }
    }
    // Sets just the side of the entry that belongs to the kind; the other side comes from the
    // series in takeFromSeries.
    if (m_c.dm.Company().IsPU() && typ != u"P" && typ != u"Z") {
        if (m_c.received())
            m_c.H("UcetMD")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetMD").toString());
        else
            m_c.H("UcetDal")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetD").toString());
    }
}

// --- partner and recipient

void TInvoiceHeaderReactions::FirmaChange()
{
    // The due-days question is asked only while the form is open.
    takePartner(m_c.form.open);
}

void TInvoiceHeaderReactions::TakeFilledPartner(const QVariant &firma)
{
    // The partner is written with the change handlers held back, so FirmaChange does not run as
    // well and the data are taken once.
    WithoutFieldChanges(m_c.header, [&] { m_c.H("Firma")->SetValue(firma); });
    takePartner(false);
}

void TInvoiceHeaderReactions::takePartner(bool askDueDays)
{
    TField *firma = m_c.H("Firma");
    // Clearing the partner leaves the address, price level and bank data as they are.
    if (firma->IsNull())
        return;
    const TAdresaFirmy a = GetAdresaFirmy(m_c.dm, firma->AsString());
    // The order matters: writing FirmaPSC runs FirmaPSCChange, which puts the postcode's town into
    // FirmaMisto, so the partner's own Misto has to be written after it to stand.
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QString>>{
             {"FirmaNazev", a.Nazev},
             {"FirmaOddeleni", a.Oddeleni},
             {"FirmaJmeno", a.CeleJmeno},
             {"FirmaUlice", a.Ulice},
             {"FirmaPSC", a.PSC},
             {"FirmaMisto", a.Misto},
             {"FirmaStat", a.Stat},
             {"FirmaICO", a.ICO},
             {"FirmaDIC", a.DIC},
             {"TypCeny", a.TypCeny}})
        m_c.H(name)->SetAsString(value);
    m_c.H("ProcPenale")->SetAsFloat(a.UrokZProdleni);
    const QString typ = m_c.HStr("TypDokladu");
    const auto bankOf = [this](const QString &ucet, const QString &kod, const QString &sym) {
        m_c.H("BaUcet")->SetAsString(ucet);
        m_c.H("KodBanky")->SetAsString(kod);
        m_c.H("SpecSym")->SetAsString(sym);
    };
    if (m_c.received()) {
        bankOf(a.BaUcet, a.KodBanky, a.SpecSym);
        // VAT is processed when both partner and company pay it, and not for type Z. Type P turns
        // processing off but keeps the VAT date; in the other branch clearing the date empties the
        // VAT columns too.
        if (typ != u"Z" && a.PlatDPH && m_c.dm.Company().PlatDPH()) {
            m_c.H("ZpracovatDPH")->SetAsBoolean(typ != u"P");
        } else {
            m_c.H("ZpracovatDPH")->SetAsBoolean(false);
            m_c.H("DatumDPH")->Clear();
        }
        return;
    }
    const QDate vyhot = m_c.HDate("KdyVyhotUD");
    const QDate spl = m_c.HDate("DatumSpl");
    // Minus one stands for a missing date here and for a partner without due days in Splatnost.
    // Issued 1 March and due 15 March is 14 days: a partner with 14 raises no question, one with
    // 30 does, and a yes moves the due date to 31 March.
    const qint64 days = vyhot.isValid() && spl.isValid() ? vyhot.daysTo(spl) : -1;
    if (askDueDays && vyhot.isValid() && a.Splatnost != -1 &&
        a.Splatnost != days &&
        ShowQuestionMsg(QStringLiteral("Vydané faktury"),
                        QStringLiteral("Vybraná firma má splatnost %1 dnů. Použít tuto splatnost?").arg(a.Splatnost),
                        MB_YESNO) == IDYES) {
        setDate(m_c.H("DatumSpl"), vyhot.addDays(a.Splatnost));
        m_c.FocusBack(QStringLiteral("Firma"));
    }
    // An issued document of type D carries the partner's account, other types the company's.
    // Without an open company the latter keep the bank data they have.
    if (typ == u"D") {
        bankOf(a.BaUcet, a.KodBanky, a.SpecSym);
    } else if (m_c.FirmaOpen()) {
        TdmL &dmL = m_c.dm.dmL();
        bankOf(GetUctFyBaUcet(dmL), GetUctFyKodBanky(dmL), GetUctFySpecSym(dmL));
    }
}

void TInvoiceHeaderReactions::PrijemceChange()
{
    TField *prijemce = m_c.H("Prijemce");
    if (prijemce->IsNull())
        return;
    const TAdresaFirmy a = GetAdresaFirmy(m_c.dm, prijemce->AsString());
    // As with the partner, PrijemcePSC comes before PrijemceMisto because its handler fills the
    // town from the postcode.
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QString>>{
             {"PrijemceNazev", a.Nazev},
             {"PrijemceOddele", a.Oddeleni},
             {"PrijemceJmeno", a.CeleJmeno},
             {"PrijemceUlice", a.Ulice},
             {"PrijemcePSC", a.PSC},
             {"PrijemceMisto", a.Misto},
             {"PrijemceStat", a.Stat}})
        m_c.H(name)->SetAsString(value);
}

void TInvoiceHeaderReactions::FirmaPSCChange()
{
    const QString psc = m_c.HStr("FirmaPSC");
    // An empty postcode leaves the town as typed.
    if (!psc.isEmpty())
        m_c.H("FirmaMisto")->SetAsString(GetObecByPsc(psc));
}

void TInvoiceHeaderReactions::PrijemcePSCChange()
{
    const QString psc = m_c.HStr("PrijemcePSC");
    if (!psc.isEmpty())
        m_c.H("PrijemceMisto")->SetAsString(GetObecByPsc(psc));
}

// --- dates

void TInvoiceHeaderReactions::KdyVyhotUDChange()
{
    if (!m_c.FirmaOpen())
        return;
    const QDate vyhot = m_c.HDate("KdyVyhotUD");
    // Only an issued invoice gets a due date here: the issue date plus the partner's due days, or
    // the company's where the partner has none (-1).
    if (!m_c.received() && vyhot.isValid()) {
        int days = GetFirmaSplatnostPohl(m_c.dm);
        const QString firma = m_c.HStr("Firma");
        if (!firma.isEmpty()) {
            const int partner = GetAdresaFirmy(m_c.dm, firma).Splatnost;
            if (partner != -1)
                days = partner;
        }
        setDate(m_c.H("DatumSpl"), vyhot.addDays(days));
    }
    // An issue date cleared clears the date of the taxable supply with it.
    setDate(m_c.H("KdyUskutUP"), vyhot);
}

// Runs also when the issue date sets the due date: 0 due days make both dates equal and give H, 14
// days give B. An empty due date gives B as well, and a payment method chosen earlier is
// overwritten.
void TInvoiceHeaderReactions::DatumSplChange()
{
    const QDate spl = m_c.HDate("DatumSpl");
    const bool cash = spl.isValid() && spl == m_c.HDate("KdyVyhotUD");
    m_c.H("ZpusobUhrady")->SetAsString(cash ? QStringLiteral("H") : QStringLiteral("B"));
}

void TInvoiceHeaderReactions::DatumDPHChange()
{
    if (m_c.received() && !m_c.FirmaOpen())
        return;
    const QDate datum = m_c.HDate("DatumDPH");
    if (!datum.isValid()) {
        // Without a VAT date the header holds no VAT at all: type, bases, amounts and rates become
        // empty and not 0.
        for (const char *name : {"TypDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane", "SazbaDPHs", "SazbaDPHz"})
            m_c.H(name)->Clear();
        m_c.H("ZpracovatDPH")->SetAsBoolean(false);
    } else {
        double z = 0, s = 0;
        GetSazbyDph(datum, z, s);
        m_c.H("SazbaDPHz")->SetAsFloat(z);
        m_c.H("SazbaDPHs")->SetAsFloat(s);
        // Fills only the empty columns, so amounts already entered survive a change from one date
        // to another.
        for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
            if (m_c.H(name)->IsNull())
                m_c.H(name)->SetAsFloat(0);
        const QString typ = m_c.HStr("TypDokladu");
        // Types P and Z are not processed for VAT; a received invoice is if the company pays VAT,
        // an issued one in any case.
        const bool processed = typ == u"P" || typ == u"Z" ? false
                               : m_c.received()           ? m_c.dm.Company().PlatDPH()
                                                          : true;
        m_c.H("ZpracovatDPH")->SetAsBoolean(processed);
        // A VAT type already chosen stays; the kind's type fills an empty one.
        if (m_c.HStr("TypDPH").isEmpty())
            m_c.H("TypDPH")->SetAsString(m_c.ListValue("LDRUHY", "Druh", m_c.HStr("Druh"), "TypDPH").toString());
    }
    // Comes last, when the rates and the VAT type already match the new date.
    if (m_c.H("PocetPolozek")->AsInteger() > 0)
        m_c.RebuildFromItems();
}

// Returns normally if the period is open. Otherwise it shows the message and leaves through Abort,
// so the calling validator does not finish and the change is not accepted.
void TInvoiceHeaderReactions::refuseClosedVatPeriod(const QDate &newDate, const QDate &oldDate)
{
    if (!m_c.dm.dmL().IsInClosedObdobiDPH(newDate, oldDate))
        return;
    TFTable &firma = *m_c.dm.dmL().taFirma;
    const QString text = QStringLiteral("Nelze měnit údaje v uzavřeném období DPH. Zadejte povolené datum DPH nebo "
                                        "změňte zpracovávané období DPH %1 - %2 v nastavení firmy).")
                             .arg(firma.FieldByName(QStringLiteral("ObdobiDPHOd"))->AsString(),
                                  firma.FieldByName(QStringLiteral("ObdobiDPHDo"))->AsString());
    ShowNesrovnalostiList(m_c.Caption(), {TCheckEntry{text, m_c.H("DatumDPH")}});
    Abort();
}

void TInvoiceHeaderReactions::DatumDPHValidate(TField &datumDph)
{
    if (!m_c.H("ZpracovatDPH")->AsBoolean())
        return;
    // The new date and the one from the start of the edit are both handed over, because a date can
    // be moved out of a closed period as well as into one.
    const QDate newDate = datumDph.IsNull() ? QDate() : datumDph.AsDateTime().date();
    refuseClosedVatPeriod(newDate, m_c.headerRules.OldValue("DatumDPH").toDate());
}

void TInvoiceHeaderReactions::StornovanoValidate(TField &stornovano)
{
    // Setting the flag back to its value from the start of the edit passes without a check.
    if (stornovano.AsBoolean() == m_c.headerRules.OldValue("Stornovano").toBool())
        return;
    // The VAT date itself does not change here, so there is no old date to hand over.
    refuseClosedVatPeriod(m_c.HDate("DatumDPH"), QDate());
}
