/*
 * Exercises how tax-form records in the register are copied, numbered, annotated and deleted, and
 * how the office tables open, close and fill in defaults. Every test starts from a fixture that
 * builds a text store and an office module on the same company directory, seeds two forms and
 * leaves the register on form 1. The register holds only keys of its attachment and note texts, so
 * the checks follow those keys into the text store. Results are mostly read back by SQL, which
 * shows what reached the database and not what a dataset has buffered. The second group of tests
 * runs on the same fixture under another suite name.
 */
#include "tests/ledger/ListsFixture.h"

#include "office/DataModK.h"
#include "office/tskp/TskpRegister.h"

#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDir>

namespace {

// The company's tax-form register with the company's text store beside it: form 1 (type 5, filed
// regularly, with an attachment and notes) and form 2 of the form-filling program.
class TaxFormCopies : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        lsys = std::make_unique<TdmLsys>(context);
        QString msg;
        ASSERT_TRUE(lsys->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        lsys->OpenTables();
        // The lambda looks up the pointer at each call, so it yields null once the text store has
        // been reset.
        context.Company.Lsys = [this] { return lsys.get(); };
        // On the company's connection with the text store, as the program has them: one unit spans both.
        {
            // The inner scope ends this separate connection before the office module connects to
            // the tables it created.
            TDatabase tables(QDir(dir.path()).filePath(QStringLiteral("KDATA/S")));
            CreateKDataSTables(tables);
        }
        office = std::make_unique<TdmK>(context);
        ASSERT_TRUE(office->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        office->OpenTables();
        // The Body lines are stored with R2 before R1 on purpose, so that a copy can show whether
        // they get sorted.
        office->dbS()->ExecSQL(
            QStringLiteral("INSERT INTO KTSKP (Klic, Tskp, UsrLock, RokZdanovaciObdobi, RokPodani, AuxOrder, "
                           "AuxSubTskp, SysPozn, UsrPozn, Body, Odeslano) "
                           "VALUES (1, 5, 1, 2025, 2026, 3, 2, ?, ?, ?, 1)"),
            {QString::fromUtf8("řádné"), QString::fromUtf8("Přiznání"),
             QStringLiteral("R2=1;1;200;200;\r\nR1=1;1;100;100;\r\n")});
        // The texts are written the way the program writes them.
        TFTable &tskp = *office->taTskp;
        // The row was inserted by SQL behind the dataset, which has to reread the table before it
        // can locate key 1.
        tskp.Refresh();
        ASSERT_TRUE(tskp.Locate(QStringLiteral("Klic"), 1));
        tskp.ConfirmUsrPost = false;
        tskp.Edit();
        // WriteMemo stores the text and puts its key into the given field, so the record must
        // already be in edit state and must be posted afterwards.
        ASSERT_TRUE(
            lsys->WriteMemo(*tskp.FieldByName(QStringLiteral("PoznKlic")), QString::fromUtf8("Příloha formuláře 1")));
        ASSERT_TRUE(lsys->WriteMemo(*tskp.FieldByName(QStringLiteral("PoznamkaKlic")),
                                    QString::fromUtf8("Poznámky k formuláři 1")));
        tskp.Post();
        // Read only after Post, because the query sees the stored row and not the pending edit.
        priloha = column(1, "PoznKlic").toInt();
        poznamka = column(1, "PoznamkaKlic").toInt();
        office->dbS()->ExecSQL(QStringLiteral("INSERT INTO KTSKP (Klic, Tskp, AuxSubTskp, UsrPozn, Body) "
                                              "VALUES (2, -1, 0, '', ?)"),
                               {QStringLiteral("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR2=2\r\nR1=1\r\n")});
        office->taTskp->Refresh();
        // The rows came in past the register's generator; opening the company brings it up to them.
        int before = 0, after = 0;
        lsys->CheckKeyGen(office->taTskp, before, after);
        // Tests that copy or annotate without locating a record first rely on the register
        // standing on form 1.
        ASSERT_TRUE(LocateTskp(*office, 1));
    }
    void TearDown() override
    {
        // Torn down in reverse order of creation: the context hands out a raw pointer to the text
        // store, so the module that uses the context goes first.
        office.reset();
        lsys.reset();
        ListsFixture::TearDown();
    }
    // Adds a text that no form refers to. The key is the highest one plus one, and COALESCE makes
    // it 1 when the store is empty.
    int memo(const QString &text)
    {
        const int klic =
            lsys->dbS()->SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM LMEMO")).toInt();
        lsys->dbS()->ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic, Poznamka) VALUES (?, ?)"), {klic, text});
        return klic;
    }
    QVariant memoText(const QVariant &klic)
    {
        return lsys->dbS()->SelectValue(QStringLiteral("SELECT Poznamka FROM LMEMO WHERE Klic = ?"), {klic});
    }
    // The column name is pasted into the statement because SQL cannot bind identifiers, so pass
    // literals only. A missing row gives a null value, which the deletion test relies on.
    QVariant column(int klic, const char *name)
    {
        return office->dbS()->SelectValue(
            QStringLiteral("SELECT %1 FROM KTSKP WHERE Klic = ?").arg(QString::fromLatin1(name)), {klic});
    }

