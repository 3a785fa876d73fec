#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>

namespace {

using StockKinds = StockProgram;

void skExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// Stock-operation and order series, movement types, one warehouse with flour in stock, an issued invoice
// VF1 and an order OV0001 to add items to.
void skCompany(TdmS &dm)
{
    skExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda IN ('SO', 'O')"));
    skExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001'), ('OV', 'Vydané objednávky', 'O', 'V', '0001')"));
    skExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    skExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    skExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0)"));
    skExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    skExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, CenyBezDPH, PTypPohybuZ, VTypPohybuZ) VALUES "
                              "(1, 1, 1, 'P01', 'V01')"));
    skExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, Rezervace, Objednano, Blokace, SkladovaCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 100, 0, 0, 0, 0, 0)"));
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")).toInt() == 0)
        skExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
    skExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, KdyUskutUP, "
                              "DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, "
                              "TypDPH, ZpusobUctovani, Druh, SmerPlatby, ZpracovatDPH) VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, "
                              "?, 21, 12, -2, -2, ?, 'H', 0, 'U', 'N', 'ZB', 'P', 1)"),
           {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    skExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, SazbaDPHz, SazbaDPHs, "
                              "CenySDPH, Stav) VALUES ('OV', '0001', 'OV0001', 'V', '2026-03-02', 21, 12, 0, 'N')"));
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady, dm.taTypyPoh, dm.taVydaneFaktH, dm.taObjH})
        table->Refresh();
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
}

// What the stock kinds store: headers, items, movements, cards, reservations and series.
QStringList skStored(TdmS &dm)
{
    QStringList rows;
    for (const char *sql : {"SELECT COUNT(*) || '/' || COALESCE(SUM(CelkemVlastni), 0) || '/' || COALESCE(SUM(PocetPolozek), 0) "
                            "|| '/' || COALESCE(MAX(Text), '') FROM SVFH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SVFP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(CelkemVlastni), 0) || '/' || COALESCE(MAX(Text), '') "
                            "FROM SKLOPERH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SKLOPERP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(AditMnozstvi), 0) FROM SPOHYBY",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(PocetPolozek), 0) || '/' || COALESCE(MAX(Text), '') "
                            "FROM SOBJH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SOBJP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(AditMnozstvi), 0) FROM SREZERV",
                            "SELECT Mnozstvi || '/' || Rezervace FROM SCENIK",
                            "SELECT MAX(PristiCislo) FROM LDOKLADY WHERE Rada = 'QP'"})
        rows << dm.dbS()->SelectValue(QString::fromLatin1(sql)).toString();
    return rows;
}

void skItem(TFTable &items, double mnozstvi, double cena)
{
    items.Append();
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
}

// A stock document kind whose save fails at its commit, after the record's own write: the record
// begun in its table.
struct StockFailedCommitRow
{
    const char *name;
    std::function<TFTable &(TdmS &)> table;
    std::function<void(TdmS &)> begin;
};

} // namespace

// The commit of a stock document's save fails after the record's own write (a part of the unit failed
// on the way and was passed over): nothing of the save is stored, the record stays in edit as typed, and
// saved again it is stored once.
TEST_F(StockKinds, AFailedCommitAfterTheWriteLeavesTheRecordInEdit)
{
    const StockFailedCommitRow rows[] = {
        {"an invoice header", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
             dm.taVydaneFaktH->Edit();
             dm.taVydaneFaktH->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
         }},
        {"an invoice item", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
             skItem(*dm.taVydaneFaktP, 2, 10);
             dm.taVydaneFaktP->FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
             dm.taVydaneFaktP->FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("U"));
         }},
        {"a stock receipt", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; },
         [](TdmS &dm) {
             TFTable &h = *dm.taSklOperH;
             h.Append();
             h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("QP"));
             h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
             h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
             h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Nákup"));
         }},
        {"a stock receipt item", [](TdmS &dm) -> TFTable & { return *dm.taSklOperP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taSklOperH->Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
             skItem(*dm.taSklOperP, 3, 10);
         }},
        {"an order", [](TdmS &dm) -> TFTable & { return *dm.taObjH; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             dm.taObjH->Edit();
             dm.taObjH->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Objednávka mouky"));
         }},
        {"an order item", [](TdmS &dm) -> TFTable & { return *dm.taObjP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             skItem(*dm.taObjP, 4, 10);
             dm.taObjP->FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
             dm.taObjP->FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(true);
         }},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        for (const StockFailedCommitRow &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &table = row.table(dm);
            row.begin(dm);
            const QStringList before = skStored(dm);
            const TDataSetState typed = table.State();
            const auto keep = table.BeforeCommit;
            table.BeforeCommit = [&dm, keep] {
                if (keep)
                    keep();
                try {
                    TUnitOfWork part(*dm.dbS());
                    throw Exception(QStringLiteral("Disk je plný."));
                } catch (const Exception &) {
                }
            };
            EXPECT_THROW(table.Post(), EDatabaseError);
            table.BeforeCommit = keep;
            EXPECT_EQ(table.State(), typed);
            EXPECT_FALSE(dm.dbS()->InTransaction());
            EXPECT_EQ(skStored(dm), before);
            table.Post();
            EXPECT_EQ(table.State(), dsBrowse);
            EXPECT_NE(skStored(dm), before);
        }
    });
}
