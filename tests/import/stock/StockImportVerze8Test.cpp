#include "import/stock/StockImportVerze8.h"

#include "tests/support/ParadoxTestFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QDateTime>
#include <QDir>

#include <map>

namespace {

using StockImportVerze8 = StockProgram;

using TPxRows = std::vector<QVariantMap>;

// The old company folder of the previous Windows version: its stock tables under "SDATA/S", the folders
// and files spelled in other cases than the program asks for, as a copy from Windows may have them.
class OldCompany
{
public:
    OldCompany()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("SData/s"));
    }
    QString Folder() const { return m_dir.path(); }
    QString TablePath(const QString &file) const { return m_dir.filePath(QStringLiteral("SData/s/") + file); }

    void Add(const QString &file, const std::vector<TPxTestField> &layout, const TPxRows &rows)
    {
        TParadoxTestFile table(layout);
        for (const QVariantMap &row : rows)
            table.Append(row);
        table.Write(TablePath(file));
    }

private:
    QTemporaryDir m_dir;
};

QString czechMemo()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Čerstvé pečivo z kvásku, řádek %1. ").arg(i);
    return text;
}

// The tables of a small old company; those named in Missing are left out.
void addOldTables(OldCompany &old)
{
    const auto a = [](const char *name, int size) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Alpha, size}; };
    const auto n = [](const char *name) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Number}; };
    const auto l = [](const char *name) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Logical}; };
    const auto d = [](const char *name) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Date}; };
    const auto i = [](const char *name) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Long}; };
    const QDate posted(2025, 12, 31);
    old.Add(QStringLiteral("STypPoh.DB"), {a("TypPohybu", 5), a("Nazev", 30), a("Ucet", 6), l("PocStav"), l("Prijem"), l("Prevod")},
            {{{"TypPohybu", "PRI"}, {"Nazev", QStringLiteral("Příjem zboží")}, {"Ucet", "131"}, {"PocStav", false},
              {"Prijem", true}, {"Prevod", false}},
             {{"TypPohybu", "VYD"}, {"Nazev", QStringLiteral("Výdej")}, {"Ucet", "504"}, {"Prijem", false}}});
    old.Add(QStringLiteral("ssklady.db"), {a("Sklad", 5), a("Nazev", 30), a("StarePole", 10)},
            {{{"Sklad", "00001"}, {"Nazev", QStringLiteral("Hlavní sklad")}, {"StarePole", "x"}}});
    old.Add(QStringLiteral("SPOHYBY.DB"),
            {i("Klic"), a("DoklRada", 5), a("DoklCislo", 11), a("Agenda", 2), d("Datum"), a("Sklad", 5),
             a("PolozkaSkladu", 15), a("Nazev", 50), n("Mnozstvi"), l("Zauctovano"), a("DokladUct", 12),
             d("DatumUctA"), {QStringLiteral("Zmeneno"), TPxFieldKind::Timestamp}},
            {{{"Klic", 7}, {"DoklRada", "PR"}, {"DoklCislo", "1"}, {"Agenda", "SO"}, {"Datum", QDate(2025, 3, 1)},
              {"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Nazev", QStringLiteral("Rohlík")}, {"Mnozstvi", 120.0},
              {"Zauctovano", true}, {"DokladUct", "ID0007"}, {"DatumUctA", posted},
              {"Zmeneno", QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30))}},
             {{"Klic", 8}, {"DoklRada", "VY"}, {"DoklCislo", "1"}, {"Agenda", "SO"}, {"Datum", QDate(2025, 3, 2)},
              {"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Nazev", QStringLiteral("Rohlík")}, {"Mnozstvi", 20.5},
              {"Zauctovano", true}, {"DokladUct", "ID0008"}, {"DatumUctA", posted}}});
    old.Add(QStringLiteral("SKLOPERH.DB"),
            {a("DoklSRada", 5), a("DoklSCislo", 11), a("Text", 40), d("KdyUskutUP"), n("CelkemVlastni"),
             a("Uctovano", 1), a("DokladUctA", 12), d("DatumUctA")},
            {{{"DoklSRada", "PR"}, {"DoklSCislo", "1"}, {"Text", QStringLiteral("Příjemka pečiva")},
              {"KdyUskutUP", QDate(2025, 3, 1)}, {"CelkemVlastni", 360.0}, {"Uctovano", "A"}, {"DokladUctA", "ID0007"},
              {"DatumUctA", posted}}});
    old.Add(QStringLiteral("SKLOPERP.DB"),
            {a("DoklSRada", 5), a("DoklSCislo", 11), i("Klic"), a("Sklad", 5), a("PolozkaSkladu", 15), n("Mnozstvi"),
             l("Uctovano"), a("DokladUctA", 12), d("DatumUctA")},
            {{{"DoklSRada", "PR"}, {"DoklSCislo", "1"}, {"Klic", 41}, {"Sklad", "00001"}, {"PolozkaSkladu", "ROH"},
              {"Mnozstvi", 120.0}, {"Uctovano", true}, {"DokladUctA", "ID0007"}, {"DatumUctA", posted}}});
    old.Add(QStringLiteral("SREZERV.DB"), {i("Klic"), a("Sklad", 5), a("PolozkaSkladu", 15), n("Mnozstvi")},
            {{{"Klic", 12}, {"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Mnozstvi", 3.0}}});
    old.Add(QStringLiteral("SPARAMSKL.DB"), {a("Sklad", 5), l("EObchod"), a("EDoklRadaObj", 5), n("Marze")},
            {{{"Sklad", "00001"}, {"EObchod", true}, {"EDoklRadaObj", "EOBJ"}, {"Marze", 25.0}}});
    old.Add(QStringLiteral("SCENIK.DB"),
            {a("Sklad", 5), a("PolozkaSkladu", 15), a("Nazev", 50), n("Mnozstvi"), l("ENovinka"), l("ETip"),
             {QStringLiteral("EPopis"), TPxFieldKind::Memo, 20}, {QStringLiteral("PocetMistZ"), TPxFieldKind::Short}},
            {{{"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Nazev", QStringLiteral("Rohlík tukový")}, {"Mnozstvi", 99.5},
              {"ENovinka", true}, {"ETip", true}, {"EPopis", czechMemo()}, {"PocetMistZ", -2}}});
    old.Add(QStringLiteral("SVYRCIS.DB"), {i("Klic"), a("Sklad", 5), a("PolozkaSkladu", 15), a("VyrCislo", 30)},
            {{{"Klic", 3}, {"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"VyrCislo", "SN-001"}}});
    old.Add(QStringLiteral("SOBJH.DB"), {a("DoklSRada", 5), a("DoklSCislo", 11), a("Text", 40), a("Zdroj", 1)},
            {{{"DoklSRada", "OBJ"}, {"DoklSCislo", "1"}, {"Text", QStringLiteral("Objednávka mouky")}, {"Zdroj", "E"}}});
}

// Rows of a query, each its columns joined by " ".
QStringList rowsOf(TdmS &dm, const QString &sql)
{
    QStringList rows;
    TQuery q(dm.dbS());
    q.SetSQL(sql);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        QStringList columns;
        for (int c = 0; c < q.FieldCount(); ++c)
            columns << q.Fields(c)->AsString();
        rows << columns.join(QLatin1Char(' '));
    }
    return rows;
}

const QStringList kCaptions{
    QStringLiteral("Aktualizace dokladových řad"), QStringLiteral("Seznam typu pohybu"), QStringLiteral("Seznam skladů"),
    QStringLiteral("Seznam skupin"), QStringLiteral("Skladové pohyby"), QStringLiteral("Rezervace"),
    QStringLiteral("Skladové převody"), QStringLiteral("Parametry skladu"), QStringLiteral("Ceník"),
    QStringLiteral("Seznam výrobních čísel"), QStringLiteral("Objednávky"), QStringLiteral("Přijaté faktury"),
    QStringLiteral("Vydané faktury")};

QString missingTableBox(const OldCompany &old, const char *file)
{
    return QStringLiteral("Chyba při převodu dat z tabulky %1\nTabulka neexistuje.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(old.Folder() + QStringLiteral("/SDATA/S/") + QLatin1String(file))));
}

} // namespace

// Every record of every old table comes in under its captions in their order; fields the company's tables
// lack are left, a memo and the Czech letters come through, and the adjustments leave no movement or stock
// operation posted, the e-shop off and the orders the program's. A table the old company lacks is named
// in a box and keeps what it had. The key generators follow the copied keys.
TEST_F(StockImportVerze8, CopiesEveryTableWithItsAdjustments)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        OldCompany old;
        addOldTables(old);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKUPINY (Skupina) VALUES ('NAPOJE')"));

        QStringList captions;
        std::map<QString, QList<int>> progress;
        TImportProtocol protocol;
        EXPECT_TRUE(ImportSkladuVerze8(
            dm, old.Folder(),
            [&](int position, int total, const QString &file) {
                progress[QFileInfo(file).fileName()] << position << total;
                return true;
            },
            [&](const QString &caption) { captions << caption; }, protocol));
        EXPECT_EQ(captions, kCaptions);
        EXPECT_EQ(progress[QStringLiteral("SPOHYBY.DB")], (QList<int>{0, 2, 1, 2, 2, 2}));
        EXPECT_EQ(progress[QStringLiteral("ssklady.db")], (QList<int>{0, 1, 1, 1}));

        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT TypPohybu, Nazev, Ucet, Prijem FROM STYPPOH ORDER BY TypPohybu")),
                  (QStringList{QStringLiteral("PRI Příjem zboží 131 True"), QStringLiteral("VYD Výdej 504 False")}));
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Sklad, Nazev FROM SSKLADY")), QStringList{QStringLiteral("00001 Hlavní sklad")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Skupina FROM SSKUPINY")), QStringList{QStringLiteral("NAPOJE")});

        // the movements and stock operations keep their values and lose their posting
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic, DoklRada, Datum, Nazev, Mnozstvi, Zauctovano, DokladUct, "
                                            "DatumUctA FROM SPOHYBY ORDER BY Klic")),
                  (QStringList{QStringLiteral("7 PR 01.03.2025 Rohlík 120 False  "),
                               QStringLiteral("8 VY 02.03.2025 Rohlík 20,5 False  ")}));
        TQuery zmeneno(dm.dbS());
        zmeneno.SetSQL(QStringLiteral("SELECT Zmeneno FROM SPOHYBY WHERE Klic = 7"));
        zmeneno.Open();
        EXPECT_EQ(zmeneno.Fields(0)->AsDateTime(), QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30)));
        zmeneno.Close();
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT DoklSRada, Text, CelkemVlastni, Uctovano, DokladUctA, DatumUctA FROM SKLOPERH")),
                  QStringList{QStringLiteral("PR Příjemka pečiva 360 N  ")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic, Mnozstvi, Uctovano, DokladUctA, DatumUctA FROM SKLOPERP")),
                  QStringList{QStringLiteral("41 120 False  ")});

        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Sklad, EObchod, EDoklRadaObj, Marze FROM SPARAMSKL")),
                  QStringList{QStringLiteral("00001 False objpe 25")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT PolozkaSkladu, Nazev, Mnozstvi, ENovinka, EVyprodej, ETip, ENeodeslat, "
                                            "PocetMistZ FROM SCENIK")),
                  QStringList{QStringLiteral("ROH Rohlík tukový 99,5 False False False False -2")});
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT EPopis FROM SCENIK")).toString(), czechMemo());
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT DoklSRada, Text, Zdroj FROM SOBJH")),
                  QStringList{QStringLiteral("OBJ Objednávka mouky R")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic, VyrCislo FROM SVYRCIS")), QStringList{QStringLiteral("3 SN-001")});
        // the open tables show what was copied
        EXPECT_EQ(dm.taCenik->RecordCount(), 1);
        EXPECT_EQ(dm.taPohyby->RecordCount(), 2);

        // the tables the old company lacks: each named in a box and in the protocol, nothing else said
        const QStringList missing{missingTableBox(old, "SSKUPINY.DB"), missingTableBox(old, "SOBJP.DB"),
                                  missingTableBox(old, "SPFH.DB"),     missingTableBox(old, "SPFP.DB"),
                                  missingTableBox(old, "SVFH.DB"),     missingTableBox(old, "SVFP.DB")};
        QStringList boxes;
        for (const MessageRequest &box : messages->Asked()) {
            EXPECT_EQ(box.Kind, MessageKind::Error);
            boxes << box.Text;
        }
        EXPECT_EQ(boxes, missing);
        EXPECT_EQ(protocol, QStringList{QStringLiteral("Nastavení dokladových řad verze 8.xx")} + missing);

        // a new item, movement or reservation takes a key after the copied ones
        TdmLsys &lsys = *dm.Company().Lsys();
        EXPECT_GT(lsys.KeyGenNext(dm.taSklOperP->TableName()), 41);
        EXPECT_GT(lsys.KeyGenNext(dm.taPohyby->TableName()), 8);
        EXPECT_GT(lsys.KeyGenNext(dm.taCenikR->TableName()), 12);
        EXPECT_GT(lsys.KeyGenNext(dm.taCenikV->TableName()), 3);
    });
}

