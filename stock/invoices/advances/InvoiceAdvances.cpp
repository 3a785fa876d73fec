/*
 * Finds payments that can still be deducted as advances and turns a chosen one into items of the
 * current invoice. The query and the row reader share a fixed column order, and the resulting
 * payment is split by VAT rate into items without touching the database. The deduction itself then
 * claims the payment by writing the invoice's number as its pair sign and appends the items in one
 * unit of work. The empty pair sign ties it together: the query lists only payments that have
 * none, and the claim succeeds only while that still holds.
 */
#include "stock/invoices/advances/InvoiceAdvances.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DataSetStates.h"
#include "ledger/posting/AgendaServices.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

double advHundredths(double value)
{
    return static_cast<double>(RoundEx(-2, value));
}

// The firm, pair-sign and account (or VAT) conditions of one kind of payment.
QString advanceWhere(const QString &prefix, bool doubleEntry)
{
    // A payment with no firm is offered to every firm; an empty pair sign means it is not yet
    // matched to a document.
    const QString common =
        QStringLiteral("(COALESCE(%1Firma, '') = '' OR %1Firma = :firma) AND COALESCE(%1ParZnak, '') = ''").arg(prefix);
    // Accounts are compared by their first three characters, so an advance account 324100 also
    // finds a payment booked on 324200, on either side of the entry.
    if (doubleEntry)
        return common + QStringLiteral(" AND (substr(%1UcetMD, 1, 3) = substr(:ucet, 1, 3) OR "
                                       "substr(%1UcetD, 1, 3) = substr(:ucet, 1, 3))")
                            .arg(prefix);
    return common + QStringLiteral(" AND %1ZpracovatDPH = 1").arg(prefix);
}

// PaidAdvanceOfRow reads these columns by position. The two account columns of double entry stand
// right after the text and shift all that follows by two.
QString advanceColumns(const QString &prefix, const QString &doklad, bool doubleEntry)
{
    QString columns = doklad + QStringLiteral(", %1KdyUcPripad, %1Text, ").arg(prefix);
    if (doubleEntry)
        columns += QStringLiteral("%1UcetMD, %1UcetD, ").arg(prefix);
    return columns + QStringLiteral("%1CastkaVlastni, %1Firma, %1DPHz, %1DPHs, %1ZaklDPHz, %1ZaklDPHs, %1BezDane, "
                                    "%1Kurz, %1KurzMn, %1Castka")
                         .arg(prefix);
}

// A part of the payment present in it: its base (or tax-free amount) and its VAT.
struct TAdvancePart
{
    double Zaklad = 0, Dph = 0, Sazba = 0;
};

// A rate counts only when both its base and its VAT are non-zero. The rates come from the invoice,
// not from the payment. A payment with none of the three parts gives an empty list.
std::vector<TAdvancePart> presentParts(const TPaidAdvance &a, const TAdvanceTarget &invoice)
{
    std::vector<TAdvancePart> parts;
    if (a.DPHz != 0 && a.ZaklDPHz != 0)
        parts.push_back({advHundredths(a.ZaklDPHz), advHundredths(a.DPHz), invoice.SazbaDPHz});
    if (a.DPHs != 0 && a.ZaklDPHs != 0)
        parts.push_back({advHundredths(a.ZaklDPHs), advHundredths(a.DPHs), invoice.SazbaDPHs});
    if (a.BezDane != 0)
        parts.push_back({advHundredths(a.BezDane), 0, 0});
    return parts;
}

// An empty currency stands for the company's own.
bool foreignCurrency(const QString &mena, const QString &firmaMena)
{
    return !mena.isEmpty() && mena != firmaMena;
}

// Claims the payment for the invoice: its pair sign is set only while it is still empty, so that two
// deductions of one payment, also from two stations, cannot both succeed.
bool claimPayment(TDatabase &db, const TPaidAdvance &a, const QString &dokladS)
{
    // The count of changed rows tells the outcome: a second claim finds the pair sign filled,
    // changes no row and returns false.
    if (a.Agenda == u"P")
        return db.ExecSQL(QStringLiteral("UPDATE CPOKL SET ParZnak = ? WHERE Doklad = ? AND COALESCE(ParZnak, '') = ''"),
                          {dokladS, a.Doklad}) > 0;
    if (a.Agenda == u"ID")
        return db.ExecSQL(
                   QStringLiteral("UPDATE CINTDOKL SET ParZnak = ? WHERE Doklad = ? AND COALESCE(ParZnak, '') = ''"),
                   {dokladS, a.Doklad}) > 0;
    // A bank statement has many lines, so the line is claimed by its key, and the document number,
    // kept in the statement's header, must match too.
    if (a.Agenda == u"B")
        return db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET ParZnak = ? WHERE Klic = ? AND COALESCE(ParZnak, '') = '' "
                                         "AND EXISTS (SELECT 1 FROM CBANKA h WHERE h.DoklRada = CBANKAP.DoklRada AND "
                                         "h.DoklCislo = CBANKAP.DoklCislo AND h.Doklad = ?)"),
                          {dokladS, a.Klic, a.Doklad}) > 0;
    return false;
}

