/*
 * Carries partner data from an invoice into a new address-book record or cash voucher. A menu
 * command first makes sure the invoice is saved, opens the target window, settles any unsaved
 * record there, and then appends and fills a new one. One table maps address fields to the invoice
 * columns of the customer, recipient or supplier. The appended records are not posted here, so
 * they stay open for the user to complete.
 */
#include "stock/invoices/forms/InvoicePartnerCommands.h"

#include "stock/DataModS.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/LedgerForms.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QAction>
#include <QMenu>

namespace {

// One address-book column and the invoice column that feeds it for each kind of partner.
struct TPartnerField
{
    const char *Entry, *Customer, *Recipient, *Supplier; // nullptr: not carried
};

// The order matters: entry 0 must stay the name and entry 2 the person, because the checks for an
// empty partner address them by index. The recipient has no registration or tax numbers, and bank
// details come from suppliers alone.
constexpr TPartnerField kPartnerFields[] = {
    {"Nazev", "FirmaNazev", "PrijemceNazev", "FirmaNazev"},
    {"Oddeleni", "FirmaOddeleni", "PrijemceOddele", "FirmaOddeleni"},
    {"Prijmeni", "FirmaJmeno", "PrijemceJmeno", "FirmaJmeno"},
    {"Ulice", "FirmaUlice", "PrijemceUlice", "FirmaUlice"},
    {"PSC", "FirmaPSC", "PrijemcePSC", "FirmaPSC"},
    {"Misto", "FirmaMisto", "PrijemceMisto", "FirmaMisto"},
    {"Stat", "FirmaStat", "PrijemceStat", "FirmaStat"},
    {"ICO", "FirmaICO", nullptr, "FirmaICO"},
    {"DIC", "FirmaDIC", nullptr, "FirmaDIC"},
    {"BaUcet", nullptr, nullptr, "BaUcet"},
    {"KodBanky", nullptr, nullptr, "KodBanky"},
    {"SpecSym", nullptr, nullptr, "SpecSym"},
};

const char *partnerSource(const TPartnerField &f, TInvoicePartnerBlock block)
{
    switch (block) {
    case TInvoicePartnerBlock::Customer:
        return f.Customer;
    case TInvoicePartnerBlock::Recipient:
        return f.Recipient;
    case TInvoicePartnerBlock::Supplier:
        return f.Supplier;
    }
    // Reached only for a value outside the enumeration; null then means that nothing is carried.
    return nullptr;
}

// Gives null both for a column that is not mapped and for one the data set lacks, so callers need
// a single test.
const TField *invoiceField(const TDataSet &invoice, const char *name)
{
    return name ? invoice.FindField(QString::fromLatin1(name)) : nullptr;
}

// On a received invoice the partner is the supplier, whatever the recipient flag says.
TInvoicePartnerBlock blockOf(TfmSFaktury &form, bool recipient)
{
    if (form.Received())
        return TInvoicePartnerBlock::Supplier;
    return recipient ? TInvoicePartnerBlock::Recipient : TInvoicePartnerBlock::Customer;
}

// True when there is an invoice whose edits are stored. A pending edit is posted first, and a
// failed post stops the command before another window opens.
bool currentInvoice(TfmSFaktury &form)
{
    TFTable &h = form.Header();
    return h.Active() && !h.IsEmpty() && (!IsEditing(h) || TryPostDataSet(h));
}

void toAddressBook(TfmSFaktury &form, bool recipient)
{
    if (!currentInvoice(form))
        return;
    const TInvoicePartnerBlock block = blockOf(form, recipient);
    const TField *name = invoiceField(form.Header(), partnerSource(kPartnerFields[0], block));
    const TField *person = invoiceField(form.Header(), partnerSource(kPartnerFields[2], block));
    // Checked before the window opens, so an invoice with neither name nor person does not bring
    // up the address book for nothing.
    if ((!name || name->IsNull()) && (!person || person->IsNull()))
        return;
    OpenLForm(QStringLiteral("TfmLAdresy"));
    // Fetched and tested after opening the window, since the append needs the table active.
    TFTable *adresy = form.dmS().dmL().taAdresy;
    // the address book's own rules refuse while its record is unsaved, and say so
    if (!adresy || !adresy->Active() || (IsEditing(*adresy) && !TryPostDataSet(*adresy)))
        return;
    AppendAddressFromInvoice(*adresy, form.Header(), block);
}

// Follows the same steps as the address-book command, but the cash table belongs to the accounting
// module, not the stock one.
void toCashDesk(TfmSFaktury &form)
{
    if (!currentInvoice(form))
        return;
    OpenCPokladna();
    TFTable *pokladna = form.dm().taPokladna;
    if (!pokladna || !pokladna->Active() || (IsEditing(*pokladna) && !TryPostDataSet(*pokladna)))
        return;
    // The company's IsPU setting is passed as the double-entry flag, which decides whether the VAT
    // date is carried over.
    AppendCashVoucherFromInvoice(*pokladna, form.Header(), form.dmS().Company().IsPU());
}

} // namespace

