/*
 * Fills the display-only "Ca" fields of cash vouchers, summary-voucher items, bank statements and
 * statement lines, so that grids and forms can show names, signed amounts and turnovers that are
 * not stored. The two hook functions at the end give each table a handler that declares its
 * calculated fields before it opens and one that computes them for the record at hand. The
 * computing handler wraps the module and the record in a short-lived helper, and the vouchers,
 * items and statement lines then pass through one shared routine before adding their own fields.
 * Hooking has to come before the tables open, and a field must be declared for each table whose
 * computation writes it. The handlers keep a reference to the data module, which must outlive
 * their use.
 */
#include "ledger/PokladnaCalc.h"

#include "ledger/BankaP.h"
#include "ledger/DataModC.h"
#include "ledger/FieldRoutines.h"
#include "ledger/Pokladna.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/posting/JournalAmounts.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CodeNames.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <optional>

namespace {

// Short-lived access to one record and to the database, built anew for each calculation. It holds
// only references, so it must not be kept after the handler returns.
class TCalc
{
public:
    TCalc(TdmC &dm, TDataSet &t)
        : m_dm(dm)
        , m_t(t)
    {}

    // The result of FieldByName is dereferenced without a test, so the name must exist in the
    // table being calculated, either as a column or among the fields added in its BeforeOpen.
    TField &f(const char *name) const { return *m_t.FieldByName(name); }
    QString s(const char *name) const { return f(name).AsString(); }
    QVariant select(const QString &sql, const QVariantList &params) const
    {
        return m_dm.dbS()->SelectValue(sql, params);
    }
    // Table, column and key names are pasted into the SQL text and so must be literals from this
    // code; only the value is bound as a parameter. An unknown key ends as an empty string, since
    // a null QVariant converts to one. Each call is a query repeated for each record calculated.
    QString lookup(const char *table, const char *column, const char *key, const QString &value) const
    {
        return select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QString::fromLatin1(column), QString::fromLatin1(table), QString::fromLatin1(key)),
                      {value})
            .toString();
    }
    // Currency of a document series; an empty result stands for the own currency.
    QString mena(const QString &rada) const { return lookup("LDOKLADY", "Mena", "Rada", rada); }
    TdmC &dm() const { return m_dm; }

private:
    TdmC &m_dm;
    TDataSet &m_t;
};

// The fields both tables compute alike.
void calcCommon(const TCalc &c, const QString &mena, const QString &smer, bool item)
{
    // From here on each name written must be declared for all three callers: vouchers, their items
    // and bank statement lines.
    c.f("CaNazevDruhu").SetAsString(c.lookup("LDRUHY", "Nazev", "Druh", c.s("Druh")));
    c.f("CaMena").SetAsString(mena);
    c.f("CaOznDPHz").SetAsString(FormatPercent(c.f("ESazbaDPHz").AsFloat()));
    c.f("CaOznDPHs").SetAsString(FormatPercent(c.f("ESazbaDPHs").AsFloat()));
    c.f("CaOznDPH0").SetAsString(QStringLiteral("--"));
    // Adds up the two bases, the two VAT amounts and the untaxed part. The flag tells "nothing
    // entered" from a real zero: with a base of 1000, VAT of 210 and the rest null the total is
    // 1210, with a stored 0 alone it is 0, and with all five null the field is not written.
    double sum = 0;
    bool any = false;
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        if (!c.f(name).IsNull()) {
            any = true;
            sum += c.f(name).AsFloat();
        }
    if (any)
        c.f("CaCelkemV").SetAsFloat(sum);
    // Two steps: the VAT type gives its Plneni code from LSDPH, and that code gives the text
    // shown, set between spaces.
    c.f("CaNazevTypuDPH")
        .SetAsString(QStringLiteral(" ") + GetTypPlneniText(c.lookup("LSDPH", "Plneni", "TypDPH", c.s("TypDPH"))) +
                     QStringLiteral(" "));
    c.f("CaZpusUctNazev").SetAsString(GetZpusobUctovaniNazev(c.s("ZpusobUctovani")));
    // The item flag is true just for the items of a summary voucher; vouchers and statement lines
    // pass false.
    c.f("CaUctovanoNazev").SetAsString(GetUctovanoNazev(c.s("Uctovano"), c.s("ZpusobUctovani"), item));
    c.f("CaKurzTxt").SetAsString(GetKurzText());
    // The date of DatumUskutDPH wins when filled; otherwise the VAT date is shown in its place.
    const TField &uskut = c.f("DatumUskutDPH");
    c.f("CaDatumUskutDPH").SetValue(uskut.IsNull() ? c.f("DatumDPH").Value() : uskut.Value());

    // The signs the paid record's direction gives: in its direction or against it, in its currency or not.
    TSqlStatement st(*c.dm().dbS(), PZDirectionSql());
    // The paid record is found by the series and number in DoklSRada and DoklSCislo; its direction
    // comes back in the first column and its currency in the second.
    st.bindAll(PZDirectionParams(c.s("DoklSRada"), c.s("DoklSCislo")));
    // Both signs stay 0 when no paid record is found, so the signed amounts come out as 0 rather
    // than unset.
    double b = 0, m = 0;
    if (st.step()) {
        // A payment in the record's direction counts +1, otherwise −1; the sign for Castka also
        // needs equal currencies. Paying 500 with direction V on a record with direction P gives
        // −500 in CaCastkaZn if the currencies match and 0 if they differ, while the own-currency
        // amount is signed −1 either way.
        b = st.column(0).toString() == smer ? 1 : -1;
        m = st.column(1).toString() == mena ? b : 0;
    }
    c.f("CaCastkaVlastniZn").SetAsFloat(c.f("CastkaVlastni").AsFloat() * b);
    c.f("CaCastkaZn").SetAsFloat(c.f("Castka").AsFloat() * m);
}

