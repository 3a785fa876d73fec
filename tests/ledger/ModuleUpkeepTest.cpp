/*
 * Tests the upkeep methods of the ledger module: clearing memo keys that have no memo, moving the
 * key generator of the texts forward, and pointing a table back at its own name. The fixture opens
 * the company's system module on the same context and folders, because the first two methods work
 * with it. Each test puts the tables into the faulty state, calls the method and reads the result
 * back.
 */
#include "LedgerFixture.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

// The ledger module beside the company's system module on the same company folders.
class ModuleUpkeep : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        lsys = std::make_unique<TdmLsys>(context);
        QString msg;
        ASSERT_TRUE(lsys->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        lsys->OpenTables();
    }
    void TearDown() override
    {
        // Released before the base tears down, since the module was built on the context and
        // folders of the base.
        lsys.reset();
        LedgerFixture::TearDown();
    }

    void setFirmaKey(const char *field, const QVariant &key)
    {
        TFTable &t = *dm->taFirma;
        t.Edit();
        t.FieldByName(field)->SetValue(key);
        t.Post();
    }
    QVariant firmaKey(const char *field)
    {
        // Reads the record again, so the value compared is the stored one and not one left over in
        // the open table.
        dm->taFirma->Refresh();
        return dm->taFirma->FieldByName(field)->Value();
    }

    std::unique_ptr<TdmLsys> lsys;
};

TEST_F(ModuleUpkeep, MemoReferencesWithoutTheirMemoAreCleared)
{
    dm->taFirma->ConfirmUsrPost = false;
    TField &nad = *dm->taFirma->FieldByName(QStringLiteral("TextNadKlic"));
    dm->taFirma->Edit();
    ASSERT_TRUE(lsys->WriteMemo(nad, QStringLiteral("Text nad položkami")));
    dm->taFirma->Post();
    const QVariant stored = firmaKey("TextNadKlic");
    // A null key here would make the later comparison meaningless, because it must show that a key
    // with a memo survives the check.
    ASSERT_FALSE(stored.isNull());
    setFirmaKey("TextPodKlic", 4711); // imported, but its memo did not come along
    dm->taFirma->Close();

    dm->CheckFirmaMemoKeys(*lsys);
    EXPECT_FALSE(dm->taFirma->Active()) << "a closed table is left closed";
    dm->taFirma->Open();
    EXPECT_EQ(firmaKey("TextNadKlic"), stored);
    EXPECT_EQ(firmaKey("TextPodKlic").toInt(), 0); // no memo (the table stores a cleared number as 0)
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(ModuleUpkeep, WithoutTheCompanysSystemModuleTheMemoCheckIsAnError)
{
    EXPECT_THROW(dm->CheckFirmaMemoKeys(), Exception);
}

TEST_F(ModuleUpkeep, TheTextsKeyGeneratorIsBroughtPastTheHighestKey)
{
    TFTable &texty = *dm->taTexty;
    texty.ConfirmUsrPost = false;
    for (const int key : {3, 12}) {
        texty.Append();
        texty.FieldByName(QStringLiteral("Klic"))->SetAsInteger(key);
        texty.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Text %1").arg(key));
        texty.Post();
    }
    dm->CheckTextyKeyGen(*lsys);
    // The highest stored key is 12, so the next one has to be 13; the gap between 3 and 12 is not
    // filled.
    EXPECT_EQ(lsys->KeyGenNext(texty.TableName()), 13);
}

struct ResetRow
{
    const char *name;
    bool open;
};

class ResetSkZazPv : public ModuleUpkeep, public testing::WithParamInterface<ResetRow>
{};

TEST_P(ResetSkZazPv, PointsTheGroupsBackAtTheirOwnTable)
{
    TFTable &t = *dm->taSkZazPv;
    t.SetTableName(QStringLiteral("LSKZPV11.DB")); // where the wizard pointed it
    // For the "Closed" row the table stays shut. The last expectation then checks that the reset
    // restores the state it found, open or closed.
    if (GetParam().open)
        t.Open();
    dm->ResetSkZazPvTable();
    EXPECT_EQ(t.TableName().toUpper(), QStringLiteral("LSKZAZPV.DB"));
    EXPECT_EQ(t.Active(), GetParam().open);
}

const ResetRow resetRows[] = {{"Open", true}, {"Closed", false}};

INSTANTIATE_TEST_SUITE_P(States, ResetSkZazPv, testing::ValuesIn(resetRows),
                         [](const testing::TestParamInfo<ResetRow> &info) { return std::string(info.param.name); });

} // namespace
