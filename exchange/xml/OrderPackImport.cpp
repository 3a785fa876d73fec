#include "exchange/xml/OrderPackImport.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TQXMLDocument.h"
#include "exchange/xml/XmlPackValues.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"

#include "data/CheckLists.h"
#include "data/DataModLsys.h"
#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>

QString OrderPaymentLetter(const QString &paymentType)
{
    static const std::pair<const char *, const char *> letters[] = {
        {"Cash", "H"},        {"CashOnDelivery", "D"}, {"BankTransfer", "B"}, {"DownPayment", "O"}, {"PostTransfer", "P"},
        {"NonSpecific", "N"}, {"CreditCard", "K"},     {"Other", "J"},        {"Inclusion", "Z"}};
    for (const auto &[type, letter] : letters)
        if (paymentType == QLatin1String(type))
            return QString::fromLatin1(letter);
    return QStringLiteral("N");
}

namespace {

void setOrderText(TFTable &table, const char *field, const QString &value)
{
    table.FieldByName(QString::fromLatin1(field))->SetAsString(value);
}

QString orderShortDate(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

void writeOrderHeader(TdmS &dm, TFTable &h, const TPackOrderHeader &p, const QString &rada)
{
    const QDate today = QDate::currentDate();
    h.FieldByName(QStringLiteral("Datum"))->SetValue(today);
    QString splitRada, splitCislo;
    SplitDoklad(dm.dmL(), GetNextDoklad(dm.dmL(), rada), splitRada, splitCislo);
    setOrderText(h, "DoklSRada", splitRada);
    setOrderText(h, "DoklSCislo", splitCislo);
    setOrderText(h, "DokladS", splitRada + splitCislo);
    const QDate issued = p.IssueDate.isValid() ? p.IssueDate.date() : today;
    setOrderText(h, "Text", QStringLiteral("Objednávka č. %1 / %2").arg(p.DocumentID, orderShortDate(issued)));
    setOrderText(h, "ZpusobUhrady", OrderPaymentLetter(p.PaymentType));
    setOrderText(h, "ZpusobDopravy", p.GoodsTraffic);
    h.FieldByName(QStringLiteral("DatumDodani"))->SetValue(p.DueDate.isValid() ? p.DueDate : today);
    setOrderText(h, "FirmaNazev", p.Company);
    setOrderText(h, "FirmaJmeno", QString(p.FirstName + u' ' + p.LastName).trimmed());
    setOrderText(h, "FirmaOddeleni", p.Department);
    setOrderText(h, "FirmaUlice", p.Street);
    setOrderText(h, "FirmaMisto", p.City);
    setOrderText(h, "FirmaPSC", p.PostalCode);
    setOrderText(h, "FirmaStat", p.State);
    setOrderText(h, "FirmaICO", p.RegistrationNo);
    setOrderText(h, "FirmaDIC", p.TaxRegistrationNo);
    setOrderText(h, "PrijemceNazev", p.DeliveryNameLine);
    setOrderText(h, "PrijemceJmeno", QString(p.DeliveryFirstName + u' ' + p.DeliveryLastName).trimmed());
    setOrderText(h, "PrijemceOddeleni", p.DeliveryDepartment);
    setOrderText(h, "PrijemceUlice", p.DeliveryStreet);
    setOrderText(h, "PrijemceMisto", p.DeliveryCity);
    setOrderText(h, "PrijemcePSC", p.DeliveryPostalCode);
    setOrderText(h, "PrijemceStat", p.DeliveryState);
    h.FieldByName(QStringLiteral("CenySDPH"))->SetAsBoolean(!p.PricesWithoutVat);
    setOrderText(h, "Zdroj", QStringLiteral("I"));
    for (const auto &[name, value] : {std::pair{"Stornovano", false}, {"Rezervovat", true}, {"ZaokrDPHUp", false},
                                      {"Rozpracovano", true}})
        if (h.FieldByName(QLatin1String(name))->IsNull())
            h.FieldByName(QLatin1String(name))->SetAsBoolean(value);
    setOrderText(h, "Mena", GetFirmaMena(dm));
    h.FieldByName(QStringLiteral("Kurz"))->SetAsFloat(1);
    double sazbaZ = 0, sazbaS = 0;
    if (dm.Company().PlatDPH() && GetSazbyDph(today, sazbaZ, sazbaS)) {
        h.FieldByName(QStringLiteral("SazbaDPHz"))->SetAsFloat(sazbaZ);
        h.FieldByName(QStringLiteral("SazbaDPHs"))->SetAsFloat(sazbaS);
    } else {
        h.FieldByName(QStringLiteral("SazbaDPHz"))->Clear();
        h.FieldByName(QStringLiteral("SazbaDPHs"))->Clear();
    }
}

// The texts above and below the items, under the order's text keys.
void writeOrderTexts(const TdmS &dm, TFTable &h, const TPackOrderHeader &p)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys)
        return;
    const QString above = QStringList{p.TextAbove,
                                      QStringLiteral("Banka : %1/%2").arg(p.BankAccount, p.BankCode),
                                      QStringLiteral("IBAN : %1").arg(p.Iban),
                                      QStringLiteral("SWIFT : %1").arg(p.Swift),
                                      QStringLiteral("Objednal : %1").arg(p.IssuePerson),
                                      QStringLiteral("Vytvořeno : %1").arg(orderShortDate(p.IssueDate.date()))}
                              .join(QStringLiteral("\r\n"));
    for (const auto &[key, text] : {std::pair{"TextNahoruKlic", above}, std::pair{"TextDoluKlic", p.TextBelow}})
        if (!lsys->WriteMemo(*h.FieldByName(QLatin1String(key)), text))
            h.FieldByName(QLatin1String(key))->Clear();
}

} // namespace

