/*
 * Runs the cascade update on two real tables in a temporary directory: trips carry kilometres,
 * vehicles hold their sums. The fixture tests change a trip, describe the change with km() and
 * pass it to UpdateRelatedRecords, then check the totals, the error raised and the state left on
 * the vehicle table. The remaining tests cover what surrounds a failed save, namely the question
 * to the user and the report of a duplicate key, and the order in which modules are asked for a
 * form. Handlers installed globally are taken out again before their test ends.
 */
#include "data/Cascade.h"
#include "data/AgendaForms.h"
#include "data/Nesrovnalosti.h"
#include "data/RecordErrors.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Vehicles keep the kilometres of their trips.
class CascadeFixture : public testing::Test
{
protected:
    // The database comes first because make() hands it to each table. Both vehicles start at 0 km,
    // so a later total is exactly what the cascade has added.
    void SetUp() override
    {
        db = std::make_unique<TDatabase>(dir.path());
        vozidla = make(QStringLiteral("VOZIDLA.DB"), {{"Id", "I"}, {"Km", "N"}}, QStringLiteral("Id"));
        // The missing-master error quotes this component name, not the table's file name.
        vozidla->Name = QStringLiteral("taVozidla");
        jizdy = make(QStringLiteral("JIZDY.DB"), {{"Id", "I"}, {"Vozidlo", "I"}, {"Km", "N"}}, QStringLiteral("Id"));
        for (int id : {1, 2}) {
            vozidla->Append();
            vozidla->FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
            vozidla->FieldByName(QStringLiteral("Km"))->SetAsFloat(0);
            vozidla->Post();
        }
    }
    // Defines the fields and the primary key before creating the table, then opens it. The caller
    // owns the result, which keeps a plain pointer to db and so must not outlive it.
    std::unique_ptr<TFTable>
    make(const QString &name, std::initializer_list<std::pair<const char *, const char *>> fields, const QString &key)
    {
        auto t = std::make_unique<TFTable>(db.get());
        t->SetTableName(name);
        for (const auto &[field, code] : fields)
            t->FieldDefs().AddCode(QLatin1String(field), QLatin1String(code));
        t->IndexDefs().Add(QString(), key, ixPrimary | ixUnique);
        t->CreateTable();
        t->ConfirmUsrPost = false;
        t->ConfirmUsrDelete = false;
        t->Open();
        return t;
    }
    // Describes the change of the trip that jizdy stands on. It takes oldValues as they are at the
    // call, so a test must set them first.
    TCascadeUpdate km(bool deleting = false)
    {
        TCascadeUpdate u;
        u.KeyFields = QStringLiteral("Id");
        // Counted from zero, field 1 of a trip is Vozidlo; its value is looked up in the vehicle's
        // Id.
        u.KeyIndexes = {1};
        u.SourceField = jizdy->FieldByName(QStringLiteral("Km"));
        u.TargetFieldName = QStringLiteral("Km");
        u.OldValues = oldValues;
        u.Deleting = deleting;
        u.Additive = true;
        u.MustExist = true;
        return u;
    }
    double total(int vozidlo)
    {
        return vozidla->Lookup(QStringLiteral("Id"), vozidlo, QStringLiteral("Km")).toDouble();
    }

    // Members are destroyed in reverse order: the tables go before the database they point to, and
    // the directory goes last, after the files in it are closed.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> vozidla;
    std::unique_ptr<TFTable> jizdy;
    // The trip as it stood before the change, or nothing for a new trip, which has no earlier
    // kilometres to take back.
    std::optional<QVariantList> oldValues;
    ScriptedMessages messages;
};

