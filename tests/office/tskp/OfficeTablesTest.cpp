/*
 * Runs the stored tax forms and the vehicle parameter export against real tables. The fixture sets
 * up a folder, a database on it and the tables, and hands out opened ones. The form tests fill a
 * record, post it and open the table anew to compare what was stored; the vehicle tests turn
 * records into a text or a file. A filled form begins as ini-like texts, is parsed into one struct
 * and is then spread over the fields of the current record, which the caller must have put into
 * append or edit mode first.
 */
#include "office/tskp/FilledForm.h"
#include "office/tskp/MvParam.h"
#include "office/tskp/TskpBody.h"
#include "office/tskp/ValueText.h"

#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The office tables of one company folder, on the engine of the run.
class OfficeTables : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on with a null
        // db. The folder has to exist before the database is made on its path.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.path());
        CreateKDataSTables(*db);
    }
    // The table is built on a bare pointer to the fixture's database. The tests keep the result in
    // a local variable, which is destroyed before the members of the fixture, so the table does
    // not outlive the database.
    std::unique_ptr<TFTable> open(const QString &name)
    {
        auto table = std::make_unique<TFTable>(db.get());
        table->SetTableName(name);
        table->ConfirmUsrPost = false;
        table->Open();
        return table;
    }

    TestServerDatabase serverDatabase; // first made, last gone
    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the database goes first, while its folder and the
    // server database still exist. Moving this line above dir would remove the folder under an
    // open database.
    std::unique_ptr<TDatabase> db;
};

using TaxFormRegister = OfficeTables;
using VehicleParameters = OfficeTables;

// The two moments lie in different years, so that storing again has to change the filing year as
// well as the time of change.
const QDateTime kFirstStore(QDate(2026, 3, 2), QTime(9, 15, 0));
const QDateTime kSecondStore(QDate(2027, 1, 5), QTime(14, 0, 30));

// Goes through the real parsers instead of setting the struct's fields, so the tests that store
// this form cover the way from the raw texts to the record.
TFilledForm lockedVatReturn()
{
    // Period is a list of quoted parts separated by commas. Of its four parts only the last one,
    // "leden 2025", ends up in the Period field of the record.
    const QStringList result = ValueTextLines(
        QStringLiteral("[FaResult]\r\nResult=DataSaved\r\nLocked=TRUE\r\nDefID=dz_05DPH5401_13\r\nPeriodYear=2025\r\n"
                       "Caption=Přiznání k DPH\r\nSysComment=řádné\r\nComment=leden\r\n"
                       "Period=\"DPH\",\"2025\",\"M\",\"leden 2025\"\r\n"));
    // The fraction in ModifiedTime has a decimal comma; it must arrive in DobaUprav as the number
    // 0.5.
    const QString formText = QStringLiteral("[FormHead]\r\nDefID=dz_05DPH5401_13\r\nGroup=DPH\r\nModifiedTime=0,5\r\n"
                                            "[Values]\r\nR1=12500\r\nckRadne=TRUE\r\n");
    return ReadFilledForm(result, formText, QStringLiteral("měsíční plátce"));
}

