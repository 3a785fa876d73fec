/*
 * Checks how the groups stored in LSKZPV11 are loaded, counted, switched and printed. A test
 * usually replaces the installed groups with its own, collects March into a work table, loads the
 * list and lets CountSkZazPv write the counts into the loaded groups, whose captions then show
 * them. The expected numbers come from the documents and VAT types of VatFixture, so a change
 * there shifts the counts and sums here.
 */
#include "VatFixture.h"

#include "ledger/DataModL.h"
#include "ledger/vat/SkZazPv.h"
#include "ledger/vat/ZazPvDPH.h"
#include "ledger/vat/ZazPvReport.h"

#include "platform/report/TPreparedReport.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// The texts of a prepared page in their order.
QString pageText(const TPreparedReport &report, int page)
{
    QStringList texts;
    for (const TPageText &t : report.Page(page).Texts)
        texts << t.Text;
    // The bar keeps neighbouring texts apart, so a test can match two adjacent ones, such as
    // 350,00|493,50.
    return texts.join(u'|');
}

// One line per group in list order; a subgroup gets its parent's code appended, as in " < U",
// which shows that Nadrazena was linked.
QStringList captions(const TSkZazPvList &list)
{
    QStringList rows;
    for (const auto &g : list.Groups())
        rows << g->GetCaption() + (g->Nadrazena ? QStringLiteral(" < ") + g->Nadrazena->Skupina : QString());
    return rows;
}

} // namespace

