/*
 * Fills the VAT fields of a payment from the receivable or payable it settles. TakeOverPZVat reads
 * that record by series and number; a first payment that covers the total can take its amounts
 * over whole. For a later or partial payment it subtracts what cash, bank and internal documents
 * already carried and assigns from the rest. The result depends on the document type and on
 * single-entry books. Only fields of the payment's dataset are set; posting the row is left to the
 * caller.
 */
#include "ledger/PZVatTakeOver.h"

#include "ledger/DataModC.h"

#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <array>

namespace {

// The enum below and the column lists of both SELECT statements follow this order, since the
// amounts are matched by position alone. A change to one needs the same change in the others.
const char *const kAmounts[] = {"ZaklDPHz", "ZaklDPHs", "BezDane", "DPHz", "DPHs"};
enum
{
    ZaklZ,
    ZaklS,
    Bez,
    DphZ,
    DphS
};
using TAmounts = std::array<double, 5>;

// The paid record as the take-over reads it.
struct TPaid
{
    QString TypDokladu, TypDPH, SmerPlatby;
    QVariant DatumDPH;
    double Uhrazeno = 0, UhrazVlastni = 0;
    TAmounts Amounts{};
};

// Null counts as zero, which also covers a SUM over a table that has no payment of the document.
double number(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

bool readPaid(TdmC &dm, const QString &rada, const QString &cislo, TPaid &paid)
{
    TSqlStatement select(*dm.dbS(), QStringLiteral("SELECT TypDokladu, TypDPH, SmerPlatby, DatumDPH, Uhrazeno, "
                                                   "UhrazVlastni, ZaklDPHz, ZaklDPHs, BezDane, DPHz, DPHs FROM %1 "
                                                   "WHERE DoklSRada = ? AND DoklSCislo = ?")
                                        .arg(GetSqlTableName(*dm.taPZ)));
    select.bindAll({rada, cislo});
    if (!select.step())
        return false;
    paid.TypDokladu = select.column(0).toString().trimmed();
    paid.TypDPH = select.column(1).toString();
    paid.SmerPlatby = select.column(2).toString();
    paid.DatumDPH = select.column(3);
    paid.Uhrazeno = number(select.column(4));
    paid.UhrazVlastni = number(select.column(5));
    for (int i = 0; i < 5; ++i)
        paid.Amounts[i] = number(select.column(6 + i));
    return true;
}

// What the earlier payments of the document already carried; nothing when a sum cannot be read.
TAmounts earlierPayments(TdmC &dm, const QString &dokladS)
{
    TAmounts sums{};
    try {
        for (TTable *table : std::initializer_list<TTable *>{dm.taPokladna, dm.taBankaP, dm.taIntDokl}) {
            TSqlStatement select(*dm.dbS(),
                                 QStringLiteral("SELECT SUM(ZaklDPHz), SUM(ZaklDPHs), SUM(BezDane), SUM(DPHz), "
                                                "SUM(DPHs) FROM %1 WHERE DokladS = ?")
                                     .arg(GetSqlTableName(*table)));
            select.bindAll({dokladS});
            if (select.step())
                for (int i = 0; i < 5; ++i)
                    sums[i] += number(select.column(i));
        }
    } catch (const Exception &) {
        // Sums already gathered from the other tables are dropped too, so the rest is then
        // computed from the full amounts.
        return {};
    }
    return sums;
}

class TPayment
{
public:
    explicit TPayment(TDataSet &dataSet)
        : m_d(dataSet)
    {}
    TField *f(const char *name) const { return m_d.FieldByName(name); }
    void setAmounts(const TAmounts &amounts) const
    {
        for (int i = 0; i < 5; ++i)
            f(kAmounts[i])->SetAsFloat(amounts[i]);
    }
    void set(const char *name, double value) const { f(name)->SetAsFloat(value); }
    double castkaVlastni() const { return number(f("CastkaVlastni")->Value()); }

private:
    TDataSet &m_d;
};

} // namespace

void TakeOverPZVat(TdmC &dm, const QString &doklSRada, const QString &doklSCislo, TDataSet &payment)
{
    // Lives until the function ends, so the flag is off for every write to TypDPH below, whichever
    // return is taken.
    const TTypDphQuestionOff questionOff(dm);
    TPaid paid;
    if (!readPaid(dm, doklSRada, doklSCislo, paid) || paid.DatumDPH.isNull() || paid.DatumDPH.toString().isEmpty())
        return;
    const TPayment p(payment);
    // Type D amounts are turned positive for comparison with the payment, and the sign is applied
    // again when a part of the payment is stored.
    const double sign = paid.TypDokladu == u"D" ? -1 : 1;
    double total = 0;
    for (double amount : paid.Amounts)
        total += amount;
    total *= sign;
    const double alreadyPaid = sign * paid.UhrazVlastni;
    const bool singleEntry = dm.Company().IsJU();
    // In single-entry books a payment of 121 settles a total of 121.40 in full, because 121 + 1
    // reaches it; otherwise it is a partial payment.
    const double tolerance = singleEntry ? 1 : 0;
    const bool advance = paid.TypDokladu == u"P" || paid.TypDokladu == u"Z";
    const double castka = p.castkaVlastni();

    if (paid.Uhrazeno == 0 && castka + tolerance >= total) {
        if (advance) {
            p.f("TypDPH")->SetAsString(paid.TypDPH);
            p.setAmounts(paid.Amounts);
            p.f("ZpracovatDPH")->SetAsBoolean(true);
            // An advance takes its VAT date from the payment's own KdyUcPripad, while the invoice
            // branch below keeps the date of the paid record and leaves ZpracovatDPH off. An
            // invoice outside single-entry books gets nothing.
            p.f("DatumDPH")->SetValue(p.f("KdyUcPripad")->Value());
        } else if (singleEntry) {
            p.f("TypDPH")->SetAsString(paid.TypDPH);
            p.setAmounts(paid.Amounts);
            p.f("DatumDPH")->SetValue(paid.DatumDPH);
            p.f("ZpracovatDPH")->SetAsBoolean(false);
        }
        return;
    }
    // Only a new payment goes on, since a stored one could already be among the sums read below,
    // and only while the own-currency total exceeds what was paid.
    if (payment.State() != dsInsert || total - alreadyPaid <= 0)
        return;
    // DokladS holds series and number joined without a separator, so the key is built the same
    // way.
    const TAmounts earlier = earlierPayments(dm, doklSRada + doklSCislo);
    TAmounts rest{};
    for (int i = 0; i < 5; ++i)
        rest[i] = paid.Amounts[i] - earlier[i];
    if (advance) {
        p.f("DatumDPH")->SetValue(p.f("KdyUcPripad")->Value());
        p.f("TypDPH")->SetAsString(paid.TypDPH);
        p.f("ZpracovatDPH")->SetAsBoolean(paid.SmerPlatby == u"P");
        double restSum = 0;
        for (double amount : rest)
            restSum += amount;
        restSum *= sign;
        if (castka < restSum) {
            // With a base of 100 and VAT of 21 left, a payment of 60.50 gives q = 0.5 and takes 50
            // and 10.50. Each share is rounded separately.
            const double q = castka / restSum;
            TAmounts share{};
            for (int i = 0; i < 5; ++i)
                share[i] = double(RoundEx(-2, rest[i] * q));
            p.setAmounts(share);
        } else {
            p.setAmounts(rest);
        }
        return;
    }
    if (!singleEntry || (rest[DphZ] == 0 && rest[DphS] == 0))
        return;
    p.f("DatumDPH")->SetValue(paid.DatumDPH);
    p.f("TypDPH")->SetAsString(paid.TypDPH);
    p.f("ZpracovatDPH")->SetAsBoolean(false);
    // The bases stay zero because this payment is recorded as VAT alone.
    for (const char *name : {"ZaklDPHz", "ZaklDPHs", "BezDane"})
        p.set(name, 0);
    // The payment counts as VAT first, the standard rate before the reduced one.
    if (castka < sign * (rest[DphZ] + rest[DphS])) {
        // With 21 and 12 of VAT left, a payment of 15 puts 15 into DPHz and 0 into DPHs, and one
        // of 30 puts 21 and 9. For type D the rests are -21 and -12, and 30 gives -21 and -9.
        if (castka < sign * rest[DphZ]) {
            p.set("DPHz", sign * castka);
            p.set("DPHs", 0);
        } else {
            p.set("DPHz", rest[DphZ]);
            p.set("DPHs", sign * castka - rest[DphZ]);
        }
    } else {
        // The payment covers all the VAT left; whatever it has beyond that is not written to any
        // base.
        p.set("DPHz", rest[DphZ]);
        p.set("DPHs", rest[DphS]);
    }
}

TTypDphQuestionOff::TTypDphQuestionOff(TdmC &dm)
    : m_dm(dm)
{
    m_dm.AskTypDPH = false;
}

TTypDphQuestionOff::~TTypDphQuestionOff()
{
    // Runs on every way out of the scope, an exception included, so the flag cannot stay off.
    m_dm.AskTypDPH = true;
}
