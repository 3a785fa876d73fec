/*
 * Exercises the company tables through a real database: ids, saving and loading, deleting, the
 * lists a station sees, the backup reminder and the company that is currently open. Most cases
 * store companies with the fixture's helpers, act through TBoFirma, TBoFirmy or the table objects,
 * and then look at the rows or at a freshly loaded object. The failure cases provoke an error in
 * the middle of an operation and check that the earlier state is still there. The tests run as
 * station "S1", so what a company list holds depends on the stations stored with each company.
 */
#include "CompanyFixture.h"
#include "data/users/OpenCompany.h"

#include "data/bo/TIdList.h"
#include "data/company/BackupDue.h"
#include "data/company/TBoFirmy.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {
class FirmaTable : public CompanyFixture
{
protected:
    // The company's own table is keyed by Id and the dependent tables by FirmaId. Table and column
    // names can't be bound as parameters, so they are put into the text, and they come only from
    // literals in these tests.
    int count(const char *table, int firmaId)
    {
        const char *column = QByteArray(table) == "GFIRMY" ? "Id" : "FirmaId";
        TSqlStatement st(
            DbFirma().Database(),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(QLatin1String(table), QLatin1String(column)));
        st.bind(1, firmaId);
        // The count has to be fetched with a step before it is read. Parameters are numbered from
        // 1 but result columns from 0.
        st.step();
        return int(st.columnInt64(0));
    }
    QStringList stations(int id)
    {
        TFirmaData data;
        DbFirma().ReadFirma(id, data);
        return data.NaStanicich;
    }
};

TEST_F(FirmaTable, NewIdSkipsTheCommonRightsCompany)
{
    // On an empty table the first id is 2, as 1 is kept free. Afterwards the new id follows the
    // highest one in use: with rows 2 and 7 it is 8, and the gap from 3 to 6 is not filled. Id 0
    // asks WriteFirma to take such a new id.
    EXPECT_EQ(DbFirma().NewId(), 2);
    TBoFirma firma(&DbFirma());
    fill(firma, QStringLiteral("A"), false, {});
    EXPECT_EQ(firma.Save(), 2);
    EXPECT_EQ(DbFirma().WriteFirma(7, firma), 7);
    EXPECT_EQ(DbFirma().NewId(), 8);
    EXPECT_EQ(DbFirma().WriteFirma(0, firma), 8);
    EXPECT_EQ(DbFirma().WriteFirma(5, firma), 5); // a given id without a row is inserted
    EXPECT_TRUE(DbFirma().TablesExist());
}

TEST_F(FirmaTable, SaveAndLoadEveryField)
{
    TBoFirma firma(&DbFirma());
    fill(firma, QStringLiteral("Pekárna"), true, {QStringLiteral("S2"), QStringLiteral("S1")});
    firma.DatumOtevUcetKnih = QDate(2024, 1, 1);
    // The 120 milliseconds must come back too, since the whole data is compared for equality.
    firma.KdyPouziti = QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9, 120));
    firma.PlatDPH = true;
    firma.AktualJazVer = true;
    firma.UTO = QStringLiteral("U1");
    firma.BaUcet = QStringLiteral("2400123456");
    firma.NazevBaUctu = QStringLiteral("Hlavní účet"); // five characters wide
    firma.Poznamka = QStringLiteral("řádek 1\r\nřádek 2");
    firma.Ulice = QStringLiteral("Nádražní");
    const int id = firma.Save();
    ASSERT_EQ(id, 2);

    TBoFirma loaded(&DbFirma());
    loaded.SetId(id);
    loaded.Load();
    // Starts from what was saved and changes only what storing alters: the account name is cut to
    // five characters and the stations come back sorted.
    TFirmaData expected = firma;
    expected.NazevBaUctu = QStringLiteral("Hlavn");
    expected.NaStanicich = {QStringLiteral("S1"), QStringLiteral("S2")}; // in key order
    EXPECT_EQ(static_cast<const TFirmaData &>(loaded), expected);

    TBoFirma missing(&DbFirma());
    missing.SetId(99);
    // Loading an id without a row has to clear the object, so an old name is planted first.
    missing.Nazev = QStringLiteral("staré");
    missing.Load();
    EXPECT_TRUE(missing.Nazev.isEmpty());
    EXPECT_FALSE(DbFirma().ReadFirma(99, expected));
}

