#include "DmgFixture.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDir>

namespace {

// A company module with one document table, built after the program-wide module as at start-up.
class TdmDoklady : public TdmAbsS
{
public:
    explicit TdmDoklady(const TDataModuleContext &context)
        : TdmAbsS(QStringLiteral("TdmDoklady"), QStringLiteral("TovrelDS"), context)
    {
        auto t = std::make_unique<TFTable>();
        t->SetTableName(QStringLiteral("DDOKLADY.DB"));
        t->ConfirmUsrPost = false;
        t->ConfirmUsrDelete = false;
        taDoklady = AddSharedTable(QStringLiteral("taDoklady"), std::move(t));
        FinishCreate();
    }
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("DDATA"); }
    void OpenTables() override
    {
        taDoklady->FieldDefs().AddCode(QStringLiteral("Id"), QStringLiteral("I"));
        taDoklady->FieldDefs().AddCode(QStringLiteral("Uzivatel"), QStringLiteral("A10"));
        taDoklady->FieldDefs().AddCode(QStringLiteral("Zmeneno"), QStringLiteral("TS"));
        taDoklady->FieldDefs().AddCode(QStringLiteral("UID"), QStringLiteral("I"));
        taDoklady->IndexDefs().Add(QString(), QStringLiteral("Id"), ixPrimary | ixUnique);
        taDoklady->CreateTable();
        OpenTable(*taDoklady);
    }
    TFTable *taDoklady;
};

using SystemEvents = DmgFixture;

// The guard, the stamp and the owner run as the program-wide module's operations, with its period check.
TEST_F(SystemEvents, AModuleTableRunsTheProgramWideModulesEvents)
{
    TdmDoklady module(context);
    QString msg;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("DDATA/S")))); // the company's folder is there
    ASSERT_TRUE(module.ConnectData(dir.path(), dir.path(), msg, false)) << msg.toStdString();
    TFTable &t = *module.taDoklady;
    t.Append();
    EXPECT_EQ(t.FieldByName(QStringLiteral("UID"))->AsInteger(), 7);
    t.FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Uzivatel"))->AsString(), QStringLiteral("7"));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime().isValid());

    t.OnIsInDTInterval = [](TFTable &, bool &isIn) { isIn = false; };
    EXPECT_THROW(t.Edit(), EAbort);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období"));
    // The module's own check does not count; the program-wide module's does.
    module.SetPeriodCheck(false);
    EXPECT_THROW(t.Delete(), EAbort);
    dm->SetPeriodCheck(false);
    t.Edit();
    t.Post();
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_F(SystemEvents, CatalogueLabelsTablesAndFieldsByTheCompanyKind)
{
    TFTable &tables = *dm->taTables;
    tables.Append();
    tables.FieldByName(QStringLiteral("TableName"))->SetAsString(QStringLiteral("DDOKLADY.DB_2"));
    tables.FieldByName(QStringLiteral("DisplayLabelPU"))->SetAsString(QStringLiteral("Doklady PÚ"));
    tables.FieldByName(QStringLiteral("DisplayLabelJU"))->SetAsString(QStringLiteral("Doklady JÚ"));
    tables.FieldByName(QStringLiteral("DisplayLabelDU"))->SetAsString(QStringLiteral("Doklady DÚ"));
    tables.Post();
    TFTable &fields = *dm->taFields;
    for (const char *kind : {"", "P"}) {
        fields.Append();
        fields.FieldByName(QStringLiteral("TableName"))->SetAsString(QStringLiteral("DDOKLADY.DB"));
        fields.FieldByName(QStringLiteral("FieldName"))->SetAsString(QStringLiteral("Id"));
        fields.FieldByName(QStringLiteral("ProUcto"))->SetAsString(QLatin1String(kind));
        fields.FieldByName(QStringLiteral("DisplayLabel"))->SetAsString(QStringLiteral("Číslo ") + QLatin1String(kind));
        fields.Post();
    }
    TdmDoklady module(context);
    QString msg;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("DDATA/S")))); // the company's folder is there
    ASSERT_TRUE(module.ConnectData(dir.path(), dir.path(), msg, false));
    module.taDoklady->Tag = 2;
    struct Case
    {
        const char *kind;
        QString label;
    };
    for (const Case &c : {Case{"", QStringLiteral("Doklady PÚ")}, Case{"H", QStringLiteral("Doklady DÚ")},
                          Case{"C", QStringLiteral("Doklady JÚ")}, Case{"V", QStringLiteral("Doklady PÚ")}}) {
        SCOPED_TRACE(c.kind);
        const QString kind = QLatin1String(c.kind);
        dm->FirmaKind = [kind] { return kind; };
        dm->ApplyFieldCatalog(module);
        EXPECT_EQ(module.taDoklady->DisplayLabel, c.label);
        // The row common to all kinds wins.
        EXPECT_EQ(module.taDoklady->FieldByName(QStringLiteral("Id"))->DisplayLabel(), QStringLiteral("Číslo "));
    }
    dm->FirmaKind = [] { return QStringLiteral("V"); };
    ASSERT_TRUE(dm->FindFieldInfo(QStringLiteral("DDOKLADY.DB"), QStringLiteral("Id")));
    fields.FindKey({QStringLiteral("DDOKLADY.DB"), QStringLiteral("Id"), QStringLiteral("P")});
    EXPECT_TRUE(dm->IsFieldForFirma()); // kind V sees rows marked P
    dm->FirmaKind = [] { return QStringLiteral("J"); };
    EXPECT_FALSE(dm->IsFieldForFirma());
}