    // A fixed time lets the change stamp of a copy be compared exactly.
    const QDateTime kNow{QDate(2026, 4, 5), QTime(8, 30)};
    std::unique_ptr<TdmLsys> lsys;
    std::unique_ptr<TdmK> office;
    int priloha = 0;
    int poznamka = 0;
};

TEST_F(TaxFormCopies, ACopyTakesItsOwnKeyAndTextsAndTheTargetsType)
{
    // The target replaces type 5 with 7 and order 3 with 9; the other columns checked below keep
    // the source's values.
    const int klic = CopyTskp(*office, TTskpCopyTarget{7, 9}, QStringLiteral("Kopie (1) Přiznání"), kNow);
    EXPECT_EQ(office->taTskp->FieldByName(QStringLiteral("Klic"))->AsInteger(), 1)
        << "the register stays on the source";
    EXPECT_EQ(klic, 3) << "the register's next key";
    EXPECT_EQ(column(klic, "Tskp").toInt(), 7);
    EXPECT_EQ(column(klic, "AuxOrder").toInt(), 9);
    EXPECT_EQ(column(klic, "UsrPozn").toString(), QStringLiteral("Kopie (1) Přiznání"));
    EXPECT_EQ(column(klic, "SysPozn").toString(), QString::fromUtf8("řádné"));
    EXPECT_EQ(column(klic, "RokZdanovaciObdobi").toInt(), 2025);
    EXPECT_EQ(column(klic, "AuxSubTskp").toInt(), 2);
    EXPECT_EQ(column(klic, "Odeslano").toInt(), 1);
    EXPECT_EQ(column(klic, "UsrLock").toInt(), 1);
    // The change stamp is read through the dataset, so the register has to move from the source to
    // the copy first.
    ASSERT_TRUE(LocateTskp(*office, klic));
    EXPECT_EQ(office->taTskp->FieldByName(QStringLiteral("Zmeneno"))->AsDateTime(), kNow);
    EXPECT_EQ(column(klic, "Body").toString(), QStringLiteral("R1=1;1;100;100;\r\nR2=1;1;200;200;\r\n"));
    const QVariant copyPriloha = column(klic, "PoznKlic");
    const QVariant copyPoznamka = column(klic, "PoznamkaKlic");
    // Separate keys with equal texts mean that source and copy own their texts independently;
    // deleting one form must not take the other's.
    EXPECT_NE(copyPriloha.toInt(), priloha);
    EXPECT_NE(copyPoznamka.toInt(), poznamka);
    EXPECT_EQ(memoText(copyPriloha).toString(), QString::fromUtf8("Příloha formuláře 1"));
    EXPECT_EQ(memoText(copyPoznamka).toString(), QString::fromUtf8("Poznámky k formuláři 1"));
}

TEST_F(TaxFormCopies, ACopyWithoutATargetKeepsTheTypeAndAFormOfTheProgramItsFile)
{
    ASSERT_TRUE(LocateTskp(*office, 2));
    const int klic = CopyTskp(*office, std::nullopt, QString(), kNow);
    EXPECT_EQ(column(klic, "Tskp").toInt(), -1);
    EXPECT_EQ(column(klic, "Body").toString(),
              QStringLiteral("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR2=2\r\nR1=1\r\n"))
        << "a value text is no item list: its lines keep their order";
    // Form 2 has no attachment, and either null or zero counts as none.
    EXPECT_TRUE(column(klic, "PoznKlic").isNull() || column(klic, "PoznKlic").toInt() == 0);
}

TEST_F(TaxFormCopies, TheRegistersGeneratorGivesTheKey)
{
    // DalsiHodnota holds the next key to give out: the copy gets 40 although the highest key in
    // use is 2, and the following request gets 41.
    lsys->dbS()->ExecSQL(QStringLiteral("UPDATE LKLICE SET DalsiHodnota = 40 WHERE Nazev = 'KTSKP.DB'"));
    EXPECT_EQ(CopyTskp(*office, std::nullopt, QString(), kNow), 40);
    EXPECT_EQ(NextTskpKlic(*office), 41);
}

