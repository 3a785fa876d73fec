#include "exchange/xml/InvoicePackImport.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceItemRules.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TQXMLDocument.h"
#include "exchange/xml/XmlPackValues.h"

#include "data/CheckLists.h"
#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "ledger/DataSetStates.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>
#include <QLocale>

namespace {

void setText(TFTable &table, const char *field, const QString &value)
{
    if (TField *f = table.FindField(QString::fromLatin1(field)))
        f->SetAsString(value);
}

void setNumber(TFTable &table, const char *field, double value)
{
    if (TField *f = table.FindField(QString::fromLatin1(field)))
        f->SetAsFloat(value);
}

// The rate of the pack's currency: 1 for the company's own, else the currency list's; false with the
// reason when the list does not know the currency.
bool packRate(TdmS &dm, const QString &mena, double &kurz, int &kurzMn, QString &reason)
{
    kurz = 1;
    kurzMn = 1;
    if (mena.isEmpty() || mena == GetFirmaMena(dm))
        return true;
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT Kurz, Mnozstvi FROM LMENY WHERE Mena = ?"));
    st.bindAll({mena});
    if (st.step() && !st.column(0).isNull() && st.column(0).toDouble() > 0) {
        kurz = st.column(0).toDouble();
        kurzMn = st.column(1).isNull() || st.column(1).toInt() <= 0 ? 1 : st.column(1).toInt();
        return true;
    }
    reason = QStringLiteral("Měna %1 není v číselníku měn nebo nemá kurz.").arg(mena);
    return false;
}

// The VAT rows grouped by the rates in force on the VAT date, where the program knows them.
bool classifyVat(TPackInvoiceHeader &p, const QDate &datumDph, QString &reason)
{
    double standard = 0, reduced = 0;
    if (!GetSazbyDph(datumDph, standard, reduced))
        return true;
    if (ClassifyVatGroups(p, standard, reduced))
        return true;
    reason = QStringLiteral("Sazby DPH dokladu neodpovídají sazbám platným k %1.")
                 .arg(datumDph.toString(QStringLiteral("dd.MM.yyyy")));
    return false;
}

void writeHeader(const TdmS &dm, TFTable &h, const TPackInvoiceHeader &p, const QString &druh, double kurz, int kurzMn)
{
    const QDate today = QDate::currentDate();
    // the kind first: its reactions fill what follows from it, the pack's values then take their places
    setText(h, "Druh", druh);
    setText(h, "ZpusobUctovani", QStringLiteral("N"));
    h.FieldByName(QStringLiteral("KdyVyhotUD"))->SetValue(today);
    const QDate issued = p.IssueDate.isValid() ? p.IssueDate.date() : today;
    setText(h, "Text", QStringLiteral("Došlá faktura č. %1 ze %2").arg(p.DocumentID, issued.toString(QStringLiteral("dd.MM.yyyy"))));
    setText(h, "FirmaNazev", p.Company);
    setText(h, "FirmaJmeno", QString(p.FirstName + u' ' + p.LastName).trimmed());
    setText(h, "FirmaOddeleni", p.Department);
    setText(h, "FirmaUlice", p.Street);
    setText(h, "FirmaMisto", p.City);
    setText(h, "FirmaPSC", p.PostalCode);
    setText(h, "FirmaStat", p.State);
    setText(h, "FirmaICO", p.RegistrationNo);
    setText(h, "FirmaDIC", p.TaxRegistrationNo);
    setText(h, "BaUcet", p.BankAccount);
    setText(h, "KodBanky", p.BankCode);
    setText(h, "VarSym", p.VariableSymbol);
    setText(h, "SpecSym", p.SpecSymbol);
    setText(h, "KonSym", p.ConstantSymbol);
    setText(h, "FirmaIBAN", p.Iban);
    setText(h, "FirmaSWIFT", p.Swift);
    setText(h, "FirmaMistoBanky", p.BankCity);
    if (TField *f = h.FindField(QStringLiteral("CenySDPH")))
        f->SetAsBoolean(!p.PricesWithoutVat);
    h.FieldByName(QStringLiteral("DatumSpl"))->SetValue(p.DueDate.isValid() ? p.DueDate : today);
    setText(h, "Mena", p.CurrencyCode);
    // the currency's reaction may have set a rate of its own: the pack's currency takes the list's
    setNumber(h, "Kurz", kurz);
    if (TField *f = h.FindField(QStringLiteral("KurzMn")))
        f->SetAsInteger(kurzMn);
    const bool payer = dm.Company().PlatDPH();
    for (const auto &[field, rate] : {std::pair{"SazbaDPHz", p.Standard.Rate}, std::pair{"SazbaDPHs", p.Reduced.Rate}})
        if (TField *f = h.FindField(QString::fromLatin1(field))) {
            if (payer)
                f->SetAsFloat(rate);
            else
                f->Clear();
        }
    h.FieldByName(QStringLiteral("DatumDPH"))->SetValue(issued);
    setNumber(h, "ZaklDPHz", p.Standard.Taxable);
    setNumber(h, "DPHz", p.Standard.Vat);
    setNumber(h, "ZaklDPHs", p.Reduced.Taxable);
    setNumber(h, "DPHs", p.Reduced.Vat);
    setNumber(h, "BezDane", p.Zero.Taxable);
    setNumber(h, "Zaokrouhleni", p.NetPaymentTotalRounding);
    setNumber(h, "CelkemVlastni", p.NetPaymentTotalRounded);
    for (const char *name : {"SouhrnyDoklad", "ZpracovatDPH", "DovozVyvoz", "Stornovano", "CenySDPH", "UhrazenoVse",
                             "Ukonceno", "ZaokrDPHUp"})
        if (TField *f = h.FindField(QString::fromLatin1(name)); f && f->IsNull())
            f->SetAsBoolean(false);
}

} // namespace