// An error in one table (a damaged file, a record the company's table refuses) is shown with the old
// table's path and the reason, leaves that table as it was and ends only it: the next tables are copied.
TEST_F(StockImportVerze8, AnErrorEndsOnlyItsTable)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        OldCompany old;
        addOldTables(old);
        // the movements' header counts a record more than its blocks hold
        PatchTestFile(old.TablePath(QStringLiteral("SPOHYBY.DB")), 6, LittleEndianBytes(3, 4));
        // the price list holds the same card twice
        const auto a = [](const char *name, int size) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Alpha, size}; };
        old.Add(QStringLiteral("SCENIK.DB"), {a("Sklad", 5), a("PolozkaSkladu", 15), a("Nazev", 50)},
                {{{"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Nazev", "A"}},
                 {{"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"Nazev", "B"}}});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, Nazev) VALUES (1, 'stávající')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev) VALUES ('00009', 'X', 'stávající')"));

        TImportProtocol protocol;
        EXPECT_TRUE(ImportSkladuVerze8(dm, old.Folder(), {}, {}, protocol));

        QStringList boxes;
        for (const MessageRequest &box : messages->Asked())
            if (!box.Text.endsWith(QStringLiteral("\nTabulka neexistuje.")))
                boxes << box.Text;
        ASSERT_EQ(boxes.size(), 2);
        const QString pohyby = QDir::toNativeSeparators(old.TablePath(QStringLiteral("SPOHYBY.DB")));
        EXPECT_EQ(boxes[0], QStringLiteral("Chyba při převodu dat z tabulky %1\nTabulka %1: počet záznamů v blocích (2) "
                                           "neodpovídá hlavičce (3).")
                                .arg(pohyby));
        const QString cenik = QDir::toNativeSeparators(old.TablePath(QStringLiteral("SCENIK.DB")));
        EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Chyba při převodu dat z tabulky %1\nZáznam 2: ").arg(cenik)))
            << boxes[1].toStdString();
        EXPECT_TRUE(protocol.contains(boxes[0]));
        EXPECT_TRUE(protocol.contains(boxes[1]));

        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic, Nazev FROM SPOHYBY")), QStringList{QStringLiteral("1 stávající")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT PolozkaSkladu, Nazev FROM SCENIK")),
                  QStringList{QStringLiteral("X stávající")});
        // the tables between and after them came in
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic FROM SREZERV")), QStringList{QStringLiteral("12")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT VyrCislo FROM SVYRCIS")), QStringList{QStringLiteral("SN-001")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Zdroj FROM SOBJH")), QStringList{QStringLiteral("R")});
    });
}