TAdvanceTarget targetOf(TdmS &dm, TFTable &h)
{
    const auto text = [&h](const char *name) { return h.FieldByName(QString::fromLatin1(name))->AsString(); };
    const auto number = [&h](const char *name) { return h.FieldByName(QString::fromLatin1(name))->AsFloat(); };
    TAdvanceTarget t;
    t.Mena = text("Mena");
    t.FirmaMena = GetFirmaMena(dm);
    t.Druh = text("Druh");
    t.TypDPH = text("TypDPH");
    // The type is looked up only when one is filled in; either mark leads to a single item on an
    // issued invoice.
    t.EuOrForeign = !t.TypDPH.isEmpty() && (IsTypDPHEU(dm, t.TypDPH) || IsTypDPHZahranicni(dm, t.TypDPH));
    t.SazbaDPHz = number("SazbaDPHz");
    t.SazbaDPHs = number("SazbaDPHs");
    t.Kurz = number("Kurz");
    t.KurzMn = h.FieldByName(QStringLiteral("KurzMn"))->AsInteger();
    return t;
}

} // namespace

QString PaidAdvancesSql(bool doubleEntry)
{
    // The three selects must keep the same columns in the same order. The sort goes by the second
    // one, KdyUcPripad. Cash and internal documents have no line key and give 0. The currency
    // comes from the document series for cash and bank, and from the document itself for internal
    // ones.
    return QStringLiteral("SELECT %1, r.Mena, 'P' AS Agenda, CAST(0 AS INTEGER) AS Klic FROM CPOKL p "
                          "LEFT OUTER JOIN LDOKLADY r ON p.DoklRada = r.Rada WHERE %2 UNION ALL\r\n"
                          "SELECT %3, r.Mena, 'B', b.Klic FROM CBANKAP b LEFT OUTER JOIN CBANKA h ON "
                          "b.DoklRada = h.DoklRada AND b.DoklCislo = h.DoklCislo LEFT OUTER JOIN LDOKLADY r ON "
                          "b.DoklRada = r.Rada WHERE %4 UNION ALL\r\n"
                          "SELECT %5, i.Mena, 'ID', CAST(0 AS INTEGER) FROM CINTDOKL i WHERE %6 ORDER BY 2")
        .arg(advanceColumns(QStringLiteral("p."), QStringLiteral("p.Doklad"), doubleEntry),
             advanceWhere(QStringLiteral("p."), doubleEntry),
             advanceColumns(QStringLiteral("b."), QStringLiteral("h.Doklad"), doubleEntry),
             advanceWhere(QStringLiteral("b."), doubleEntry),
             advanceColumns(QStringLiteral("i."), QStringLiteral("i.Doklad"), doubleEntry),
             advanceWhere(QStringLiteral("i."), doubleEntry));
}

QVariantMap PaidAdvancesParams(const QString &firma, const QString &ucetZaloh)
{
    return {{QStringLiteral("firma"), firma}, {QStringLiteral("ucet"), ucetZaloh}};
}

TPaidAdvance PaidAdvanceOfRow(const QVariantList &row, bool doubleEntry)
{
    // Column 3 of a single-entry row, the amount in the company's currency, is column 5 in a
    // double-entry row.
    const int o = doubleEntry ? 2 : 0;
    // A row shorter than expected reads as null values instead of going out of range.
    const auto at = [&row](int i) { return i < row.size() ? row.at(i) : QVariant(); };
    TPaidAdvance a;
    a.Doklad = at(0).toString();
    a.Text = at(2).toString();
    a.CastkaVlastni = at(3 + o).toDouble();
    a.DPHz = at(5 + o).toDouble();
    a.DPHs = at(6 + o).toDouble();
    a.ZaklDPHz = at(7 + o).toDouble();
    a.ZaklDPHs = at(8 + o).toDouble();
    a.BezDane = at(9 + o).toDouble();
    a.Kurz = at(10 + o).isNull() ? 1 : at(10 + o).toDouble();
    // A missing, zero or negative unit count becomes 1, so the rate can be divided by it.
    a.KurzMn = at(11 + o).isNull() || at(11 + o).toInt() <= 0 ? 1 : at(11 + o).toInt();
    a.Castka = at(12 + o).toDouble();
    a.Mena = at(13 + o).toString().trimmed();
    a.Agenda = at(14 + o).toString();
    a.Klic = at(15 + o).toInt();
    return a;
}