TEST_F(FirmaTable, StationsAreReplacedOnEveryWrite)
{
    TBoFirma firma(&DbFirma());
    fill(firma, QStringLiteral("A"), true, {QStringLiteral("A"), QStringLiteral("B")});
    // The id is given, so the second write below meets its own row. It has to replace that row and
    // drop station "A", leaving one row and one station.
    ASSERT_EQ(DbFirma().WriteFirma(5, firma), 5);
    firma.NaStanicich = {QStringLiteral("B")};
    ASSERT_EQ(DbFirma().WriteFirma(5, firma), 5);
    EXPECT_EQ(stations(5), QStringList{QStringLiteral("B")});
    EXPECT_EQ(count("GFIRMY", 5), 1);
}

TEST_F(FirmaTable, AFailedWriteLeavesTheStoredCompanyWhole)
{
    TBoFirma firma(&DbFirma());
    fill(firma, QStringLiteral("A"), true, {QStringLiteral("S1")});
    const int id = firma.Save();
    // The same station twice breaks the station key after the company row was replaced.
    firma.Nazev = QStringLiteral("Nový název");
    firma.NaStanicich = {QStringLiteral("S2"), QStringLiteral("S2")};
    EXPECT_EQ(firma.Save(), -1);
    // The failed save also resets the object's id, so the stored company is read back with the id
    // kept from the first save.
    EXPECT_EQ(firma.Id(), -1);

    TBoFirma stored(&DbFirma());
    stored.SetId(id);
    stored.Load();
    EXPECT_EQ(stored.Nazev, QStringLiteral("A s.r.o."));
    EXPECT_EQ(stored.NaStanicich, QStringList{QStringLiteral("S1")});
}

TEST_F(FirmaTable, DeleteRemovesTheCompanyItsStationsAndItsUsersLinks)
{
    // The kept company has one station, so one row is expected for it in each of the four tables.
    // The deleted one has two stations, and both rows must go.
    const int keep = store(QStringLiteral("A"), true, {QStringLiteral("S1")});
    const int gone = store(QStringLiteral("B"), true, {QStringLiteral("S1"), QStringLiteral("S2")});
    TDatabase &db = DbFirma().Database();
    for (const int id : {keep, gone}) {
        db.ExecSQL(QStringLiteral("INSERT INTO GUSRFI (UserID, FirmaID) VALUES (1, ?)"), {id});
        db.ExecSQL(QStringLiteral("INSERT INTO GUSRRI (UserID, FirmaID, EntitaID, RightID) VALUES (1, ?, 10, 11)"),
                   {id});
    }
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.LoadForStation();
    // Positions count from 0, so this is the second company, "B". Delete also takes it out of the
    // loaded list, which is why the count falls to 1.
    firmy.Delete(*firmy.GetFirma(1));
    EXPECT_EQ(firmy.Count(), 1);
    for (const char *table : {"GFIRMY", "GFIRMAST", "GUSRFI", "GUSRRI"}) {
        EXPECT_EQ(count(table, gone), 0) << table;
        EXPECT_EQ(count(table, keep), 1) << table;
    }
}

TEST_F(FirmaTable, ADeleteThatFailsDeletesNothing)
{
    const int id = store(QStringLiteral("A"), true, {QStringLiteral("S1")});
    // Without this table the delete fails part of the way. The company and station rows must still
    // be there, so the steps have to be undone together.
    DbFirma().Database().ExecSQL(QStringLiteral("DROP TABLE GUSRRI"));
    EXPECT_ANY_THROW(DbFirma().Delete(id));
    EXPECT_EQ(count("GFIRMY", id), 1);
    EXPECT_EQ(count("GFIRMAST", id), 1);
}