// Returns false without touching the table when the partner has neither name nor person. This
// repeats the menu command's check because the function can also be called directly. On success
// the new record is left in its append state.
bool AppendAddressFromInvoice(TFTable &adresy, const TDataSet &invoice, TInvoicePartnerBlock block)
{
    const TField *name = invoiceField(invoice, partnerSource(kPartnerFields[0], block));
    const TField *person = invoiceField(invoice, partnerSource(kPartnerFields[2], block));
    if ((!name || name->IsNull()) && (!person || person->IsNull()))
        return false;
    adresy.Append();
    for (const TPartnerField &f : kPartnerFields) {
        const TField *source = invoiceField(invoice, partnerSource(f, block));
        TField *target = adresy.FindField(QString::fromLatin1(f.Entry));
        // Null values are skipped, so anything the new record already holds in that column stays.
        if (source && target && !source->IsNull())
            target->SetValue(source->Value());
    }
    return true;
}

// Does the address-book step for any document with the customer's columns. Unlike the invoice
// command, it does not post the document first, so it takes the values as they stand.
void AddressFromDocument(TdmS &dm, const TDataSet &document)
{
    const TField *name = document.FindField(QStringLiteral("FirmaNazev"));
    const TField *person = document.FindField(QStringLiteral("FirmaJmeno"));
    if ((!name || name->IsNull()) && (!person || person->IsNull()))
        return;
    OpenLForm(QStringLiteral("TfmLAdresy"));
    TFTable *adresy = dm.dmL().taAdresy;
    // the address book's own rules refuse while its record is unsaved, and say so
    if (!adresy || !adresy->Active() || (IsEditing(*adresy) && !TryPostDataSet(*adresy)))
        return;
    AppendAddressFromInvoice(*adresy, document, TInvoicePartnerBlock::Customer);
}

// Both voucher dates are taken from DatumSpl. The VAT date is copied only without double entry and
// is cleared otherwise; the VAT processing flag is set to false in both cases.
void AppendCashVoucherFromInvoice(TFTable &pokladna, const TDataSet &invoice, bool doubleEntry)
{
    // A column the invoice lacks reads as null, which clears the voucher's field below.
    const auto value = [&invoice](const char *name) {
        const TField *f = invoice.FindField(QString::fromLatin1(name));
        return f ? f->Value() : QVariant();
    };
    const auto set = [&pokladna](const char *name, const QVariant &v) {
        if (TField *f = pokladna.FindField(QString::fromLatin1(name))) {
            // Null clears the target instead of being skipped, unlike in the address copy, so no
            // preset value survives where the invoice has none.
            if (v.isNull())
                f->Clear();
            else
                f->SetValue(v);
        }
    };
    pokladna.Append();
    set("KdyVystaveno", value("DatumSpl"));
    set("KdyUcPripad", value("DatumSpl"));
    set("DatumDPH", doubleEntry ? QVariant() : value("DatumDPH"));
    set("ZpracovatDPH", false);
    // These columns have the same names in both tables, so one name serves as source and target.
    for (const char *name : {"VarSym", "DokladS", "Text", "Firma", "FirmaNazev", "FirmaJmeno", "FirmaUlice",
                             "FirmaMisto", "FirmaPSC", "FirmaStat", "FirmaICO", "FirmaDIC"})
        set(name, value(name));
}

void AddInvoicePartnerCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    TfmSFaktury *f = &form;
    // Received invoices get just the supplier command, without a condition in the menu; the
    // command itself checks the invoice and the partner.
    if (form.Received()) {
        add("miPrenosFirmy", QStringLiteral("Přenést firmu do adresáře"),
            QStringLiteral("Založit v adresáři nový záznam s údaji dodavatele"), [f] { toAddressBook(*f, false); }, {});
        return;
    }
    // This action is not refreshed with the menu, so its handler does the checking when it runs.
    add("miPokladniDoklad", QStringLiteral("Vytvořit příjmový doklad"),
        QStringLiteral("Založit v pokladně příjmový doklad s údaji faktury"), [f] { toCashDesk(*f); }, {});
    QAction *odberatel = add("miOdberatel", QStringLiteral("Př&enést adresu odběratele do adresáře"),
                             QStringLiteral("Založit v adresáři nový záznam s adresou odběratele"),
                             [f] { toAddressBook(*f, false); }, {});
    QAction *prijemce = add("miPrijemce", QStringLiteral("Pře&nést adresu příjemce do adresáře"),
                            QStringLiteral("Založit v adresáři nový záznam s adresou příjemce"),
                            [f] { toAddressBook(*f, true); }, {});
    // a block goes to the address book while it has no code there yet but has an address
    for (QObject *owner : odberatel->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, odberatel, prijemce] {
                TFTable &h = f->Header();
                // Tested ahead of the fields in both conditions, so no column is read from a
                // closed or empty header.
                const bool any = h.Active() && !h.IsEmpty();
                const auto empty = [&h](const char *name) { return h.FieldByName(QString::fromLatin1(name))->IsNull(); };
                odberatel->setEnabled(any && empty("Firma") && !empty("FirmaPSC"));
                prijemce->setEnabled(any && empty("Prijemce") && !empty("PrijemcePSC"));
            });
}