std::vector<TAdvanceItem> AdvanceDeductionItems(TInvoiceSide side, const TAdvanceTarget &invoice,
                                                const TPaidAdvance &payment)
{
    std::vector<TAdvanceItem> items;
    const QString paymentMena = payment.Mena.isEmpty() ? invoice.FirmaMena : payment.Mena;
    if (side == TInvoiceSide::Issued) {
        // The payment goes in whole as one item, not split by rate. Its foreign price is filled
        // only when payment and invoice share the same foreign currency; otherwise it is 0.
        if (invoice.EuOrForeign) {
            TAdvanceItem item;
            item.Foreign = true;
            item.JednCena = payment.CastkaVlastni;
            item.JednCenaC =
                paymentMena == invoice.Mena && foreignCurrency(paymentMena, invoice.FirmaMena) ? payment.Castka : 0;
            items.push_back(item);
            return items;
        }
        // The parts are negated so that they lower the invoice. A base of 1000 with VAT 210
        // becomes an item of -1000 with VAT -210.
        for (const TAdvancePart &part : presentParts(payment, invoice))
            items.push_back({-part.Zaklad, 0, -part.Dph, part.Sazba, false});
        return items;
    }
    const std::vector<TAdvancePart> parts = presentParts(payment, invoice);
    const bool paymentForeign = foreignCurrency(paymentMena, invoice.FirmaMena);
    const bool invoiceForeign = foreignCurrency(invoice.Mena, invoice.FirmaMena);
    std::vector<double> foreign(parts.size(), 0);
    const bool withForeign = paymentForeign || invoiceForeign;
    if (withForeign && !parts.empty()) {
        double total = payment.Castka;
        // The rate for one unit of the currency: 25 for 100 units gives 0.25.
        double rate = payment.KurzMn > 0 ? payment.Kurz / payment.KurzMn : payment.Kurz;
        if (!paymentForeign) {
            // a payment in the company's currency on a foreign invoice goes over at the invoice's rate
            rate = invoice.KurzMn > 0 ? invoice.Kurz / invoice.KurzMn : invoice.Kurz;
            // A payment of 2500 on an invoice with a rate of 25 becomes 100; a zero rate gives 0
            // instead of a division by zero.
            total = rate != 0 ? advHundredths(total / rate) : 0;
        }
        double given = 0;
        // Stops before the last part. For a payment of 100 at rate 25, with base 1000, VAT 210 and
        // a tax-free 1290, the first part gets 1000 / 25 = 40 and the last 100 - 40 = 60, so the
        // foreign prices add up to the payment despite rounding.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            foreign[i] = rate != 0 ? advHundredths(parts[i].Zaklad / rate) : 0;
            given += foreign[i];
        }
        // the last part takes the rest, and with it the payment's VAT
        foreign.back() = total - given;
    }
    for (size_t i = 0; i < parts.size(); ++i)
        items.push_back({-parts[i].Zaklad, withForeign ? -foreign[i] : 0, -parts[i].Dph, parts[i].Sazba, withForeign});
    return items;
}