// Computes a cash voucher: the shared fields first, then its company, column, direction text, the
// turnovers it moves and its rate quantity.
void calcVoucher(TdmC &dm, TDataSet &t)
{
    const TCalc c(dm, t);
    const QString mena = c.mena(c.s("DoklRada"));
    calcCommon(c, mena, c.s("SmerPlatby"), false);
    c.f("CaFirmaNazev").SetAsString(FormatNazevInformativni(c.s("FirmaNazev"), c.s("FirmaJmeno"), c.s("FirmaMisto")));
    c.f("CaNazevSloupce").SetAsString(c.lookup("LSLOUPCE", "Nazev", "Sloupec", c.s("Sloupec")));
    // Stays empty for an ordinary voucher, so the direction text then starts with two spaces and
    // the dash. The longest result, " souhrnný - příjem ", has 19 characters and fits the 22
    // declared for the field.
    const QString souhrnny = c.f("SlozenyDokl").AsBoolean() ? QStringLiteral("souhrnný") : QString();
    const QString smer = c.s("SmerPlatby");
    // A direction other than P or V leaves the text unwritten.
    if (smer == u"P")
        c.f("CaSmerPlatbyNazev").SetAsString(QStringLiteral(" %1 - příjem ").arg(souhrnny));
    else if (smer == u"V")
        c.f("CaSmerPlatbyNazev").SetAsString(QStringLiteral(" %1 - výdej ").arg(souhrnny));
    // The opening-balance kind is set per company, and the split comes from the same rule that
    // describes a voucher's share of its series' turnovers, so the columns shown cannot drift from
    // that rule.
    const QString druhPS = c.select(QStringLiteral("SELECT DruhPS FROM LFIRMA"), {}).toString();
    const TPokladnaObraty o = PokladnaObraty(c.s("Druh"), druhPS, smer, c.f("Castka").AsFloat());
    // Only the turnovers the voucher moves are written. A receipt of 800 of an ordinary kind fills
    // CaCastkaPrijem alone; the other two columns are left unwritten instead of showing 0.
    if (o.Prijem)
        c.f("CaCastkaPrijem").SetAsFloat(*o.Prijem);
    if (o.Vydej)
        c.f("CaCastkaVydej").SetAsFloat(*o.Vydej);
    if (o.PS)
        c.f("CaCastkaPS").SetAsFloat(*o.PS);
    // A rate quantity of 0 is shown as 1, in both the number and its text; the stored field is not
    // touched.
    const int kurzMn = c.f("KurzMn").AsInteger();
    c.f("CaKurzMn").SetAsInteger(kurzMn == 0 ? 1 : kurzMn);
    c.f("CaKurzMnTxt").SetAsString(GetKurzMnText(kurzMn == 0 ? 1 : kurzMn));
}

// Computes an item of a summary voucher. It reads the current record of the voucher table as its
// header, so that table must stand on the voucher the item belongs to.
void calcItem(TdmC &dm, TDataSet &t)
{
    const TCalc c(dm, t);
    TDataSet &h = *dm.taPokladna;
    calcCommon(c, c.mena(c.s("DoklRada")), c.s("SmerPlatby"), true);
    c.f("CaKurzMnTxt").SetAsString(GetKurzMnText(c.f("KurzMn").AsInteger()));
    // An item without its own posting date shows the posting date of its voucher.
    const TField &kdy = c.f("KdyUcPripad");
    c.f("CaKdyVystaveno").SetValue(kdy.IsNull() ? h.FieldByName(QStringLiteral("KdyUcPripad"))->Value() : kdy.Value());
}