TEST_F(SystemEvents, DeletingAClientTakesItsPersonsAndAPersonGoesAlone)
{
    TFTable &clients = *dm->taPoplatnici;
    TFTable &persons = *dm->taPoplatniciDK;
    persons.ConfirmUsrDelete = true;        // would ask per person if the client's deletion asked
    EXPECT_THROW(clients.Append(), EAbort); // outside the clients form's synchronisation
    EXPECT_TRUE(messages->Asked().empty());
    dm->AllowPoplatniciChange = true;
    for (int id : {1, 2}) {
        clients.Append();
        clients.FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
        clients.Post();
        persons.Append();
        persons.FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
        persons.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("osoba"));
        persons.Post();
    }
    clients.FindKey({2});
    persons.ConfirmUsrDelete = false;
    persons.Delete();
    EXPECT_TRUE(persons.IsEmpty());
    clients.FindKey({1});
    ASSERT_FALSE(persons.IsEmpty());
    persons.ConfirmUsrDelete = true;
    clients.Delete();
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(clients.RecordCount(), 1);
    persons.SetMasterSource(nullptr);
    EXPECT_EQ(persons.RecordCount(), 0);
    EXPECT_TRUE(persons.ConfirmUsrDelete);
}

TEST_F(SystemEvents, DeletingAViewDeletesItsDataAndColumns)
{
    dm->taPohledy->Append();
    dm->taPohledy->FieldByName(QStringLiteral("PohledID"))->SetAsInteger(dm->NextPohledID());
    dm->taPohledy->Post();
    EXPECT_EQ(dm->NextPohledID(), 2);
    for (int data : {1, 2}) {
        dm->taPohlData->Append();
        dm->taPohlData->FieldByName(QStringLiteral("PohledID"))->SetAsInteger(1);
        dm->taPohlData->FieldByName(QStringLiteral("DataID"))->SetAsInteger(data);
        dm->taPohlData->Post();
        for (const char *field : {"A", "B"}) {
            dm->taPohlSloupce->Append();
            dm->taPohlSloupce->FieldByName(QStringLiteral("PohledID"))->SetAsInteger(1);
            dm->taPohlSloupce->FieldByName(QStringLiteral("DataID"))->SetAsInteger(data);
            dm->taPohlSloupce->FieldByName(QStringLiteral("ColumnIndex"))->SetAsInteger(1);
            dm->taPohlSloupce->FieldByName(QStringLiteral("Field"))->SetAsString(QLatin1String(field));
            dm->taPohlSloupce->Post();
        }
    }
    dm->taPohledy->Delete();
    for (TFTable *t : {dm->taPohledy, dm->taPohlData, dm->taPohlSloupce}) {
        t->SetMasterSource(nullptr);
        EXPECT_EQ(t->RecordCount(), 0) << t->TableName().toStdString();
    }
}

} // namespace