int DeductAdvance(TdmS &dm, TInvoiceSide side, const TPaidAdvance &payment)
{
    const bool received = side == TInvoiceSide::Received;
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    TFTable &p = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // Pending changes of the header are saved before the unit opens, so cancelling the header
    // after a failure below does not throw away what the user typed.
    if (IsEditing(h))
        PostWithoutConfirm(h);
    const QString dokladS = h.FieldByName(QStringLiteral("DokladS"))->AsString();
    const TAdvanceTarget target = targetOf(dm, h);
    const std::vector<TAdvanceItem> items = AdvanceDeductionItems(side, target, payment);
    // nothing deducted: the payment stays free for the invoice it belongs to
    if (items.empty())
        return 0;
    TDatabase &db = *dm.dbS();
    try {
        // Declared inside the try block, so on an exception the unit has already ended when the
        // handler cancels and refreshes the tables.
        TUnitOfWork unit(db);
        // The claim comes first: a payment taken meanwhile stops the deduction before any item is
        // appended.
        if (!claimPayment(db, payment, dokladS))
            throw Exception(QStringLiteral("Úhrada %1 už byla odečtena nebo spárována s jiným dokladem. Znovu ji "
                                           "odečíst nelze.")
                                .arg(payment.Doklad));
        // the journal lines of the payment carry the pair sign too
        SetParZnakDokladu(db, payment.Agenda, payment.Doklad, payment.Klic, dokladS);
        const QString text = payment.Doklad + u',' + payment.Text;
        for (const TAdvanceItem &item : items) {
            p.Append();
            p.FieldByName(QStringLiteral("Sklad"))->Clear();
            p.FieldByName(QStringLiteral("Text"))->SetAsString(text);
            if (!received)
                p.FieldByName(QStringLiteral("ProcSlevy"))->Clear();
            // With a quantity of 1 the unit price is the whole amount of the part.
            p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
            p.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(1);
            // The foreign price goes in before the own one, so the own price written next is the
            // value that stands.
            if (item.Foreign)
                p.FieldByName(QStringLiteral("JednCenaC"))->SetAsFloat(item.JednCenaC);
            p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(item.JednCena);
            // Null and 0 differ for the totals: an advance without a rate counts among the
            // deducted advances, one with rate 0 goes to the tax-free part.
            if (item.SazbaDPH.isNull())
                p.FieldByName(QStringLiteral("SazbaDPH"))->Clear();
            else
                p.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(item.SazbaDPH.toDouble());
            // the VAT after the rate, so that the rate's reaction cannot change it
            p.FieldByName(QStringLiteral("CelkemDPH"))->SetAsFloat(item.CelkemDPH);
            p.FieldByName(QStringLiteral("Zaloha"))->SetAsBoolean(true);
            // Received items carry their own kind and VAT type, taken over from the header.
            if (received) {
                p.FieldByName(QStringLiteral("TypPolozky"))->SetAsString(QStringLiteral("L"));
                p.FieldByName(QStringLiteral("Druh"))->SetAsString(target.Druh);
                p.FieldByName(QStringLiteral("TypDPH"))->SetAsString(target.TypDPH);
            }
            // the deduction is the program's own: its checks stay quiet
            InvoiceItemRulesOf(dm, side).Store(TRecordChecks::Skip);
        }
        // Storing the items can leave the header in edit; it is then saved within the same unit,
        // so items and header are committed together.
        if (IsEditing(h))
            InvoiceHeaderRulesOf(dm, side).Store(TRecordChecks::Skip);
        unit.Commit();
    } catch (...) {
        // An item still open is dropped before its header, then both tables are read again to show
        // the stored state. The exception goes on to the caller.
        if (IsEditing(p))
            p.Cancel();
        if (IsEditing(h))
            h.Cancel();
        h.Refresh();
        p.Refresh();
        throw;
    }
    p.Refresh();
    return static_cast<int>(items.size());
}

// Lists documents of type Z with a non-zero payment and no document of type F linked to them. The
// link is read from one side only: if the Z document names a related document, that one must be
// the F; if it names none, an F naming the Z document is looked for.
QStringList PaidAdvanceInvoicesWithoutFinal(TdmS &dm)
{
    TSqlStatement st(*dm.dbS(),
                     QStringLiteral(
                         "SELECT z.DokladS FROM SVFH z WHERE z.TypDokladu = 'Z' AND EXISTS (SELECT 1 FROM CPZ pz "
                         "WHERE pz.DoklSRada = z.DoklSRada AND pz.DoklSCislo = z.DoklSCislo AND "
                         "COALESCE(pz.Uhrazeno, 0) <> 0) AND NOT EXISTS (SELECT 1 FROM SVFH f WHERE f.TypDokladu = 'F' "
                         "AND ((COALESCE(z.SouvisejiciDoklad, '') <> '' AND f.DokladS = z.SouvisejiciDoklad) OR "
                         "(COALESCE(z.SouvisejiciDoklad, '') = '' AND f.SouvisejiciDoklad = z.DokladS))) "
                         "ORDER BY z.DoklSRada, z.DoklSCislo"));
    QStringList doklady;
    while (st.step())
        doklady << st.column(0).toString();
    return doklady;
}