bool ImportOrderDocument(TdmS &dm, const TQXMLDocument &pack, const _xmlNode *document, const QString &rada,
                         const QString &sklad, QString *reason)
{
    TFTable &h = *dm.taObjH;
    TFTable &p = *dm.taObjP;
    TPackOrderHeader values;
    QList<TDocumentRow> rows;
    try {
        values = ReadOrderHeader(document, QDate::currentDate());
        rows = pack.ReadRows(document);
    } catch (const EXmlPackValue &e) {
        if (reason)
            *reason = e.Message();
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
        writeOrderHeader(dm, h, values, rada);
        TCheckList errors;
        if (CheckObjHErrors(dm, errors, nullptr)) {
            cancel();
            return false;
        }
        writeOrderTexts(dm, h, values);
        // checked above; the saves ask nothing of the user
        TOrderHeaderRules &headerRules = OrderHeaderRulesOf(dm);
        TOrderItemRules &itemRules = OrderItemRulesOf(dm);
        headerRules.Store(TRecordChecks::Skip);
        for (const TDocumentRow &row : rows) {
            p.Append();
            setOrderText(p, "DoklSRada", h.FieldByName(QStringLiteral("DoklSRada"))->AsString());
            setOrderText(p, "DoklSCislo", h.FieldByName(QStringLiteral("DoklSCislo"))->AsString());
            if (!sklad.isEmpty())
                setOrderText(p, "Sklad", sklad);
            setOrderText(p, "Text", row.LineText);
            setOrderText(p, "Jednotka", row.UnitOfMeasure);
            p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(row.Quantity);
            p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(row.UnitPrice);
            p.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(row.LineVATRate);
            p.FieldByName(QStringLiteral("ZakladDPH"))->SetAsFloat(row.LineNet);
            itemRules.Store(TRecordChecks::Skip);
        }
        headerRules.Recalc();
        headerRules.Store(TRecordChecks::Skip);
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

QStringList ImportOrderPack(TdmS &dm, const QString &file, const QList<int> &checked, const QString &rada,
                            const QString &sklad)
{
    TQXMLDocument pack;
    pack.CreateFromFile(file);
    const QList<TPackDocument> documents = pack.ListDocuments();
    QStringList failed;
    for (int i = 0; i < documents.size(); ++i) {
        QString reason;
        if (checked.contains(i) && !ImportOrderDocument(dm, pack, documents.at(i).Document, rada, sklad, &reason))
            failed << (reason.isEmpty() ? documents.at(i).Text : documents.at(i).Text + QStringLiteral(": ") + reason);
    }
    return failed;
}