TEST_F(CascadeFixture, TripKilometresFollowTheirVehicle)
{
    struct Step
    {
        const char *what;
        int vozidlo;
        double km;
        bool deleting;
        double total1, total2;
    };
    // The rows build on each other and can't be reordered. Editing 120 to 150 km must give 150,
    // not 270, so the old 120 is taken off first; the move takes 150 from vehicle 1 and gives it
    // to vehicle 2.
    const Step steps[] = {
        {"new trip of 120 km", 1, 120, false, 120, 0},
        {"edited to 150 km", 1, 150, false, 150, 0},
        {"moved to the other vehicle", 2, 150, false, 0, 150},
        {"deleted", 2, 150, true, 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (jizdy->IsEmpty()) {
            jizdy->Append();
            jizdy->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
            oldValues.reset();
        } else if (!s.deleting) {
            jizdy->Edit();
            // Taken before the new values are assigned below; later it would hold the new
            // kilometres and the old ones could not be subtracted.
            oldValues = GetRecordAsVariant(*jizdy);
        }
        if (!s.deleting) {
            jizdy->FieldByName(QStringLiteral("Vozidlo"))->SetAsInteger(s.vozidlo);
            jizdy->FieldByName(QStringLiteral("Km"))->SetAsFloat(s.km);
            jizdy->Post();
        }
        // In the last step the trip is still in its table; only the Deleting flag says that its
        // 150 km are to be taken off.
        UpdateRelatedRecords(*vozidla, km(s.deleting));
        EXPECT_TRUE(IsCascadeIdle());
        EXPECT_EQ(total(1), s.total1);
        EXPECT_EQ(total(2), s.total2);
        // The deleting step skips the edit branch above, so it relies on this snapshot: vehicle 2
        // with 150 km.
        oldValues = GetRecordAsVariant(*jizdy);
    }
}

TEST_F(CascadeFixture, AMissingMasterIsAnErrorOnlyWhenItMustExist)
{
    jizdy->Append();
    jizdy->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
    // Only vehicles 1 and 2 exist, so key 9 finds no master, filter or not.
    jizdy->FieldByName(QStringLiteral("Vozidlo"))->SetAsInteger(9);
    jizdy->FieldByName(QStringLiteral("Km"))->SetAsFloat(10);
    jizdy->Post();
    TCascadeUpdate u = km();
    u.MustExist = false; // a payment that pays no receivable
    EXPECT_NO_THROW(UpdateRelatedRecords(*vozidla, u));
    // The filter is set only to see that it is still on, with the same text, after the update has
    // failed.
    vozidla->SetFilter(QStringLiteral("Id = 2"));
    vozidla->SetFiltered(true);
    try {
        UpdateRelatedRecords(*vozidla, km());
        FAIL() << "no error";
    } catch (const ECascadeError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Neexistuje nadřízený záznam - taVozidla"));
    }
    EXPECT_TRUE(IsCascadeIdle());
    EXPECT_TRUE(vozidla->Filtered());
    EXPECT_EQ(vozidla->Filter(), QStringLiteral("Id = 2"));
    EXPECT_FALSE(vozidla->ConfirmUsrPost);
    EXPECT_EQ(total(1), 0);
}

TEST_F(CascadeFixture, AMasterLockedByAnotherUserNamesTheUser)
{
    // Turned on, unlike in make(), so that the check at the end can tell a restored setting from
    // one left off.
    vozidla->ConfirmUsrPost = true;
    TLockHooks hooks;
    // Refuses each lock in another user's name, so the update fails before it can change the
    // vehicle.
    hooks.LockRecord = [](const QString &, const QString &table, const QString &) {
        throw EDBEngineError::recordLocked(table, QStringLiteral("Novák"));
    };
    db->SetLockHooks(hooks);
    jizdy->Append();
    jizdy->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
    jizdy->FieldByName(QStringLiteral("Vozidlo"))->SetAsInteger(1);
    jizdy->FieldByName(QStringLiteral("Km"))->SetAsFloat(10);
    try {
        UpdateRelatedRecords(*vozidla, km());
        FAIL() << "no error";
    } catch (const ERecordLocked &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Záznam uzamčen uživatelem Novák."));
    }
    EXPECT_EQ(vozidla->State(), dsBrowse);
    EXPECT_TRUE(vozidla->ConfirmUsrPost);
    EXPECT_TRUE(IsCascadeIdle());
    // An error other than a lock conflict yields an empty text.
    EXPECT_EQ(LockConflictMessage(EDBEngineError(DbErrorCode::KeyViolation, QStringLiteral("x"))), QString());
}

TEST_F(CascadeFixture, SavingWithoutTheUpdateIsTheUsersChoice)
{
    messages.Answer(IDNO);
    EXPECT_THROW(
        ConfirmSaveWithoutUpdate(QStringLiteral("Kniha jízd"), QStringLiteral("VOZIDLA"), QStringLiteral("Chyba.")),
        EAbort);
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(
        messages.Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce VOZIDLA. Chyba.\r\n")));
    // Answering yes brings two more messages, the question and then a warning, which makes three
    // with the refused one before.
    messages.Answer(IDYES);
    EXPECT_TRUE(
        ConfirmSaveWithoutUpdate(QStringLiteral("Kniha jízd"), QStringLiteral("VOZIDLA"), QStringLiteral("Chyba.")));
    ASSERT_EQ(messages.Asked().size(), 3u);
    EXPECT_EQ(messages.Last().Kind, MessageKind::Warning);
}

// A duplicate compound key: one discrepancy, the first key field focused, no further message.
TEST_F(CascadeFixture, AKeyViolationBecomesOneDiscrepancy)
{
    auto t = make(QStringLiteral("POLOZKY.DB"), {{"Doklad", "I"}, {"Radek", "I"}}, QStringLiteral("Doklad;Radek"));
    t->DisplayLabel = QStringLiteral("Položky");
    t->OnPostError = HandleKeyViolation;
    QStringList shown;
    QStringList focused;
    // Stands in for the window: it records the caption and the first entry, and returns a default
    // answer without waiting for anyone.
    TNesrovnalostiServices::Window = [&](TNesrovnalostiModel &model) {
        shown << model.Caption() + QLatin1Char('|') + model.Entry(0).Text;
        return TNesrovnalostiAnswer{};
    };
    TNesrovnalostiServices::FocusField = [&](TField &field) { focused << field.FieldName(); };
    // The second record repeats key 1;1 but is left unposted, so the violation arises in the Post
    // checked below.
    for (int i = 0; i < 2; ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("Doklad"))->SetAsInteger(1);
        t->FieldByName(QStringLiteral("Radek"))->SetAsInteger(1);
        if (i == 0)
            t->Post();
    }
    EXPECT_THROW(t->Post(), EAbort);
    // Both handlers refer to local variables and must be gone before the test returns.
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusField.Reset();
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("Nesrovnalosti - Položky|Hodnota klíčového údaje je již použitá v jiném "
                                         "záznamu. Zadejte jinou hodnotu klíčového údaje.")});
    EXPECT_EQ(focused, QStringList{QStringLiteral("Doklad")});
    // The record stays in insert state, so the user can correct the key and post again.
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_TRUE(messages.Asked().empty());
}