TEST_F(FirmaTable, CompanyListGroupsOtherAttachedAndLocal)
{
    // Designations against id order, so that a sort by them would show.
    const int localHere = store(QStringLiteral("A lokální"), false, {QStringLiteral("S1")});
    const int attached = store(QStringLiteral("B síťová"), true, {QStringLiteral("S2"), QStringLiteral("S1")});
    const int other = store(QStringLiteral("C cizí"), true, {QStringLiteral("S2")});
    store(QStringLiteral("D lokální jinde"), false, {QStringLiteral("S2")});
    const int attached2 = store(QStringLiteral("0 síťová"), true, {QStringLiteral("S1")});
    // A network company with no station at all counts among the others.
    const int otherNobody = store(QStringLiteral("E nikoho"), true, {});

    const auto ids = [](const QList<TFirmaListEntry> &list) {
        QList<int> result;
        for (const TFirmaListEntry &e : list)
            result << e.Id;
        return result;
    };
    // The three flags ask for local, attached and other companies, in that order. The result
    // always runs other, attached, local, and by id within a group, whatever the designations are.
    // The local company of station "S2" appears in no list.
    TdbFirmy &firmy = DbFirmy();
    const QString s1 = QStringLiteral("S1");
    EXPECT_EQ(ids(firmy.GetFirmaList(true, true, true, s1)),
              (QList<int>{other, otherNobody, attached, attached2, localHere}));
    EXPECT_EQ(ids(firmy.GetFirmaList(true, true, false, s1)), (QList<int>{attached, attached2, localHere}));
    EXPECT_EQ(ids(firmy.GetFirmaList(false, false, true, s1)), (QList<int>{other, otherNobody}));
    EXPECT_EQ(firmy.GetFirmaList(false, true, false, s1).first(),
              (TFirmaListEntry{QStringLiteral("B síťová"), attached}));
    // The station id counts up to its first 38 characters.
    EXPECT_EQ(ids(firmy.GetFirmaList(true, false, false, s1 + QString(37, u'x'))), QList<int>{});
    // The id list is ordered by id alone and ignores the groups, so the local company, stored
    // first, comes first.
    EXPECT_EQ(firmy.GetFirmaIds(true, true, false, s1)->Ids(), (QList<int>{localHere, attached, attached2}));

    TBoFirmy list(&DbFirmy(), &DbFirma());
    list.LoadForStation();
    EXPECT_EQ(list.GetOznaceniList(),
              (QStringList{QStringLiteral("A lokální"), QStringLiteral("B síťová"), QStringLiteral("0 síťová")}));
    list.SortByOznaceni();
    EXPECT_EQ(list.GetOznaceniList(),
              (QStringList{QStringLiteral("0 síťová"), QStringLiteral("A lokální"), QStringLiteral("B síťová")}));
    EXPECT_EQ(list.FillOznaceniList(false, false, true, s1).size(), 2);
    EXPECT_EQ(list.Count(), 3); // the fill leaves the list alone
}

TEST_F(FirmaTable, FindAndUniqueDesignation)
{
    store(QStringLiteral("Firma"), false, {QStringLiteral("S1")});
    store(QStringLiteral("firma v2"), false, {QStringLiteral("S1")});
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.LoadForStation();
    // FindByOznaceni compares with case and finds nothing here, while FindByOznaceniText ignores
    // it.
    EXPECT_EQ(firmy.FindByOznaceni(QStringLiteral("firma")), nullptr);
    ASSERT_NE(firmy.FindByOznaceniText(QStringLiteral("FIRMA V2")), nullptr);
    EXPECT_EQ(firmy.FindByOznaceniText(QStringLiteral("FIRMA V2"))->Oznaceni, QStringLiteral("firma v2"));
    // "Firma" is taken, and "Firma v2" is taken as well because "firma v2" differs only in case,
    // so the first free name is "Firma v3". A name that is not in use is returned unchanged.
    EXPECT_EQ(firmy.MakeUniqueOznaceni(QStringLiteral("Firma")), QStringLiteral("Firma v3"));
    EXPECT_EQ(firmy.MakeUniqueOznaceni(QStringLiteral("Jiná")), QStringLiteral("Jiná"));
    const std::unique_ptr<TBoFirma> loaded = firmy.LoadFirma(firmy.GetId(0));
    EXPECT_EQ(loaded->Oznaceni, QStringLiteral("Firma"));
}

struct DueCase
{
    const char *name;
    QDateTime kdyPouziti;
    bool due;
};

TEST(BackupDue, SevenDaysAfterTheLastBackup)
{
    // The last use is compared with the last backup, not with the current time. Seven days from
    // March 1, 00:00 end on March 8, 00:00, and only a use after that moment makes a backup due.
    const QDateTime zaloha(QDate(2024, 3, 1), QTime(0, 0));
    const DueCase cases[] = {
        {"used long after", QDateTime(QDate(2024, 3, 10), QTime(0, 0)), true},
        {"used on the seventh day", QDateTime(QDate(2024, 3, 8), QTime(0, 0)), false},
        {"a minute past seven days", QDateTime(QDate(2024, 3, 8), QTime(0, 1)), true},
        {"never used", QDateTime(), false},
    };
    for (const DueCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBackupDueAt(zaloha, c.kdyPouziti, 7), c.due) << c.kdyPouziti.toString().toStdString();
    }
    // Used but never backed up.
    EXPECT_TRUE(IsBackupDueAt(QDateTime(), QDateTime(QDate(2024, 3, 8), QTime(0, 0)), 7));
}