TEST_F(TaxFormCopies, TheNoteOfACopyCountsTheFormsOfItsKindWithoutPilingUpThePrefix)
{
    struct Row
    {
        const char *name;
        const char *note;
        const char *expected;
    };
    const Row rows[] = {
        {"a plain note", "Přiznání", "Kopie (1) Přiznání"},
        {"a copy's note", "Kopie (4) Přiznání", "Kopie (1) Přiznání"},
        {"no note", "", "Kopie (1) "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        office->dbS()->ExecSQL(QStringLiteral("UPDATE KTSKP SET UsrPozn = ? WHERE Klic = 1"),
                               {QString::fromUtf8(row.note)});
        office->taTskp->Refresh();
        ASSERT_TRUE(LocateTskp(*office, 1));
        // Only form 1 has type 5 and subtype 2, so the count is 1. An existing "Kopie (4) " is
        // replaced, not prefixed again.
        EXPECT_EQ(MakeCopyNote(*office, 5, 2), QString::fromUtf8(row.expected));
    }
    // No form has subtype 3, hence zero; the first nine characters are exactly "Kopie (0)".
    EXPECT_EQ(MakeCopyNote(*office, 5, 3).left(9), QStringLiteral("Kopie (0)"));
}

TEST_F(TaxFormCopies, DeletingAFormDeletesItsTextsAndNoOthers)
{
    const int other = memo(QStringLiteral("Cizí text"));
    EXPECT_TRUE(DeleteTskp(*office, 1));
    EXPECT_TRUE(column(1, "Klic").isNull());
    EXPECT_TRUE(memoText(priloha).isNull());
    EXPECT_TRUE(memoText(poznamka).isNull());
    EXPECT_EQ(memoText(other).toString(), QString::fromUtf8("Cizí text"));
    EXPECT_FALSE(DeleteTskp(*office, 1)) << "a missing key deletes nothing";
    EXPECT_EQ(column(2, "Klic").toInt(), 2);
    EXPECT_TRUE(messages->Asked().empty()) << "no question asked";
}

using OfficeModuleTables = TaxFormCopies;

TEST_F(OfficeModuleTables, TheTablesOpenWithTheCompanyAndCloseWithIt)
{
    for (TFTable *table :
         {office->taAuta, office->taJizdy, office->taTypySP, office->taSpotreby, office->taCesty, office->taTskp})
        EXPECT_TRUE(table->Active()) << table->TableName().toStdString();
    EXPECT_FALSE(office->taPosta->Active()) << "the mail book has no agenda yet";
    office->Disconnect();
    for (TFTable *table :
         {office->taAuta, office->taJizdy, office->taTypySP, office->taSpotreby, office->taCesty, office->taTskp})
        EXPECT_FALSE(table->Active()) << table->TableName().toStdString();
}

TEST_F(OfficeModuleTables, OpeningBringsTheRegistersKeyGeneratorPastItsHighestKey)
{
    // Key 41 bypasses the generator, which set-up left at 3; opening the tables again must lift it
    // to 42.
    office->dbS()->ExecSQL(QStringLiteral("INSERT INTO KTSKP (Klic, Tskp) VALUES (41, -1)"));
    office->OpenTables();
    EXPECT_EQ(NextTskpKlic(*office), 42);
    EXPECT_EQ(NextTskpKlic(*office), 43);
}

TEST_F(OfficeModuleTables, AVehiclesCategoryOffersItsFourKinds)
{
    struct Row
    {
        const char *name;
        const char *kategorie;
        int selected;
    };
    const Row rows[] = {{"a special vehicle", "Z", 3}, {"a motorbike", "M", 0}, {"none yet", "", -1}};
    TFTable &auta = *office->taAuta;
    auta.ConfirmUsrPost = false;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auta.Append();
        auta.FieldByName(QStringLiteral("Kategorie"))->SetAsString(QString::fromLatin1(row.kategorie));
        QStringList list;
        // Starts at a value that is neither a list position nor -1, so the check proves that the
        // call set it.
        int index = -2;
        EXPECT_TRUE(office->GetFieldCodes(*auta.FieldByName(QStringLiteral("Kategorie")), list, index));
        EXPECT_EQ(list, (QStringList{QStringLiteral("M ... Motocykl"), QString::fromUtf8("O ... Osobní vozidlo"),
                                     QString::fromUtf8("N ... Nákladní vozidlo"),
                                     QString::fromUtf8("Z ... Zvláštní vozidlo")}));
        EXPECT_EQ(index, row.selected);
        // Drops the appended record, so each row starts fresh and nothing is stored.
        auta.Cancel();
    }
    QStringList list;
    int index = 0;
    // A field without a code list returns false, and the index must change from 0 to -1.
    EXPECT_FALSE(office->GetFieldCodes(*auta.FieldByName(QStringLiteral("Nazev")), list, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(OfficeModuleTables, EmptyNumbersAndSwitchesOfARecordBecomeZeroAndFalse)
{
    TFTable &auta = *office->taAuta;
    auta.Append();
    // Works on the freshly appended record, whose fields are still empty; only numbers and
    // switches are filled, while dates and texts stay null.
    TdmK::InitNullFields(auta);
    EXPECT_EQ(auta.FieldByName(QStringLiteral("PrumSpotreba"))->Value(), QVariant(0.0));
    EXPECT_FALSE(auta.FieldByName(QStringLiteral("Soukrome"))->IsNull());
    EXPECT_FALSE(auta.FieldByName(QStringLiteral("Soukrome"))->AsBoolean());
    EXPECT_FALSE(auta.FieldByName(QStringLiteral("PocStavKm"))->IsNull());
    EXPECT_TRUE(auta.FieldByName(QStringLiteral("PlatnostTK"))->IsNull()) << "a date stays empty";
    EXPECT_TRUE(auta.FieldByName(QStringLiteral("Nazev"))->IsNull()) << "a text stays empty";
    auta.Cancel();
}

} // namespace