TEST(AgendaForms, OpenersAreAskedInModuleOrder)
{
    QStringList asked;
    auto opener = [&](const char *name, bool knows) {
        return [&asked, name, knows](const QString &className, bool &activated, bool open, bool &known) -> TForm * {
            asked << QLatin1String(name);
            known = knows && className.compare(QLatin1String("TfmMzdy"), Qt::CaseInsensitive) == 0;
            activated = known && open;
            return nullptr;
        };
    };
    // Payroll is registered first yet asked second: the order follows the modules, not the
    // registration.
    SetAgendaFormOpener(TAgendaModule::Payroll, opener("M", true));
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, opener("L", false));
    bool activated = true;
    bool known = true;
    // The form is asked for without opening, so it comes back known but not activated, although
    // both flags went in as true.
    EXPECT_EQ(GetAgendaForm(QStringLiteral("tfmmzdy"), activated, false, known), nullptr);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("L"), QStringLiteral("M")}));
    EXPECT_TRUE(known);
    EXPECT_FALSE(activated);
    SetAgendaFormOpener(TAgendaModule::Payroll, {});
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, {});
}

// A form that is not open is still known to its module: the modules asked after it (which do not know it)
// must not take that back, or the controls that open it lose their link.
TEST(AgendaForms, TheModuleThatKnowsAClosedFormAnswersForIt)
{
    QStringList asked;
    auto opener = [&](const char *name, bool knows) {
        return [&asked, name, knows](const QString &, bool &activated, bool, bool &known) -> TForm * {
            asked << QLatin1String(name);
            known = knows;
            activated = false;
            return nullptr;
        };
    };
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, opener("L", true));
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, opener("G", false));
    bool activated = true;
    bool known = false;
    EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmCPokladna"), activated, false, known), nullptr);
    EXPECT_TRUE(known);
    // The search stops at the first module that knows the form. Had G been asked too, it would
    // have set known back to false.
    EXPECT_EQ(asked, QStringList{QStringLiteral("L")});
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, {});
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, {});
}

} // namespace