// A stop from the progress callback ends the whole import: the table it stopped in stays as it was, the
// tables before it are copied and those after it are not touched.
TEST_F(StockImportVerze8, AStopEndsTheImport)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        OldCompany old;
        addOldTables(old);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Text) VALUES ('X', '1', 1, 'stávající')"));
        const QStringList parametry = rowsOf(dm, QStringLiteral("SELECT EObchod, EDoklRadaObj FROM SPARAMSKL"));
        ASSERT_EQ(parametry.size(), 1);

        QStringList captions;
        TImportProtocol protocol;
        EXPECT_FALSE(ImportSkladuVerze8(
            dm, old.Folder(), [](int, int, const QString &file) { return QFileInfo(file).fileName() != u"SKLOPERP.DB"; },
            [&](const QString &caption) { captions << caption; }, protocol));
        EXPECT_EQ(captions, kCaptions.mid(0, 7));
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT DoklSRada FROM SKLOPERH")), QStringList{QStringLiteral("PR")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT Klic, Text FROM SKLOPERP")), QStringList{QStringLiteral("1 stávající")});
        EXPECT_EQ(rowsOf(dm, QStringLiteral("SELECT EObchod, EDoklRadaObj FROM SPARAMSKL")), parametry);
        EXPECT_TRUE(rowsOf(dm, QStringLiteral("SELECT PolozkaSkladu FROM SCENIK")).isEmpty());
        ASSERT_EQ(messages->Asked().size(), 1u); // the old company has no groups
        EXPECT_EQ(messages->Asked()[0].Text, missingTableBox(old, "SSKUPINY.DB"));
    });
}