TEST_F(FirmaTable, BackupDueOfTheCompaniesThisStationSees)
{
    param->SetIntervalProZalohy(7);
    // The backup is fixed at March 1, so with the interval of 7 a use on day 8 is just within the
    // limit and a use on day 10 is past it.
    const auto storeUsed = [&](const QString &oznaceni, bool sitova, const QString &station, int usedDay) {
        TBoFirma firma(&DbFirma());
        fill(firma, oznaceni, sitova, {station});
        firma.KdyZaloha = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        firma.KdyPouziti = QDateTime(QDate(2024, 3, usedDay), QTime(0, 0));
        return firma.Save();
    };
    const int fresh = storeUsed(QStringLiteral("A"), false, QStringLiteral("S1"), 8);
    storeUsed(QStringLiteral("B"), true, QStringLiteral("S2"), 10); // due, but not seen here
    // LoadForStation is not called on this list. IsBackupDue follows the stored companies, as its
    // answer changes below once another company is saved.
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    EXPECT_FALSE(firmy.IsBackupDue());
    const int due = storeUsed(QStringLiteral("C"), true, QStringLiteral("S1"), 10);
    EXPECT_TRUE(firmy.IsBackupDue());

    TIdList ids;
    ids.Add(fresh);
    ids.Add(99); // no row: skipped
    EXPECT_FALSE(DbFirmy().IsAnyBackupDue(ids, 7));
    ids.Add(due);
    EXPECT_TRUE(DbFirmy().IsAnyBackupDue(ids, 7));
    // With nine days the limit falls on March 10, exactly the day of use, so nothing is due.
    EXPECT_FALSE(DbFirmy().IsAnyBackupDue(ids, 9));

    TBoFirma firma(&DbFirma());
    firma.SetId(due);
    firma.Load();
    EXPECT_TRUE(firma.IsBackupDue());
}

TEST_F(FirmaTable, TheOpenCompanyAndItsFolders)
{
    EXPECT_FALSE(IsFirmaOpen());
    EXPECT_EQ(GetVzoryDir(), root.filePath(QStringLiteral("NET/DATAPRG/Vzory")));
    EXPECT_EQ(FirmaSubjectNoun(CurrentFirma(), 2), QStringLiteral("firmy"));
    // The fixture has already created the company objects, and a second creation is refused.
    EXPECT_THROW(CreateCompanyObjects(), Exception);

    const int id = store(QStringLiteral("Sit"), true, {QStringLiteral("s1")});
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    // The loaded company is handed over to the program here. The reference taken below is good
    // only until SetCurrentFirma(nullptr).
    SetCurrentFirma(firmy.LoadFirma(id));
    ASSERT_TRUE(IsFirmaOpen());
    const TBoFirma &firma = *CurrentFirma();
    EXPECT_TRUE(firma.IsOnThisStation()); // station ids compare without case
    // A network company has its data under NET and also a local folder. The templates move from
    // the program's folder to the company's once it is open.
    EXPECT_EQ(firma.GetDataDir(), root.filePath(QStringLiteral("NET/DATA/Sit")));
    EXPECT_EQ(firma.GetLocalDataDir(), root.filePath(QStringLiteral("DATA/Sit")));
    EXPECT_EQ(GetVzoryDir(), root.filePath(QStringLiteral("NET/DATA/Sit/Vzory")));
    EXPECT_EQ(firma.GetLogoFileName(), root.filePath(QStringLiteral("NET/DATA/Sit/logo.bmp")));
    EXPECT_FALSE(firma.DataExist());
    SetCurrentFirma(nullptr);
    EXPECT_FALSE(IsFirmaOpen());
}

TEST_F(FirmaTable, RightsChecksSeeTheOpenCompany)
{
    EXPECT_FALSE(OpenRightsCompany().has_value());
    const int id = store(QStringLiteral("Dum"), true, {QStringLiteral("s1")});
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    auto firma = firmy.LoadFirma(id);
    // The type is changed only on the loaded object and not saved, so the household kind seen
    // below comes from the open company and not from its row.
    firma->TypOrganizace = QStringLiteral("H");
    SetCurrentFirma(std::move(firma));
    const auto open = OpenRightsCompany();
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->Id, id);
    EXPECT_EQ(open->AccountingKind, TAccountingKind::akHousehold);
    SetCurrentFirma(nullptr);
    EXPECT_FALSE(OpenRightsCompany().has_value());
}
} // namespace
