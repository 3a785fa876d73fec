#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "ledger/DataModL.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"

#include <optional>

namespace {

using SklOperIntoInvoice = StockProgram;

void sfExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

double sfValue(TdmS &dm, const QString &sql)
{
    return dm.dbS()->SelectValue(sql).toDouble();
}

// An issue QV0001 of 4 kg of flour and 2 kg of salt, an issue QV0002 that belongs to invoice VF9, and the
// open issued invoice VF1.
void sfStock(TdmS &dm)
{
    sfExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO' OR Rada = 'VF'"));
    sfExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QV', 'Výdejky', 'SO', 'R', '0003'), ('VF', 'Vydané faktury', 'VF', 'F', '10')"));
    sfExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    sfExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    sfExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, Rezervace, Objednano, Blokace, SkladovaCena, ProdejniCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 100, 0, 0, 0, 10, 20, 0), "
                              "('HL', 'SUL', 'Sůl', 'Z', 'kg', 1, 100, 0, 0, 0, 5, 8, 0)"));
    sfExec(dm, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Prijem, Prevod, "
                              "KdyUskutUP, Faktura, PocetPolozek) VALUES "
                              "('QV', '0001', 'QV0001', 'SO', 'R', 0, 0, '2026-03-01', NULL, 2), "
                              "('QV', '0002', 'QV0002', 'SO', 'R', 0, 0, '2026-03-01', 'VF9', 1)"));
    sfExec(dm, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, TypPolozky, Text, "
                              "Mnozstvi, Jednotka, ZaklJednVJedn, Odepisovat) VALUES "
                              "('QV', '0001', 501, 'HL', 'MOUKA', 'Z', 'Mouka', 4, 'kg', 1, 1), "
                              "('QV', '0001', 502, 'HL', 'SUL', 'Z', 'Sůl', 2, 'kg', 1, 1), "
                              "('QV', '0002', 503, 'HL', 'SUL', 'Z', 'Sůl', 1, 'kg', 1, 1)"));
    sfExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, "
                              "TypDPH, ZpusobUctovani, VarSym) VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, 21, 12, -2, -2, "
                              "?, 'B', 0, 'U', 'N', '555'), ('VF', '9', 'VF9', 'VF', 'F', ?, ?, 21, 12, -2, -2, "
                              "?, 'B', 0, 'U', 'N', '559')"),
           {QDate(2026, 3, 1), QDate(2026, 3, 1), GetFirmaMena(dm), QDate(2026, 3, 1), QDate(2026, 3, 1), GetFirmaMena(dm)});
    for (TFTable *table : {dm.taCenik, dm.taSklady, dm.taSklOperH, dm.taVydaneFaktH})
        table->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.SetConfirmUsr(true, true); // a user who confirms every save: the load asks once all the same
}

} // namespace

// A stock issue typed into an open issued invoice: after the one question its items become the invoice's
// items, tied to the issue's items, and the issue names the invoice; an issue that belongs to another
// invoice is named and not loaded, and its label is taken back; an issue loaded already is not offered again.
TEST_F(SklOperIntoInvoice, ATypedIssueLoadsItsItemsOnce)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sfStock(dm);
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        TField &label = *h.FieldByName(QStringLiteral("DokladSkladu"));

        std::size_t asked = messages->Asked().size();
        h.Edit();
        label.SetAsString(QStringLiteral("QV0002"));
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Asked()[asked].Text,
                  QStringLiteral("Skladová operace QV0002 má vazbu na fakturu VF9. Polozky nebudou načteny."));
        EXPECT_TRUE(label.AsString().isEmpty()) << "the label of another invoice's issue is taken back";
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 0);

        asked = messages->Asked().size();
        messages->Answer(IDYES);
        label.SetAsString(QStringLiteral("QV0001"));
        ASSERT_EQ(messages->Asked().size(), asked + 1) << "one question, none per item";
        EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Vytvořit doklad podle zadaného dokladu ?"));
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 2);
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT Mnozstvi FROM SVFP WHERE KlicSklad = 501 AND PolozkaSkladu = 'MOUKA'")), 4);
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT Mnozstvi FROM SVFP WHERE KlicSklad = 502 AND PolozkaSkladu = 'SUL'")), 2);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Faktura FROM SKLOPERH WHERE DokladS = 'QV0001'")).toString(),
                  QStringLiteral("VF1"));

        // the items' saves wrote the header with them
        if (h.State() == dsBrowse)
            h.Edit();
        asked = messages->Asked().size();
        label.SetAsString(QStringLiteral("QV0002"));
        label.SetAsString(QStringLiteral("QV0001"));
        EXPECT_EQ(messages->Asked().size(), asked + 1) << "QV0002 named once more, QV0001 loaded already not offered again";
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 2);
        if (h.State() != dsBrowse)
            h.Cancel();
    });
}