TEST_F(TaxFormRegister, AFilledFormIsStoredAndReadBack)
{
    auto tskp = open(QStringLiteral("KTSKP.DB"));
    const TFilledForm form = lockedVatReturn();
    tskp->Append();
    tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(1);
    WriteFilledForm(*tskp, form, kFirstStore);
    tskp->Post();
    tskp->Close();

    // Reading through a newly opened table shows what was really stored, not what the first table
    // object still held in memory.
    tskp = open(QStringLiteral("KTSKP.DB"));
    ASSERT_TRUE(tskp->Locate(QStringLiteral("Klic"), 1));
    const auto text = [&](const char *name) { return tskp->FieldByName(QLatin1String(name))->AsString(); };
    // The texts name the form by its DefID and give no numeric type, and such a record carries -1
    // here.
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("Tskp"))->AsInteger(), -1);
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("RokZdanovaciObdobi"))->AsInteger(), 2025);
    // The filing year comes from the time of storing, 2026, while the tax year above comes from
    // PeriodYear, 2025. Mixing up the two sources would show in one of these checks.
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("RokPodani"))->AsInteger(), 2026);
    EXPECT_TRUE(tskp->FieldByName(QStringLiteral("UsrLock"))->AsBoolean());
    EXPECT_EQ(text("Caption"), QStringLiteral("Přiznání k DPH"));
    EXPECT_EQ(text("SysPozn"), QStringLiteral("řádné"));
    EXPECT_EQ(text("UsrPozn"), QStringLiteral("leden"));
    EXPECT_EQ(text("Period"), QStringLiteral("leden 2025"));
    EXPECT_EQ(text("DefID"), QStringLiteral("dz_05DPH5401_13"));
    EXPECT_EQ(text("DefGroup"), QStringLiteral("DPH"));
    EXPECT_EQ(text("Body"), form.Body);
    // The text went in without a line end and comes back with one, because it is stored as
    // complete lines.
    EXPECT_EQ(text("Characteristics"), QStringLiteral("měsíční plátce\r\n"));
    EXPECT_DOUBLE_EQ(tskp->FieldByName(QStringLiteral("DobaUprav"))->AsFloat(), 0.5);
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("Porizeno"))->AsDateTime(), kFirstStore);
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("Zmeneno"))->AsDateTime(), kFirstStore);
}

TEST_F(TaxFormRegister, StoringAgainKeepsTheKeyTheCreationTimeAndTheLock)
{
    auto tskp = open(QStringLiteral("KTSKP.DB"));
    tskp->Append();
    tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(4);
    WriteFilledForm(*tskp, lockedVatReturn(), kFirstStore);
    tskp->Post();

    // The form comes back with the lock the program wrote before the hand-over, unchanged.
    ASSERT_TRUE(tskp->Locate(QStringLiteral("Klic"), 4));
    // Edit instead of Append: the same record is filled a second time, so the writer has to tell a
    // first store from a later one. Zmeneno moves to the second moment, but Porizeno must stay at
    // the first.
    tskp->Edit();
    WriteFilledForm(*tskp, lockedVatReturn(), kSecondStore);
    tskp->Post();

    tskp = open(QStringLiteral("KTSKP.DB"));
    ASSERT_TRUE(tskp->Locate(QStringLiteral("Klic"), 4));
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("Porizeno"))->AsDateTime(), kFirstStore);
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("Zmeneno"))->AsDateTime(), kSecondStore);
    EXPECT_EQ(tskp->FieldByName(QStringLiteral("RokPodani"))->AsInteger(), 2027);
    EXPECT_TRUE(tskp->FieldByName(QStringLiteral("UsrLock"))->AsBoolean());
}

TEST_F(TaxFormRegister, AFormOfTheProgramsOwnEditorKeepsItsItemsInTheBody)
{
    TTskpBody body;
    // The text holds both characters that the line format escapes, a semicolon and a backslash. A
    // storage layer that treated backslashes in its own way would damage the line, and the
    // comparison after reading would fail.
    body.SetItem(QStringLiteral("fesNazev"), TTskpBody::kValue, false, QStringLiteral("Novák; syn \\ spol."),
                 QStringLiteral("Novák; syn \\ spol."));
    body.SetItem(QStringLiteral("ckRadne"), TTskpBody::kTick, true, {}, QStringLiteral("ano"));
    auto tskp = open(QStringLiteral("KTSKP.DB"));
    tskp->Append();
    tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(2);
    tskp->FieldByName(QStringLiteral("Body"))->SetAsString(body.Text());
    tskp->Post();

    tskp = open(QStringLiteral("KTSKP.DB"));
    ASSERT_TRUE(tskp->Locate(QStringLiteral("Klic"), 2));
    TTskpBody read;
    read.SetText(tskp->FieldByName(QStringLiteral("Body"))->AsString());
    EXPECT_EQ(read.Text(), body.Text());
    EXPECT_EQ(read.GetDisplay(QStringLiteral("fesNazev")), QStringLiteral("Novák; syn \\ spol."));
}

