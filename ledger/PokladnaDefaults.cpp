/*
 * Works out the value to propose for a field of a cash voucher or of a summary voucher's item,
 * from the line's posting kind, its other fields, its voucher and the code lists. It only returns
 * the value; writing it is up to the caller. Where no rule applies the field's present value comes
 * back. Some proposals build on others: the issue date gives the posting date, that gives the VAT
 * date, and the VAT type needs the VAT date, so fields should be filled in that order.
 */
#include "ledger/PokladnaDefaults.h"

#include "ledger/DataModC.h"
#include "ledger/PaymentRules.h"

#include "data/LegalLookups.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

// One line of the cash agenda, the voucher or its item, and the voucher it belongs to.
class TDefaults
{
public:
    TDefaults(TdmC &dm, TDataSet &line)
        : m_dm(dm)
        , m_line(line)
        , m_item(&line == dm.taPokladnaSD)
    {}

    bool item() const { return m_item; }
    TField &f(const char *name) const { return *m_line.FieldByName(name); }
    // Reads the current voucher even when the line is an item, so the voucher table must stand on
    // the item's voucher; for a voucher it is the same record as f().
    TField &h(const char *name) const { return *m_dm.taPokladna->FieldByName(name); }
    QString s(const char *name) const { return f(name).AsString(); }
    QVariant select(const QString &sql, const QVariantList &params) const
    {
        return m_dm.dbS()->SelectValue(sql, params);
    }
    // A column of the line's posting kind; null for an unknown kind.
    QVariant kindValue(const char *column) const
    {
        return select(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)),
                      {s("Druh")});
    }
    QString kind(const char *column) const { return kindValue(column).toString(); }
    // The currency is that of the voucher's series, for an item too.
    QString mena() const
    {
        return select(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"),
                      {h("DoklRada").Value()})
            .toString();
    }
    TdmC &dm() const { return m_dm; }

private:
    TdmC &m_dm;
    TDataSet &m_line;
    bool m_item;
};

// The pairing mark follows the paid document, unless the line posts on an advance account.
QVariant parZnak(const TDefaults &d, const QVariant &current)
{
    TSqlStatement st(*d.dm().dbS(), QStringLiteral("SELECT UcetZalohyPrijate, UcetZalohyPoskytnute FROM LFIRMA"));
    QStringList advances;
    // Accounts are compared by their first three characters, and blank advance accounts are
    // skipped.
    if (st.step())
        for (int i = 0; i < 2; ++i)
            if (const QString ucet = st.column(i).toString().left(3); !ucet.isEmpty())
                advances << ucet;
    // One advance account on either side is enough to keep the present mark: with an advance
    // account 324100, a line posted on 324200 keeps it. Blank accounts match nothing.
    for (const char *name : {"UcetMD", "UcetD"}) {
        const QString ucet = d.s(name).left(3);
        if (!ucet.isEmpty() && advances.contains(ucet))
            return current;
    }
    return d.f("DokladS").Value();
}

// Null, not 0, when none of the five parts is filled.
QVariant celkemV(const TDefaults &d)
{
    double sum = 0;
    bool any = false;
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        if (!d.f(name).IsNull()) {
            any = true;
            sum += d.f(name).AsFloat();
        }
    return any ? QVariant(sum) : QVariant();
}

// A currency that is blank, unlisted or without a value in this column yields 1, so own-currency
// vouchers get rate 1 and quantity 1.
QVariant rate(const TDefaults &d, const char *column)
{
    const QVariant v = d.select(QStringLiteral("SELECT %1 FROM LMENY WHERE Mena = ?").arg(QString::fromLatin1(column)),
                                {d.mena()});
    return v.isNull() ? QVariant(1) : v;
}

} // namespace

QVariant GetPokladnaDefaultValue(TdmC &dm, TField &field)
{
    const QVariant current = field.Value();
    TDataSet *line = field.DataSet();
    if (!dm.Company().IsFirmaOpen() || !line || (line != dm.taPokladna && line != dm.taPokladnaSD))
        return current;
    const TDefaults d(dm, *line);
    const QString name = field.FieldName();
    if (name == u"ParZnak")
        return parZnak(d, current);
    if (name == u"Kurz") {
        if (!d.item())
            return rate(d, "Kurz");
        // An item follows its voucher's rate, but a zero rate there does not replace what the item
        // has.
        return d.h("Kurz").AsFloat() != 0 ? d.h("Kurz").Value() : current;
    }
    if (name == u"KurzMn" && !d.item())
        return rate(d, "Mnozstvi");
    if (name == u"Text")
        return d.kindValue("Nazev");
    if (name == u"FirmaMisto")
    {
        const QString obec = GetObecByPsc(d.s("FirmaPSC"));
        // An unknown postcode proposes null rather than an empty text.
        return obec.isEmpty() ? QVariant() : QVariant(obec);
    }
    if (name == u"DatumDPH") {
        // All three must hold: the company pays VAT, the kind has a VAT type and the line pays no
        // document. Otherwise the date stays as it is and is not cleared.
        const bool proposed = dm.Company().PlatDPH() && !d.kind("TypDPH").isEmpty() && d.s("DokladS").isEmpty();
        return proposed ? d.f("KdyUcPripad").Value() : current;
    }
    if (name == u"KdyUcPripad" && !d.item())
        return d.f("KdyVystaveno").Value();
    // No VAT date means no VAT type, whatever the kind says.
    if (name == u"TypDPH")
        return d.f("DatumDPH").IsNull() ? QVariant() : d.kindValue("TypDPH");
    if (name == u"DPHz" || name == u"DPHs") {
        const bool z = name == u"DPHz";
        const double zaklad = d.f(z ? "ZaklDPHz" : "ZaklDPHs").AsFloat();
        // With a zero base the VAT already entered is kept.
        if (zaklad == 0)
            return current;
        return PaymentDph(dm, zaklad, d.f(z ? "ESazbaDPHz" : "ESazbaDPHs").AsFloat());
    }
    if (name == u"CastkaVlastni")
        return celkemV(d);
    if (name == u"SmerPlatby" || name == u"Sloupec")
        return d.kindValue(name == u"SmerPlatby" ? "SmerPlatby" : "Sloupec");
    // An item inherits its accounts, company and cost assignments from the voucher; for the
    // voucher itself these names fall through to its present value.
    if (d.item() && QStringList{QStringLiteral("UcetMD"), QStringLiteral("UcetD"), QStringLiteral("Firma"),
                                QStringLiteral("Stredisko"), QStringLiteral("Vykon"), QStringLiteral("Zakazka")}
                        .contains(name))
        return d.h(name.toLatin1().constData()).Value();
    return current;
}