class SkZazPv : public VatFixture
{
protected:
    // Stores one group through bound values, so a condition full of quotes reaches the table
    // unchanged. An invalid QVariant as verze stores NULL, which is not the same as version 0.
    // Tisknout starts at 1 for each group, and the print mark test relies on that.
    static void addGroup(int poradi, const char *skupina, const char *nadskupina, const char *radky, const char *nazev,
                         QVariant verze, const char *podminka)
    {
        QVariantMap row{{"Poradi", poradi},
                        {"Skupina", QString::fromUtf8(skupina)},
                        {"Nadskupina", QString::fromUtf8(nadskupina)},
                        {"Radky", QString::fromUtf8(radky)},
                        {"Tisknout", 1},
                        {"Nazev", QString::fromUtf8(nazev)},
                        {"VerzeSestavy", verze},
                        {"Podminka", QString::fromUtf8(podminka)}};
        // QVariantMap is sorted by key, and keys() and values() follow the same order, so the n-th
        // mark belongs to the n-th column.
        QStringList marks(row.size(), QStringLiteral("?"));
        db().ExecSQL(QStringLiteral("INSERT INTO LSKZPV11 (%1) VALUES (%2)")
                         .arg(row.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     row.values());
    }
    // The work table of March with the fixture's documents, closed.
    std::unique_ptr<TFTable> collected()
    {
        auto work = CreateZazPvDPHTable(db(), workFolder());
        work->Open();
        EXPECT_TRUE(CollectZazPvDPH(db(), *work, {QStringLiteral("13"), {day(1), day(31)}, false}));
        work->Close();
        return work;
    }
};

// Loads five groups that differ in parent, lines, report version and condition, then checks
// captions, titles, joined conditions and report names after one count.
TEST_F(SkZazPv, GroupsCountTheRowsTheirConditionsAndTheirParentsSelect)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        db().ExecSQL(QStringLiteral("DELETE FROM LSKZPV11"));
        // a child listed before its parent
        addGroup(1, "UZ", "U", "1", "základní sazba", 0, "Sazba = 'Z'");
        addGroup(2, "U", "", "1-2", "uskutečněná plnění", QVariant(), "Plneni = 'U'");
        // An empty condition adds nothing to the parent's, so this group must count the same 5
        // rows as U.
        addGroup(3, "UV", "U", "", "vše uskutečněné", 2, "");
        addGroup(4, "EU", "", "3, 43", "pořízení z EU", 1, "EU AND Plneni = 'P'");
        addGroup(5, "VSE", "", "", "všechny záznamy", 4, "");
        auto work = collected();
        TSkZazPvList list = TSkZazPvList::Load(dmL(), QStringLiteral("13"));
        ASSERT_TRUE(CountSkZazPv(db(), *work, list));
        EXPECT_EQ(captions(list),
                  QStringList({"základní sazba, ř. 1 (3) < U", "uskutečněná plnění, ř. 1-2 (5)",
                               "vše uskutečněné (5) < U", "pořízení z EU, ř. 3, 43 (4)", "všechny záznamy (14)"}));
        // The title puts the parent's name first with a capital letter, while the caption above
        // uses the group's own name alone.
        EXPECT_EQ(list.Groups()[0]->GetTitle(), QStringLiteral("Uskutečněná plnění - základní sazba, ř. 1"));
        EXPECT_EQ(list.Groups()[0]->GetPodminka(), QStringLiteral("(Plneni = 'U')and(Sazba = 'Z')"));
        // VerzeSestavy picks the report: 0 gives the row report and 2 the one by days, while NULL
        // and 4 leave the name empty.
        EXPECT_EQ(list.Groups()[0]->Sestava, QStringLiteral("ZazPvDPHv0.QR2"));
        EXPECT_EQ(list.Groups()[1]->Sestava, QString());
        EXPECT_EQ(list.Groups()[2]->Sestava, QStringLiteral("ZazPvDPHv0PoDnech.QR2"));
        EXPECT_EQ(list.Groups()[4]->Sestava, QString());
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// The second group carries a second statement after its condition; the count must stop there with
// one message and leave LSDPH as it was.
TEST_F(SkZazPv, AStoredConditionOutsideTheGrammarIsRefusedNamingTheGroup)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        db().ExecSQL(QStringLiteral("DELETE FROM LSKZPV11"));
        addGroup(1, "U", "", "1", "uskutečněná plnění", 0, "Plneni = 'U'");
        addGroup(2, "X", "U", "", "upravená skupina", 0, "Sazba = 'Z'; DELETE FROM LSDPH");
        addGroup(3, "P", "", "40", "přijatá plnění", 0, "Plneni = 'P'");
        // Taken before the count, so that the comparison at the end would show a deletion from
        // LSDPH.
        const int types = db().SelectValue(QStringLiteral("SELECT COUNT(*) FROM LSDPH")).toInt();
        auto work = collected();
        TSkZazPvList list = TSkZazPvList::Load(dmL(), QStringLiteral("13"));
        // A refused condition does not make the count return false; the message and the group's
        // mark are what report it.
        EXPECT_TRUE(CountSkZazPv(db(), *work, list));
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(
            messages->Last().Text,
            QStringLiteral("Chyba v podmínce '(Plneni = 'U')and(Sazba = 'Z'; DELETE FROM LSDPH)' pro výběr záznamů "
                           "do\nskupiny záznamní povinnosti 'Uskutečněná plnění - upravená skupina'."));
        // the refused group is marked, the later ones stay uncounted, nothing was run
        EXPECT_EQ(captions(list), QStringList({"uskutečněná plnění, ř. 1 (5)", "upravená skupina (chyba) < U",
                                               "přijatá plnění, ř. 40 ()"}));
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT COUNT(*) FROM LSDPH")).toInt(), types);
    });
}

