/*
 * Fills the display-only fields of the internal documents and of their items, which are computed
 * per record and not read from the two tables. A hook run before each table opens adds the fields,
 * and a second hook then computes them for a record. Both computations share one routine for kind,
 * column, VAT type, posting and rate texts, then add the partner in their own way. Names come from
 * code lists through single-value queries on the module's database, so showing a record can run
 * several queries.
 */
#include "ledger/IntDoklCalc.h"

#include "ledger/DataModC.h"
#include "ledger/FieldRoutines.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CodeNames.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

// Table and column names cannot be bound as parameters, so they are formatted into the text and
// must come from constants in the code; only the value is bound. Kind "X" gives SELECT Nazev FROM
// LDRUHY WHERE Druh = ? with "X" bound.
QString intDoklLookup(TdmC &dm, const char *table, const char *column, const char *key, const QString &value)
{
    // A blank code gives a blank name without running a query.
    if (value.isEmpty())
        return {};
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QString::fromLatin1(column), QString::fromLatin1(table), QString::fromLatin1(key)),
                      {value})
        .toString();
}

// The fields a document and its item compute alike.
void calcIntDoklCommon(TdmC &dm, TDataSet &t, bool item)
{
    const auto f = [&t](const char *name) { return t.FieldByName(name); };
    const auto s = [&f](const char *name) { return f(name)->AsString(); };
    f("CaNazevDruhu")->SetAsString(intDoklLookup(dm, "LDRUHY", "Nazev", "Druh", s("Druh")));
    f("CaNazevSloupce")->SetAsString(intDoklLookup(dm, "LSLOUPCE", "Nazev", "Sloupec", s("Sloupec")));
    const QString typDph = s("TypDPH");
    // A filled VAT type is framed by one space on each side, while a blank one stays wholly empty.
    f("CaNazevTypuDPH")
        ->SetAsString(typDph.isEmpty() ? QString()
                                       : QStringLiteral(" ") +
                                             GetTypPlneniText(intDoklLookup(dm, "LSDPH", "Plneni", "TypDPH", typDph)) +
                                             QStringLiteral(" "));
    f("CaZpusUctNazev")->SetAsString(GetZpusobUctovaniNazev(s("ZpusobUctovani")));
    f("CaUctovanoNazev")->SetAsString(GetUctovanoNazev(s("Uctovano"), s("ZpusobUctovani"), item));
    f("CaKurzTxt")->SetAsString(GetKurzText());
    const int kurzMn = f("KurzMn")->AsInteger();
    // A KurzMn of 0 is shown as 1, the rate then being per single unit; 100 stays 100.
    f("CaKurzMnTxt")->SetAsString(GetKurzMnText(kurzMn == 0 ? 1 : kurzMn));
}

// The document stores no address: its partner is shown from the address book.
void calcIntDokl(TdmC &dm, TDataSet &t)
{
    calcIntDoklCommon(dm, t, false);
    // These stay empty when the document has no partner or the address is not found, so the four
    // fields below are still written, as blanks.
    QString nazev, misto, ico, dic;
    const QString firma = t.FieldByName(QStringLiteral("Firma"))->AsString();
    if (!firma.isEmpty()) {
        TSqlStatement st(*dm.dbS(),
                         QStringLiteral("SELECT Nazev, Prijmeni, Misto, ICO, DIC FROM LADRESY WHERE Firma = ?"));
        st.bind(1, firma);
        if (st.step()) {
            // The town is passed empty here because the document shows it in a field of its own.
            nazev = FormatNazevInformativni(st.column(0).toString(), st.column(1).toString(), QString());
            misto = st.column(2).toString();
            ico = st.column(3).toString();
            dic = st.column(4).toString();
        }
    }
    t.FieldByName(QStringLiteral("CaFirmaNazev"))->SetAsString(nazev);
    t.FieldByName(QStringLiteral("CaFirmaMisto"))->SetAsString(misto);
    t.FieldByName(QStringLiteral("CaFirmaICO"))->SetAsString(ico);
    t.FieldByName(QStringLiteral("CaFirmaDIC"))->SetAsString(dic);
}

// An item carries its partner's name and town itself, so the address book is not queried, and the
// town goes into the one name text.
void calcIntDoklSD(TdmC &dm, TDataSet &t)
{
    calcIntDoklCommon(dm, t, true);
    const auto s = [&t](const char *name) { return t.FieldByName(name)->AsString(); };
    t.FieldByName(QStringLiteral("CaFirmaNazev"))
        ->SetAsString(FormatNazevInformativni(s("FirmaNazev"), s("FirmaJmeno"), s("FirmaMisto")));
}

} // namespace

void HookIntDoklCalcFields(TdmC &dm)
{
    // The list must hold each Ca field that the matching computation writes, since those are
    // looked up by name.
    dm.taIntDokl->BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevDruhu", ftString, 30},
                                                  {"CaNazevSloupce", ftString, 30},
                                                  {"CaNazevTypuDPH", ftString, 40},
                                                  {"CaZpusUctNazev", ftString, 30},
                                                  {"CaUctovanoNazev", ftString, 15},
                                                  {"CaKurzTxt", ftString, 10},
                                                  {"CaKurzMnTxt", ftString, 8},
                                                  {"CaFirmaNazev", ftString, 50},
                                                  {"CaFirmaMisto", ftString, 30},
                                                  {"CaFirmaICO", ftString, 10},
                                                  {"CaFirmaDIC", ftString, 14}});
    };
    // The handler keeps a reference to the module, which must therefore outlive its use.
    dm.taIntDokl->OnCalcFields = [&dm](TDataSet &ds) { calcIntDokl(dm, ds); };
    // Items get no separate town, ICO or DIC field, as their computation writes none.
    dm.taIntDoklSD->BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevDruhu", ftString, 30},
                                                  {"CaNazevSloupce", ftString, 30},
                                                  {"CaNazevTypuDPH", ftString, 40},
                                                  {"CaZpusUctNazev", ftString, 30},
                                                  {"CaUctovanoNazev", ftString, 15},
                                                  {"CaKurzTxt", ftString, 10},
                                                  {"CaKurzMnTxt", ftString, 8},
                                                  {"CaFirmaNazev", ftString, 50}});
    };
    dm.taIntDoklSD->OnCalcFields = [&dm](TDataSet &ds) { calcIntDoklSD(dm, ds); };
}