// A statement: its series' currency, what its totals move and the mark of an opening balance.
void calcStatement(TdmC &dm, TDataSet &t)
{
    const TCalc c(dm, t);
    c.f("CaMena").SetAsString(c.mena(c.s("DoklRada")));
    const double kredit = c.f("CelkemKredit").AsFloat(), debet = c.f("CelkemDebet").AsFloat();
    const bool ps = c.f("ZaznamPS").AsBoolean();
    // Credit less debit: 5000 in and 3000 out give a turnover of 2000, and a statement that pays
    // out more than it takes in gives a negative one.
    c.f("CaCelkemObrat").SetAsFloat(kredit - debet);
    // A statement marked as an opening balance puts the net amount into CaCastkaPS and writes no
    // receipt or payment; any other statement writes credit and debit separately and leaves the
    // opening balance and its text alone.
    if (ps) {
        c.f("CaCastkaPS").SetAsFloat(kredit - debet);
        c.f("CaPSText").SetAsString(QStringLiteral("počáteční stav"));
    } else {
        c.f("CaCastkaPrijem").SetAsFloat(kredit);
        c.f("CaCastkaVydej").SetAsFloat(debet);
    }
    c.f("CaKurzMnTxt").SetAsString(GetKurzMnText(c.f("KurzMn").AsInteger()));
    c.f("CaKurzTxt").SetAsString(GetKurzText());
}

// A statement line: the names of its codes and what it pays of its receivable or payable, signed as the
// payment moves the record.
void calcStatementLine(TdmC &dm, TDataSet &t)
{
    const TCalc c(dm, t);
    const QString mena = c.mena(c.s("DoklRada"));
    const QString smer = c.s("SmerPlatby");
    // Must run before the signed amounts are computed at the end of this function, because it
    // writes CaCastkaZn and CaCastkaVlastniZn too and would otherwise overwrite them.
    calcCommon(c, mena, smer, false);
    const TField &kdy = c.f("KdyUcPripad");
    // A line without a posting date takes the issue date of its statement. The statement is looked
    // up by series and number, so the result does not depend on where the statement table stands.
    c.f("CaKdyVystaveno")
        .SetValue(kdy.IsNull() ? c.select(QStringLiteral("SELECT KdyVystaveno FROM CBANKA WHERE DoklRada = ? AND "
                                                         "DoklCislo = ?"),
                                          {c.s("DoklRada"), c.s("DoklCislo")})
                               : kdy.Value());
    c.f("CaDoklad").SetAsString(c.s("DoklRada") + c.s("DoklCislo"));
    const QString firma = c.s("Firma");
    // A line keeps only the company's code, so the name parts are looked up in LADRESY; without a
    // code the field is not written.
    if (!firma.isEmpty())
        c.f("CaFirmaNazev")
            .SetAsString(FormatNazevInformativni(c.lookup("LADRESY", "Nazev", "Firma", firma),
                                                 c.lookup("LADRESY", "Prijmeni", "Firma", firma),
                                                 c.lookup("LADRESY", "Misto", "Firma", firma)));
    c.f("CaSmerPlatbyNazev")
        .SetAsString(smer == u"P"   ? QStringLiteral("příjem")
                     : smer == u"V" ? QStringLiteral("výdej")
                                    : QString());
    c.f("CaNazevSloupce").SetAsString(c.lookup("LSLOUPCE", "Nazev", "Sloupec", c.s("Sloupec")));
    // Replaces the signed amounts of the shared routine: a statement line can also carry an amount
    // in a foreign currency, which BankaPUhradaCastky weighs together with the line's, the
    // record's and the own currency.
    TSqlStatement st(*dm.dbS(), PZDirectionSql());
    st.bindAll(PZDirectionParams(c.s("DoklSRada"), c.s("DoklSCislo")));
    // Without a listed record both stay 0, and the own currency is not even queried.
    double castka = 0, vlastni = 0;
    if (st.step()) {
        const QString vlastniMena = c.select(QStringLiteral("SELECT Mena FROM LFIRMA"), {}).toString();
        const TBankaPUhradaCastky z = BankaPUhradaCastky(
            st.column(0).toString(), st.column(1).toString(), smer, mena, c.s("MenaCizi"), vlastniMena,
            c.f("Castka").AsFloat(), c.f("CastkaCizi").AsFloat(), c.f("CastkaVlastni").AsFloat());
        castka = z.Castka;
        vlastni = z.Vlastni;
    }
    c.f("CaCastkaZn").SetAsFloat(castka);
    c.f("CaCastkaVlastniZn").SetAsFloat(vlastni);
}

} // namespace