// The switch must reach both the loaded group and its stored row, and must leave the neighbouring
// group alone.
TEST_F(SkZazPv, APrintMarkIsSwitchedInTheGroupTable)
{
    inCompany("P", [&] {
        db().ExecSQL(QStringLiteral("DELETE FROM LSKZPV11"));
        addGroup(1, "U", "", "1", "uskutečněná plnění", 0, "Plneni = 'U'");
        addGroup(2, "P", "", "40", "přijatá plnění", 0, "Plneni = 'P'");
        TSkZazPvList list = TSkZazPvList::Load(dmL(), QStringLiteral("13"));
        SwitchSkZazPvTisknout(dmL(), QStringLiteral("13"), *list.Groups()[1]);
        EXPECT_FALSE(list.Groups()[1]->Tisknout);
        // A second load reads the table again, so the mark seen here cannot come from the object
        // changed above.
        TSkZazPvList again = TSkZazPvList::Load(dmL(), QStringLiteral("13"));
        EXPECT_TRUE(again.Groups()[0]->Tisknout);
        EXPECT_FALSE(again.Groups()[1]->Tisknout);
    });
}

// Keeps the groups the company was created with, so an installed condition the parser cannot read
// shows up here.
TEST_F(SkZazPv, TheInstalledGroupsCountWithoutARefusal)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = collected();
        // Both versions are counted over the same work table, which was collected for version 13.
        for (const char *verze : {"11", "13"}) {
            TSkZazPvList list = TSkZazPvList::Load(dmL(), QString::fromLatin1(verze));
            EXPECT_FALSE(list.Groups().empty()) << verze;
            EXPECT_TRUE(CountSkZazPv(db(), *work, list));
            for (const auto &g : list.Groups())
                EXPECT_NE(g->PocetText, QStringLiteral("chyba")) << g->GetPodminka().toStdString();
        }
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// Prepares one group with two layouts, first row by row and then summed by day, changing nothing
// but the layout name in between.
TEST_F(SkZazPv, AGroupReportPrintsItsRowsOrTheirSumsPerDay)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        db().ExecSQL(QStringLiteral("DELETE FROM LSKZPV11"));
        addGroup(1, "U", "", "1", "uskutečněná plnění", 0, "Plneni = 'U' AND Sazba = 'Z'");
        auto work = collected();
        TSkZazPvList list = TSkZazPvList::Load(dmL(), QStringLiteral("13"));
        // A reference into the list, which therefore has to outlive it. No count is run first: the
        // title and the parsed condition are there after the load.
        const TSkZazPv &group = *list.Groups()[0];
        const QString reports = root.filePath(QStringLiteral("Sestavy"));
        TZazPvReport report{group.Sestava,
                            group.GetTitle(),
                            QStringLiteral("1.3.2026 až 31.3.2026"),
                            QStringLiteral("Pekárna s.r.o."),
                            true,
                            group.GetPodminkaSql()};
        const auto pages = PrepareZazPvReport(db(), *work, report, reports);
        ASSERT_EQ(pages->PageCount(), 1);
        const QString text = pageText(*pages, 0);
        // the rows by VAT date, with their sum
        EXPECT_LT(text.indexOf(QStringLiteral("PO0004")), text.indexOf(QStringLiteral("BV0001")));
        EXPECT_LT(text.indexOf(QStringLiteral("BV0001")), text.indexOf(QStringLiteral("VF0001")));
        EXPECT_TRUE(text.contains(QStringLiteral("Uskutečněná plnění"))) << text.toStdString();
        // Bases 50 + 300 + 2000 make 2350 and taxes 10.50 + 63 + 420 make 493.50. Only the end of
        // the base is matched, so the thousands separator does not matter.
        EXPECT_TRUE(text.endsWith(QStringLiteral("350,00|493,50"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("VF0002")));
        EXPECT_TRUE(QFile::exists(QDir(reports).filePath(QStringLiteral("ZazPvDPHv0.QR2"))));

        report.Sestava = QStringLiteral("ZazPvDPHv0PoDnech.QR2");
        const auto days = PrepareZazPvReport(db(), *work, report, reports);
        const QString dayText = pageText(*days, 0);
        EXPECT_TRUE(dayText.contains(QStringLiteral("20.3.2026"))) << dayText.toStdString();
        // PO0004 is the document of 20 March: its day must appear in the sums but its number must
        // not.
        EXPECT_FALSE(dayText.contains(QStringLiteral("PO0004")));
    });
}