// Posts one complete vehicle. The values that no test varies are fixed here; the parameters are
// those that differ between the two vehicles of the golden file.
void addVehicle(TFTable &auta, const char *vozidlo, const char *nazev, const char *vin, double spotreba,
                const QDate &tk)
{
    auta.Append();
    auta.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QString::fromUtf8(vozidlo));
    auta.FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromUtf8(nazev));
    auta.FieldByName(QStringLiteral("SPZ"))->SetAsString(QStringLiteral("1AB 2345"));
    auta.FieldByName(QStringLiteral("VIN"))->SetAsString(QString::fromUtf8(vin));
    auta.FieldByName(QStringLiteral("PrumSpotreba"))->SetAsFloat(spotreba);
    auta.FieldByName(QStringLiteral("ObjemNadrze"))->SetAsFloat(55);
    auta.FieldByName(QStringLiteral("Soukrome"))->SetAsBoolean(false);
    auta.FieldByName(QStringLiteral("PlatnostTK"))->SetAsDateTime(QDateTime(tk, QTime(0, 0)));
    auta.FieldByName(QStringLiteral("PocStavKm"))->SetAsInteger(12000);
    auta.Post();
}

TEST_F(VehicleParameters, TheVehiclesAreWrittenInKeyOrder)
{
    auto auta = open(QStringLiteral("KAUTA.DB"));
    // OCT is posted before FAB although it sorts after it, so an export in the order of insertion
    // would not pass. Its empty vin and the comma in its name bring two special cases of value
    // formatting into the file.
    addVehicle(*auta, "OCT", "Octavia, kombi", "", 6.4, QDate(2027, 5, 1));
    addVehicle(*auta, "FAB", "Fabia", "TMBJJ7NJ5K1234567", 12.5, QDate(2026, 11, 30));
    WriteMvParam(*auta, dir.path());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("MvParam.par")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The golden file is compared as UTF-8 while the export is in code page 1250, hence the
    // conversion first.
    ExpectGolden(QStringLiteral("tests/office/tskp/golden/MvParam.par"), FromCp1250(written).toUtf8());
    // The comparison above sees only decoded text. Encoding that text again must give the very
    // same bytes, which shows that decoding lost nothing.
    EXPECT_EQ(written, ToCp1250(FromCp1250(written)));
}

TEST_F(VehicleParameters, NoVehiclesGiveTheSectionAndAnEmptyLine)
{
    auto auta = open(QStringLiteral("KAUTA.DB"));
    EXPECT_EQ(MvParamText(*auta), QStringLiteral("[mtAuta]\r\n\r\n"));
}

TEST(VehicleParameterValue, PointsBecomeSlashesAndCommasPoints)
{
    // Points have to be replaced before commas, or both in one pass: "12,5" becomes 12.5, but the
    // other order would turn the new point into a slash and give 12/5. The rule knows no types, so
    // the name "Octavia, 1.6 TDI" is changed as well. An empty value stays without quotes, and a
    // lone quote becomes four: two for the doubled character and two around it.
    struct
    {
        const char *name;
        const char *plain;
        const char *expected;
    } rows[] = {
        {"date", "1.5.2005", "\"1/5/2005\""},
        {"decimal number", "12,5", "\"12.5\""},
        {"whole number", "55", "\"55\""},
        {"empty", "", ""},
        {"text with both", "Octavia, 1.6 TDI", "\"Octavia. 1/6 TDI\""},
        {"line break dropped", "a\r\nb", "\"ab\""},
        {"a quote is doubled", "Octavia \"Scout\"", "\"Octavia \"\"Scout\"\"\""},
        {"only a quote", "\"", "\"\"\"\""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MvParamValue(QString::fromUtf8(row.plain)), QString::fromUtf8(row.expected)) << row.name;
}

} // namespace