bool ImportInvoiceDocument(TdmS &dm, const TQXMLDocument &pack, const _xmlNode *document, const QString &druh,
                           const QString &sklad, QString *reason)
{
    TFTable &h = *dm.taPrijateFaktH;
    TFTable &p = *dm.taPrijateFaktP;
    TPackInvoiceHeader values;
    QList<TDocumentRow> rows;
    try {
        values = ReadInvoiceHeader(document, QDate::currentDate());
        rows = pack.ReadRows(document);
    } catch (const EXmlPackValue &e) {
        if (reason)
            *reason = e.Message();
        return false;
    }
    values.CurrencyCode = PackCurrency(values.CurrencyCode, GetFirmaMena(dm));
    QString refusal;
    double kurz = 1;
    int kurzMn = 1;
    if (!packRate(dm, values.CurrencyCode, kurz, kurzMn, refusal) ||
        !classifyVat(values, values.IssueDate.date(), refusal)) {
        if (reason)
            *reason = refusal;
        return false;
    }
    const auto cancel = [&] {
        if (IsEditing(p))
            p.Cancel();
        if (IsEditing(h))
            h.Cancel();
    };
    try {
        TUnitOfWork unit(*dm.dbS());
        h.Append();
        writeHeader(dm, h, values, druh, kurz, kurzMn);
        TCheckList errors;
        if (CheckInvoiceHeaderErrors(dm, TInvoiceSide::Received, errors, nullptr, true)) {
            cancel();
            return false;
        }
        // checked above; the saves ask nothing of the user
        InvoiceHeaderRulesOf(dm, TInvoiceSide::Received).Store(TRecordChecks::Skip);
        const QString rada = h.FieldByName(QStringLiteral("DoklSRada"))->AsString();
        const QString cislo = h.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
        for (const TDocumentRow &row : rows) {
            p.Append();
            p.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(rada);
            p.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(cislo);
            setText(p, "Sklad", sklad);
            setText(p, "Text", row.LineText);
            setText(p, "Jednotka", row.UnitOfMeasure);
            setNumber(p, "Mnozstvi", row.Quantity);
            setNumber(p, "JednCena", row.UnitPrice);
            setNumber(p, "SazbaDPH", row.LineVATRate);
            setNumber(p, "ZakladDPH", row.LineNet);
            InvoiceItemRulesOf(dm, TInvoiceSide::Received).Store(TRecordChecks::Skip);
        }
        unit.Commit();
        return true;
    } catch (const EAbort &) {
        cancel();
        return false;
    } catch (const Exception &e) {
        cancel();
        if (reason)
            *reason = e.Message();
        return false;
    }
}

QStringList ImportInvoicePack(TdmS &dm, const QString &file, const QString &druh, const QString &sklad)
{
    TQXMLDocument pack;
    pack.CreateFromFile(file);
    QStringList failed;
    for (const TPackDocument &document : pack.ListDocuments()) {
        QString reason;
        if (!ImportInvoiceDocument(dm, pack, document.Document, druh, sklad, &reason))
            failed << (reason.isEmpty() ? document.Text : document.Text + QStringLiteral(": ") + reason);
    }
    return failed;
}