namespace {

// A new issued invoice VF10 as typed, naming the issue QV0001.
void sfNewInvoice(TdmS &dm)
{
    TFTable &h = *dm.taVydaneFaktH;
    h.Append();
    const auto set = [&](const char *name, const QVariant &value) {
        h.FieldByName(QLatin1String(name))->SetValue(value);
    };
    set("DoklSRada", QStringLiteral("VF"));
    set("DoklSCislo", QStringLiteral("10"));
    set("DokladS", QStringLiteral("VF10"));
    set("TypDokladu", QStringLiteral("F"));
    set("ZpusobUctovani", QStringLiteral("N"));
    set("Mena", GetFirmaMena(dm));
    set("KdyVyhotUD", QDateTime(QDate(2026, 3, 1), QTime()));
    set("KdyUskutUP", QDateTime(QDate(2026, 3, 1), QTime()));
    set("ZpracovatDPH", false);
    set("ZpusobUhrady", QStringLiteral("H"));
    set("VarSym", QStringLiteral("556"));
    if (sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")) == 0)
        sfExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
    set("Druh", QStringLiteral("ZB"));
    set("DokladSkladu", QStringLiteral("QV0001"));
}

struct TIssueLoadRow
{
    const char *name;
    bool newInvoice; // else the label typed into the open invoice VF1
    bool refused;    // the invoice item of the salt cannot be written
};

void PrintTo(const TIssueLoadRow &row, std::ostream *os)
{
    *os << row.name;
}

class IssueIntoInvoice : public StockProgram, public testing::WithParamInterface<TIssueLoadRow>
{};

const TIssueLoadRow issueLoadRows[] = {
    {"NewInvoiceLoadsItAtItsSave", true, false},
    {"NewInvoiceFailedHalfWayStoresNothing", true, true},
    {"OpenInvoiceFailedHalfWayStoresNothing", false, true},
};

} // namespace

// An issue loaded into an invoice is stored whole with its back-link, or not at all: a new invoice naming
// the issue is offered it at its save and stored with its items in one unit; a load failed at its second
// item leaves no item, the issue not marked and a new invoice not stored but still typed. No box is shown
// while a unit is open.
TEST_P(IssueIntoInvoice, LoadsAllOrNothing)
{
    const TIssueLoadRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sfStock(dm);
        messages->NoBoxInUnitOf(*dm.dbS());
        TFTable &h = *dm.taVydaneFaktH;
        std::optional<RefusedWrite> refused;
        if (row.refused)
            refused.emplace(*dm.dbS(), QStringLiteral("SVFP"), RefusedWrite::Kind::Insert,
                            QStringLiteral("PolozkaSkladu"), QStringLiteral("SUL"));
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDYES);
        if (row.newInvoice) {
            sfNewInvoice(dm);
            if (row.refused)
                EXPECT_THROW(PostWithoutConfirm(h), EAbort);
            else
                PostWithoutConfirm(h);
        } else {
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
            h.Edit();
            h.FieldByName(QStringLiteral("DokladSkladu"))->SetAsString(QStringLiteral("QV0001"));
        }
        ASSERT_GT(messages->Asked().size(), asked);
        EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Vytvořit doklad podle zadaného dokladu ?"));
        const QString faktura =
            dm.dbS()
                ->SelectValue(QStringLiteral("SELECT COALESCE(Faktura, '') FROM SKLOPERH WHERE DokladS = 'QV0001'"))
                .toString();
        if (!row.refused) {
            EXPECT_EQ(h.State(), dsBrowse);
            EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSCislo = '10'")), 2);
            EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT PocetPolozek FROM SVFH WHERE DokladS = 'VF10'")), 2);
            EXPECT_EQ(faktura, QStringLiteral("VF10"));
            EXPECT_EQ(
                dm.dbS()->SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'VF'")).toString(),
                QStringLiteral("11"));
            return;
        }
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Položky skladové operace QV0001 se nepodařilo načíst."));
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 0);
        EXPECT_EQ(faktura, QString());
        EXPECT_EQ(sfValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFH")), 2) << "a new invoice is not stored";
        EXPECT_EQ(
            dm.dbS()->SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'VF'")).toString(),
            QStringLiteral("10"));
        EXPECT_EQ(h.State(), row.newInvoice ? dsInsert : dsEdit) << "what the user typed stays";
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(),
                  row.newInvoice ? QStringLiteral("VF10") : QStringLiteral("VF1"));
        EXPECT_FALSE(dm.dbS()->InTransaction());
        h.Cancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, IssueIntoInvoice, testing::ValuesIn(issueLoadRows),
                         [](const testing::TestParamInfo<TIssueLoadRow> &info) {
                             return std::string(info.param.name);
                         });