void HookBankaCalcFields(TdmC &dm)
{
    dm.taBanka->BeforeOpen = [](TDataSet &ds) {
        // AddCalcFields takes a TTable while the event passes a TDataSet; the cast is unchecked,
        // so this handler suits only data sets that really are a TTable.
        AddCalcFields(static_cast<TTable &>(ds), {{"CaMena", ftString, 3},
                                                  {"CaCelkemObrat", ftFloat},
                                                  {"CaCastkaPrijem", ftFloat},
                                                  {"CaCastkaVydej", ftFloat},
                                                  {"CaCastkaPS", ftFloat},
                                                  {"CaPSText", ftString, 15},
                                                  {"CaKurzMnTxt", ftString, 8},
                                                  {"CaKurzTxt", ftString, 10}});
    };
    dm.taBanka->OnCalcFields = [&dm](TDataSet &ds) { calcStatement(dm, ds); };
    dm.taBankaP->BeforeOpen = [](TDataSet &ds) {
        // Covers what calcStatementLine writes itself and what the shared routine writes for it; a
        // field added to either computation has to be added here as well.
        AddCalcFields(static_cast<TTable &>(ds), {{"CaKdyVystaveno", ftDate},
                                                  {"CaDoklad", ftString, 12},
                                                  {"CaFirmaNazev", ftString, 50},
                                                  {"CaSmerPlatbyNazev", ftString, 8},
                                                  {"CaUctovanoNazev", ftString, 15},
                                                  {"CaCelkemV", ftFloat},
                                                  {"CaNazevDruhu", ftString, 30},
                                                  {"CaZpusUctNazev", ftString, 12},
                                                  {"CaNazevTypuDPH", ftString, 40},
                                                  {"CaNazevSloupce", ftString, 30},
                                                  {"CaCastkaVlastniZn", ftFloat},
                                                  {"CaCastkaZn", ftFloat},
                                                  {"CaOznDPHz", ftString, 3},
                                                  {"CaOznDPHs", ftString, 3},
                                                  {"CaOznDPH0", ftString, 3},
                                                  {"CaDatumUskutDPH", ftDate},
                                                  {"CaMena", ftString, 3},
                                                  {"CaKurzTxt", ftString, 10}});
    };
    dm.taBankaP->OnCalcFields = [&dm](TDataSet &ds) { calcStatementLine(dm, ds); };
}

void HookPokladnaCalcFields(TdmC &dm)
{
    dm.taPokladna->BeforeOpen = [](TDataSet &ds) {
        // The rate quantity is declared here as a number, CaKurzMn, besides its text; the other
        // three tables declare the text only.
        AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevDruhu", ftString, 30},
                                                  {"CaFirmaNazev", ftString, 50},
                                                  {"CaMena", ftString, 3},
                                                  {"CaOznDPHz", ftString, 6},
                                                  {"CaOznDPHs", ftString, 6},
                                                  {"CaOznDPH0", ftString, 6},
                                                  {"CaCelkemV", ftFloat},
                                                  {"CaNazevSloupce", ftString, 30},
                                                  {"CaSmerPlatbyNazev", ftString, 22},
                                                  {"CaCastkaPrijem", ftFloat},
                                                  {"CaCastkaVydej", ftFloat},
                                                  {"CaCastkaPS", ftFloat},
                                                  {"CaNazevTypuDPH", ftString, 40},
                                                  {"CaKurzMn", ftInteger},
                                                  {"CaZpusUctNazev", ftString, 12},
                                                  {"CaUctovanoNazev", ftString, 15},
                                                  {"CaKurzMnTxt", ftString, 8},
                                                  {"CaKurzTxt", ftString, 10},
                                                  {"CaCastkaZn", ftFloat},
                                                  {"CaCastkaVlastniZn", ftFloat},
                                                  {"CaDatumUskutDPH", ftDate}});
    };
    dm.taPokladna->OnCalcFields = [&dm](TDataSet &ds) { calcVoucher(dm, ds); };
    dm.taPokladnaSD->BeforeOpen = [](TDataSet &ds) {
        // Holds the shared fields plus the two an item computes itself, CaKdyVystaveno and
        // CaKurzMnTxt; turnovers and direction text belong to the voucher.
        AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevDruhu", ftString, 30},
                                                  {"CaMena", ftString, 3},
                                                  {"CaCelkemV", ftFloat},
                                                  {"CaNazevTypuDPH", ftString, 40},
                                                  {"CaOznDPHz", ftString, 3},
                                                  {"CaOznDPHs", ftString, 3},
                                                  {"CaOznDPH0", ftString, 3},
                                                  {"CaDatumUskutDPH", ftDate},
                                                  {"CaCastkaVlastniZn", ftFloat},
                                                  {"CaCastkaZn", ftFloat},
                                                  {"CaKdyVystaveno", ftDate},
                                                  {"CaZpusUctNazev", ftString, 12},
                                                  {"CaUctovanoNazev", ftString, 15},
                                                  {"CaKurzMnTxt", ftString, 8},
                                                  {"CaKurzTxt", ftString, 10}});
    };
    dm.taPokladnaSD->OnCalcFields = [&dm](TDataSet &ds) { calcItem(dm, ds); };
}
