/*
 * Exercises the import of old DOS installations at several depths: one file through a converter, a
 * list of files through a module hook, the import form with its cancel button, and a complete run
 * that creates a company. Most tests build a small installation in a temporary folder, open its
 * catalogue, start the import and compare tables and protocol lines with what is expected.
 * DosFiles ties installation, catalogue and run arguments together for the single-file tests, and
 * warehouseConverter with frameRoutine supplies a small converter whose failures can be chosen.
 * Files have to be added before the catalogue is opened, and the objects a run points to have to
 * outlive it.
 */
#include "import/forms/TfmPrgsImport.h"
#include "import/forms/Tovrel2005Run.h"
#include "import/forms/VuvoRuns.h"
#include "import/FieldCodeList.h"
#include "import/ImportRoutines.h"
#include "import/tovrel2005/ImportRunControl.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoConverterFrame.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include "tests/import/dos/QuietRunWindow.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/QueryRows.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "ledger/DataModL.h"
#include "stock/DataModS.h"

#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/util/SqlTables.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

using VuvoDosImport = StockProgram;

// Each warehouse comes as code|name. Sorting by code makes the comparison independent of the order
// of insertion.
QStringList warehouses(TdmS &dm)
{
    return QueryRows(*dm.dbS(), QStringLiteral("SELECT Sklad, Nazev FROM SSKLADY ORDER BY Sklad"));
}

// An installation with one firm and the files the test names, each of the warehouses' layout.
struct DosFiles
{
    // Name and number together make the firm's folder ALFA.04, which the paths below rely on.
    explicit DosFiles(const QString &root)
        : old(root)
    {
        old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
    }
    // The catalogue row keeps an absolute path of the old DOS machine, while the file itself lies
    // under the temporary root. The import therefore has to find ALFA.04 inside the installation
    // and cannot use the path as written.
    void add(const QString &name, const TVuvoTestFile &file)
    {
        old.AddFile(name, QStringLiteral("ALFA.04/%1.000").arg(name), file);
        old.AddCatalogRow(name, QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\ALFA.04\\%1.000").arg(name));
    }
    // Writes the installation out before opening its catalogue, so the files have to be added
    // first. A second call destroys the previous catalogue and leaves a run prepared earlier with
    // a dangling pointer.
    TTovrel5xCatalog &catalog()
    {
        old.Write();
        m_catalog = std::make_unique<TTovrel5xCatalog>(old.Root(), 13);
        m_catalog->SetActive(true);
        // Not a fatal assertion, since the function has to return a reference.
        EXPECT_TRUE(m_catalog->Active());
        return *m_catalog;
    }
    // The run holds only pointers: to the catalogue and layouts of this object, to the caller's
    // protocol and to the company's database. All of them must stay alive while it, or a copy of
    // it, is in use. It opens the catalogue itself, so it is called once, after the last add.
    TVuvoImportRun run(TdmS &dm, TImportProtocol &protocol)
    {
        TVuvoImportRun r;
        r.Args.Catalogue = &catalog();
        r.Args.Number = 13;
        r.Args.Options = 1;
        r.Args.Text1 = old.Root();
        // Both texts name the firm's own folder here, as the firm has no separate shared data.
        r.Args.Text2 = r.Args.Text3 = old.Path(QStringLiteral("ALFA.04"));
        r.Layouts = &old.Layouts;
        r.Protocol = &protocol;
        r.Company = dm.dbS();
        return r;
    }

    OldDosInstallation old;

private:
    // Owned here, because a run keeps only the bare address.
    std::unique_ptr<TTovrel5xCatalog> m_catalog;
};

// The prefix tells the files apart once their rows share a table: A gives A1 to A5, B gives B1 to
// B5, with the same five names.
TVuvoTestFile fiveWarehouses(const char *prefix)
{
    TVuvoTestFile file({{QStringLiteral("Sklad"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30}}, true);
    for (int i = 1; i <= 5; ++i)
        file.Append({{QStringLiteral("Sklad"), QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i)},
                     {QStringLiteral("Název"), QStringLiteral("Sklad %1").arg(i)}});
    return file;
}

// A converter of warehouses into SSKLADY through the converter frame; FailAt makes that record fail.
TVuvoConverter warehouseConverter(TdmS &dm, int failAt, const QStringList &required = {QStringLiteral("Sklad"), QStringLiteral("Název")})
{
    // The converter refers to the stock module by reference, so that module has to outlive it.
    TVuvoConverter c;
    c.Caption = QStringLiteral("Číselník skladů");
    c.Required = required;
    // Clears the whole warehouse list before the records are read. A test that wants to keep
    // earlier rows sets this to null.
    c.Empty = [&dm] { EmptyImportTable(*dm.dbS(), QStringLiteral("SSKLADY")); };
    c.Record = [&dm, failAt](TVuvoData &reader, QString &key, QString &name) {
        // Key and name are handed back through the parameters, and they are set before anything
        // can fail in the insert. This is how the protocol can name a refused record, as in A3
        // Sklad 3; if reading the name itself fails, only the key is known.
        key = reader.FindField(QStringLiteral("Sklad"))->AsTrimString();
        name = reader.FindField(QStringLiteral("Název"))->AsTrimString();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES (?, ?)"), {key, name});
        // RecNo counts from zero, so failAt 3 strikes when it is 2, and 0 never strikes. The throw
        // comes after the insert on purpose: the row is already in the table and has to be undone.
        if (reader.RecNo() + 1 == failAt)
            throw Exception(QStringLiteral("Sklad nelze zapsat."));
        return TVuvoRecordOutcome{};
    };
    return c;
}

// Wraps a converter in the signature that the file import calls. The converter is copied, so
// changing it afterwards does not affect the routine, while module and protocol are held by
// reference and must outlive it. Catalogue, flag and options are not passed on.
TVuvoFileImportRoutine frameRoutine(TdmS &dm, TImportProtocol &protocol, const TVuvoConverter &converter)
{
    return [&dm, &protocol, converter](TVuvoData &reader, TVuvoCatalog &, quint8, int step, int &errors,
                                       const TVuvoRecordProgress &progress, quint16) {
        return RunVuvoConverter(reader, *dm.dbS(), converter, step, errors, progress, protocol);
    };
}


// Loads the list afresh on each call, so a company made or not made by a run shows in the
// difference of two calls.
int companyCount()
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    list.LoadForStation();
    return list.GetOznaceniList().size();
}

} // namespace

// A record that fails is undone alone and named, and the file goes on; a converter that fails as a whole
// on its third record leaves its file unwritten (the two records before it too), and the hook goes on
// with the next file.
TEST_F(VuvoDosImport, ADriverKeepsAFileWholeOrNotAtAll)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir dir;
        DosFiles files(dir.path());
        files.add(QStringLiteral("PRVNI"), fiveWarehouses("A"));
        files.add(QStringLiteral("DRUHY"), fiveWarehouses("B"));
        TImportProtocol protocol;
        const TVuvoImportRun run = files.run(dm, protocol);
        // The protocol prints paths with the separators of the platform, so the expected text is
        // brought to the same form.
        const QString prvni = QDir::toNativeSeparators(files.old.Path(QStringLiteral("ALFA.04/PRVNI.000")));

        // the record fails inside the frame
        EXPECT_TRUE(ImportTovrel5xVuvoFile(run, QStringLiteral("PRVNI"), frameRoutine(dm, protocol, warehouseConverter(dm, 3)), 1, 1));
        // A3 had been inserted when its record failed; its absence between A2 and A4 shows that
        // this one insert was taken back.
        EXPECT_EQ(warehouses(dm), (QStringList{"A1|Sklad 1", "A2|Sklad 2", "A4|Sklad 4", "A5|Sklad 5"}));
        // Five records split into four carried over and one error. The result above is still true,
        // because a refused record does not fail the file.
        EXPECT_EQ(protocol, (QStringList{QStringLiteral("Soubor %1").arg(prvni), QStringLiteral("Číselník skladů"),
                                         QStringLiteral("A3 Sklad 3"), QStringLiteral("  chyba: Sklad nelze zapsat."),
                                         QStringLiteral("přeneseno záznamů: 4"), QStringLiteral("chyb: 1"),
                                         QStringLiteral("nepřeneseno: 1")}));

        // the converter itself fails: the file is undone, the next file of the hook is written
        protocol.clear();
        TVuvoConverters converters;
        // Bypasses the converter frame and writes to the table directly, so no handling of single
        // records stands between the exception and the file import.
        converters.insert(QStringLiteral("ConvertDosFirma"),
                          [&](TVuvoData &reader, TVuvoCatalog &catalog, quint8 flag, int step, int &errors,
                              const TVuvoRecordProgress &progress, quint16 options) {
                              int n = 0;
                              for (reader.First(); !reader.Eof(); reader.Next()) {
                                  // By now PA1 and PA2 have been inserted. Neither may be left in
                                  // the list checked below.
                                  if (++n == 3)
                                      throw EVuvoDataError(QStringLiteral("Záznam 3 nelze přečíst."));
                                  dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES (?, 'x')"),
                                                    {QString(u'P' + reader.FindField(QStringLiteral("Sklad"))->AsTrimString())});
                              }
                              (void)catalog, (void)flag, (void)step, (void)errors, (void)progress, (void)options;
                              return true;
                          });
        TVuvoConverter keeping = warehouseConverter(dm, 0);
        // With nothing emptied, the A rows of the first import stay and can be checked together
        // with the new B rows.
        keeping.Empty = nullptr;
        converters.insert(QStringLiteral("ConvertDosRozvrh"), frameRoutine(dm, protocol, keeping));
        // CHYBI has neither a file in the catalogue nor a converter registered. It stands between
        // the two others to show that the hook passes over it.
        const QList<TVuvoHookFile> hookFiles{{QStringLiteral("PRVNI"), {}, QStringLiteral("ConvertDosFirma")},
                                             {QStringLiteral("CHYBI"), {}, QStringLiteral("ConvertDosChybi")},
                                             {QStringLiteral("DRUHY"), {}, QStringLiteral("ConvertDosRozvrh")}};
        QStringList announced;
        // A copy of the run, so that only this part reports its progress; it still shares the
        // catalogue and the protocol.
        TVuvoImportRun watched = run;
        watched.Args.OverallProgress = [&](int n, int count, const QString &name) {
            announced << QStringLiteral("%1/%2 %3").arg(n).arg(count).arg(QFileInfo(name).fileName());
            // True lets the run go on.
            return true;
        };
        EXPECT_TRUE(RunVuvoHookFiles(watched, hookFiles, converters));
        // The first call comes before any file, with number 0 and an empty name. The total is 2
        // and not 3, as CHYBI is not counted.
        EXPECT_EQ(announced, (QStringList{"0/2 ", "1/2 PRVNI.000", "2/2 DRUHY.000"}));
        EXPECT_EQ(warehouses(dm), (QStringList{"A1|Sklad 1", "A2|Sklad 2", "A4|Sklad 4", "A5|Sklad 5", "B1|Sklad 1",
                                               "B2|Sklad 2", "B3|Sklad 3", "B4|Sklad 4", "B5|Sklad 5"}));
        // The failed file leaves its name, the reason and the note that it was not converted, but
        // no counts of records.
        EXPECT_EQ(protocol.mid(0, 4), (QStringList{QStringLiteral("Soubor %1").arg(prvni),
                                                   QStringLiteral("Chyba při importu %1").arg(prvni),
                                                   QStringLiteral("Záznam 3 nelze přečíst."),
                                                   QStringLiteral("Soubor %1 nebyl převeden.").arg(prvni)}));
        // The last line belongs to the second file, so the hook did go on after the failure.
        EXPECT_EQ(protocol.last(), QStringLiteral("přeneseno záznamů: 5"));
    });
}

// The fields a converter needs are looked up before its targets are emptied: a layout without one leaves
// the company's list as it was.
TEST_F(VuvoDosImport, AMissingFieldLeavesTheTargetsUntouched)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        const QStringList before = warehouses(dm);
        // With an empty list the comparison at the end would pass even if the table had been
        // cleared.
        ASSERT_FALSE(before.isEmpty());
        QTemporaryDir dir;
        DosFiles files(dir.path());
        files.add(QStringLiteral("SCISSKL"), fiveWarehouses("A"));
        TImportProtocol protocol;
        const TVuvoImportRun run = files.run(dm, protocol);
        const QString path = QDir::toNativeSeparators(files.old.Path(QStringLiteral("ALFA.04/SCISSKL.000")));
        // The converter asks for Adresa, which the file's layout lacks. Its Empty step would clear
        // the warehouse list, so the old rows survive only if the check of the fields comes first.
        EXPECT_FALSE(ImportTovrel5xVuvoFile(
            run, QStringLiteral("SCISSKL"),
            frameRoutine(dm, protocol, warehouseConverter(dm, 0, {QStringLiteral("Sklad"), QStringLiteral("Adresa")})), 1, 1));
        EXPECT_EQ(warehouses(dm), before);
        // The converter's caption does not appear: the refusal comes before the conversion
        // announces itself.
        EXPECT_EQ(protocol, (QStringList{QStringLiteral("Soubor %1").arg(path), QStringLiteral("Chyba při importu %1").arg(path),
                                         QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(path),
                                         QStringLiteral("Soubor %1 nebyl převeden.").arg(path)}));
    });
}

// A memo whose position lies outside the memo file fails its record, named with the reason; the other
// records of the file are written.
TEST_F(VuvoDosImport, AMemoOutsideItsFileFailsTheRecordNotTheRun)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir dir;
        DosFiles files(dir.path());
        // The name is a memo here, so the record holds a position and the text lies in a second
        // file.
        TVuvoTestFile file({{QStringLiteral("Sklad"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::T}}, true);
        file.Append({{QStringLiteral("Sklad"), QStringLiteral("M1")}, {QStringLiteral("Název"), 4}});
        // Position 5000 lies far behind the end of the 11 bytes written below, while the records
        // before and after it both point to position 4.
        file.Append({{QStringLiteral("Sklad"), QStringLiteral("M2")}, {QStringLiteral("Název"), 5000}});
        file.Append({{QStringLiteral("Sklad"), QStringLiteral("M3")}, {QStringLiteral("Název"), 4}});
        files.add(QStringLiteral("SCISSKL"), file);
        {
            // The memo file stands beside the data file under the same name, with T00 in place of
            // 000.
            QFile memo(files.old.Path(QStringLiteral("ALFA.04/SCISSKL.T00")));
            ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
            // The text starts at position 4 with a two-byte length, low byte first, and then the
            // five letters: 4 + 2 + 5 = 11. The size has to be given because the data begins with
            // NUL bytes.
            memo.write(QByteArray("\0\0\0\0\x05\0Sklad", 11));
        }
        TImportProtocol protocol;
        const TVuvoImportRun run = files.run(dm, protocol);
        EXPECT_TRUE(ImportTovrel5xVuvoFile(run, QStringLiteral("SCISSKL"), frameRoutine(dm, protocol, warehouseConverter(dm, 0)), 1, 1));
        EXPECT_EQ(warehouses(dm), (QStringList{"M1|Sklad", "M3|Sklad"}));
        const QString memoPath = files.old.Path(QStringLiteral("ALFA.04/SCISSKL.T00"));
        // The first two lines, file and caption, are skipped. M2 is followed by a blank because
        // the key had been read when reading the name failed.
        EXPECT_EQ(protocol.mid(2), (QStringList{QStringLiteral("M2 "),
                                                QStringLiteral("  chyba: Text položky nelze přečíst ze souboru %1.").arg(memoPath),
                                                QStringLiteral("přeneseno záznamů: 2"), QStringLiteral("chyb: 1"),
                                                QStringLiteral("nepřeneseno: 1")}));
    });
}

// Storno pressed while a file is read: the file is left unwritten, its module not marked done, and no
// further module starts.
TEST_F(VuvoDosImport, StornoDuringAFileLeavesItUnwrittenAndSkipsTheRest)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The list as it stood before the run; a cancelled file must bring it back exactly,
        // including the rows the converter had emptied.
        const QStringList before = warehouses(dm);
        QTemporaryDir dir;
        DosFiles files(dir.path());
        files.add(QStringLiteral("SCISSKL"), fiveWarehouses("S"));
        TImportProtocol protocol;
        FormPtr<TfmPrgsImport> form = TForm::Create<TfmPrgsImport>();
        // Two modules are asked for, so there is a second one that the cancelled run has to leave
        // out.
        form->SetupTovrelDos(TfmPrgsImport::Sklady | TfmPrgsImport::Majetek, 1, &files.catalog(), 13, files.old.Root(),
                             files.old.Path(QStringLiteral("ALFA.04")), files.old.Path(QStringLiteral("ALFA.04")), 0, true);
        form->SetLayouts(&files.old.Layouts);
        form->SetProtocol(&protocol);
        TVuvoConverter converter = warehouseConverter(dm, 0);
        // The original step is copied before it is replaced. Calling converter.Record from the new
        // one would call itself without end.
        const auto write = converter.Record;
        converter.Record = [&, write](TVuvoData &reader, QString &key, QString &name) {
            // Pressed during the third record, when two are already in the table. The record is
            // still written afterwards, so stopping is left to the import and not forced by the
            // converter.
            if (reader.RecNo() + 1 == 3)
                form->btStorno->click();
            return write(reader, key, name);
        };
        // Captures the converter and protocol by reference, which holds because Run is called
        // while both are still in scope.
        form->SetHook(TfmPrgsImport::Sklady, [&](const TVuvoImportRun &run) {
            ImportTovrel5xVuvoFile(run, QStringLiteral("SCISSKL"), frameRoutine(dm, protocol, converter), 1, 1);
        });
        // Set only if the second module's hook is called, which must not happen after the cancel.
        bool assetsCalled = false;
        form->SetHook(TfmPrgsImport::Majetek, [&](const TVuvoImportRun &) { assetsCalled = true; });
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Import "));
        // The form's state is checked straight after this call, so the run has to be finished when
        // it returns.
        form->Run();
        EXPECT_TRUE(form->Cancelled());
        EXPECT_FALSE(assetsCalled);
        EXPECT_EQ(warehouses(dm), before);
        EXPECT_EQ(form->laTable->text(), QStringLiteral("Import byl přerušen."));
        ASSERT_EQ(form->clbModuly->count(), 1);
        EXPECT_EQ(form->clbModuly->item(0)->text(), QStringLiteral("Sklady"));
        // An unchecked entry is a module that was not completed; the one that never started has no
        // entry in the list.
        EXPECT_EQ(form->clbModuly->item(0)->checkState(), Qt::Unchecked);
        // After the end the buttons have changed roles: the form can be confirmed and there is
        // nothing left to cancel.
        EXPECT_TRUE(form->btOK->isEnabled());
        EXPECT_FALSE(form->btStorno->isEnabled());
    });
}

// The whole run of a hand-made installation: with the layouts a new company holds the old firm's stock
// lists and the protocol names every file with its counts; without layouts every file is refused with the
// missing-structure message and no company is made.
TEST_F(VuvoDosImport, TheRunOfAnInstallationWithAndWithoutLayouts)
{
    inCompany("P", [&] {
        QTemporaryDir dir;
        OldDosInstallation old(dir.path());
        old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
        old.AddFirmFiles(QStringLiteral("ALFA.04"));
        old.Write();
        TTovrel5xCatalog catalog(old.Root(), 13);
        catalog.SetActive(true);
        ASSERT_TRUE(catalog.Active());
        // Answers the questions of the run by itself, so neither run waits for a user.
        QuietRunWindow window;
        // Both runs are measured against this number: the refused one must leave it, the
        // successful one must raise it by one.
        const int companies = companyCount();

        TImportProtocol refused;
        // An empty set of layouts stands for an installation whose file structures are not
        // described.
        const TVuvoLayouts none;
        EXPECT_EQ(RunTovrelDos(catalog, none, old.Root(), {QStringLiteral("ALFA.04")}, {QStringLiteral("Alfa stavby")},
                               {0, false}, window, refused),
                  -1);
        EXPECT_EQ(companyCount(), companies);
        // The advice at the head of the protocol is skipped by its length. The run fails at GPAR,
        // the first file it needs: without its structure the place of the shared data stays
        // unknown, and the firm is given up.
        EXPECT_EQ(refused.mid(TovrelDosAdvice().size()),
                  (QStringList{QStringLiteral("ALFA.04"), QStringLiteral("Chyba při převodu dat z GPAR."),
                               QStringLiteral("Chybí popis struktury v metadatech."),
                               QStringLiteral("Nelze zjistit, kde jsou sdílená data firmy ALFA.04."),
                               QStringLiteral("Data nebyla převedena."), QString()}));

        TImportProtocol protocol;
        // Uses the same catalogue and window as the refused run, so the layouts are the only thing
        // that differs.
        const int id = RunTovrelDos(catalog, old.Layouts, old.Root(), {QStringLiteral("ALFA.04")},
                                    {QStringLiteral("Alfa stavby")}, {0, false}, window, protocol);
        // Fatal, because the number is used below to open the company. The whole protocol is
        // printed to show where the run stopped.
        ASSERT_GT(id, 0) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(companyCount(), companies + 1);
        const QString firm = QDir::toNativeSeparators(old.Path(QStringLiteral("ALFA.04")));
        const QStringList lines = protocol.mid(TovrelDosAdvice().size());
        // Each line is only looked for, so neither their order nor further lines of the protocol
        // are fixed by this test.
        for (const QString &expected :
             {QStringLiteral("Soubor %1/SCISPOH.000").arg(firm), QStringLiteral("Číselník pohybů"),
              QStringLiteral("Soubor %1/SCISSKL.000").arg(firm), QStringLiteral("Číselník skladů"),
              QStringLiteral("přeneseno záznamů: 2"), QStringLiteral("Soubor %1/SCENIK.000").arg(firm),
              QStringLiteral("Ceníky"), QStringLiteral("Data byla převedena.")})
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << lines.join(u'\n').toStdString();
        // The rows checked next are in the new company, so it has to be opened before dmS() is
        // asked for its database.
        openCompany(id);
        EXPECT_EQ(warehouses(dmS()), (QStringList{"00001|Hlavní sklad", "00002|Prodejna"}));
        EXPECT_EQ(QueryRows(*dmS().dbS(), QStringLiteral("SELECT Sklad, PolozkaSkladu, Nazev FROM SCENIK ORDER BY PolozkaSkladu")),
                  (QStringList{"00001|100|Cement 25 kg", "00001|200|Písek"}));
    });
}

// The payment direction of a posting kind: its own, else by the subledger of its accounts.
TEST_F(VuvoDosImport, PaymentDirectionOfAPostingKind)
{
    inCompany("P", [&] {
        TdmL &dm = dmL();
        TDatabase &db = *dm.dbS();
        // The tables are named by the open module and not written out, because the functions under
        // test take the names as parameters.
        const QString rozvrh = GetSqlTableName(*dm.taRozvrh), druhy = GetSqlTableName(*dm.taDruhy);
        // Accounts and kinds are deleted before they are inserted, so rows of the prepared company
        // with the same codes cannot get in the way.
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Ucet IN ('311901', '321901', '501901', '602901')").arg(rozvrh));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Ucet, Nazev, TypUctu) VALUES ('311901', 'Odběratelé', 'A'), "
                                  "('321901', 'Dodavatelé', 'P'), ('501901', 'Spotřeba', 'N'), ('602901', 'Tržby', 'V')")
                       .arg(rozvrh));
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Druh IN ('T1', 'T2', 'T3')").arg(druhy));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Druh, Nazev, UcetMD, UcetD, SmerPlatby) VALUES "
                                  "('T1', 'a', '311901', '602901', ''), ('T2', 'b', '501901', '321901', ''), "
                                  "('T3', 'c', '501901', '321901', 'P')").arg(druhy));
        // 311901 counts as a subledger account and the expense account 501901 does not. An account
        // missing from the chart gives false rather than an error.
        EXPECT_TRUE(IsSaldoAccount(db, rozvrh, QStringLiteral("311901")));
        EXPECT_FALSE(IsSaldoAccount(db, rozvrh, QStringLiteral("501901")));
        EXPECT_FALSE(IsSaldoAccount(db, rozvrh, QStringLiteral("999999")));
        // T1 has no direction of its own and its debit account 311901 makes it P. T2 has 321901 on
        // the credit side and becomes V, even with blanks around the code. T3 uses the same
        // accounts as T2, but its own P wins. An unknown kind gives an empty string.
        EXPECT_EQ(GetDruhSmerPlatby(db, druhy, rozvrh, QStringLiteral("T1")), QStringLiteral("P"));
        EXPECT_EQ(GetDruhSmerPlatby(db, druhy, rozvrh, QStringLiteral(" T2 ")), QStringLiteral("V"));
        EXPECT_EQ(GetDruhSmerPlatby(db, druhy, rozvrh, QStringLiteral("T3")), QStringLiteral("P"));
        EXPECT_EQ(GetDruhSmerPlatby(db, druhy, rozvrh, QStringLiteral("NENI")), QString());
    });
}

// The sibling product's stock through its catalogue of the year: the goods of the firm's folder become
// cards of warehouse 00001; a file of the catalogue that is not there is refused by name and the next one
// follows.
TEST_F(VuvoDosImport, TheSiblingsGoodsThroughItsCatalogue)
{
    inCompany("J", [&] {
        TdmS &dm = dmS();
        QTemporaryDir dir;
        // The folder has to exist before the goods file can be written into it.
        QDir(dir.path()).mkpath(QStringLiteral("PEKAR"));
        TVuvoTestFile catalog({{QStringLiteral("NazevUlohy"), TVuvoKind::A, 8},
                               {QStringLiteral("NazevSouboru"), TVuvoKind::A, 8},
                               {QStringLiteral("Ar"), TVuvoKind::N, 2},
                               {QStringLiteral("Cesta"), TVuvoKind::A, 79},
                               {QStringLiteral("Navesti"), TVuvoKind::A, 11}});
        // The catalogue lists three files, of which only ZBOZI is written to disk below.
        for (const char *name : {"ZBOZI", "MATERIAL", "VYROBKY"})
            catalog.Append({{QStringLiteral("NazevSouboru"), QLatin1String(name)},
                            {QStringLiteral("Ar"), QStringLiteral("20")},
                            {QStringLiteral("Cesta"), QStringLiteral("C:\\VEXO\\PEKAR\\%1.000").arg(QLatin1String(name))}});
        // The year in the file name has to agree with the 2003 that is passed to TVexoCatalog.
        catalog.Write(QDir(dir.path()).filePath(QStringLiteral("vexo2003.cat")));
        TVuvoTestFile goods({{QStringLiteral("Cislo"), TVuvoKind::A, 10},     {QStringLiteral("Nazev"), TVuvoKind::A, 30},
                             {QStringLiteral("Klasifikace"), TVuvoKind::A, 10}, {QStringLiteral("NakCena"), TVuvoKind::F, 9, 2},
                             {QStringLiteral("ProdCena"), TVuvoKind::F, 9, 2}, {QStringLiteral("MinMnoz"), TVuvoKind::F, 7, 3},
                             {QStringLiteral("Jednotka"), TVuvoKind::A, 5},   {QStringLiteral("Mnozstvi"), TVuvoKind::F, 9, 3},
                             {QStringLiteral("JednCena"), TVuvoKind::F, 9, 2}},
                            true);
        // Only number, name and unit are filled; prices and quantities stay unset. The number 0007
        // arrives as item 7, without its leading zeros.
        goods.Append({{QStringLiteral("Cislo"), QStringLiteral("0007")}, {QStringLiteral("Nazev"), QStringLiteral("Rohlík")},
                      {QStringLiteral("Jednotka"), QStringLiteral("ks")}});
        goods.Write(QDir(dir.path()).filePath(QStringLiteral("PEKAR/ZBOZI.000")));
        TVuvoLayouts layouts;
        // All three names get the same layout. Without it the two absent files could be refused
        // for a missing structure, and not because they cannot be opened.
        for (const char *name : {"ZBOZI", "MATERIAL", "VYROBKY"})
            goods.AddLayoutTo(layouts, QStringLiteral("Vexo2003"), QLatin1String(name));
        TVexoCatalog vexo(dir.path(), 2003);
        vexo.SetActive(true);
        ASSERT_TRUE(vexo.Active());

        TImportProtocol protocol;
        TVuvoImportRun run;
        run.Vexo = true;
        run.Args.Catalogue = &vexo;
        // The same year as in the catalogue's name and in the name of the layouts.
        run.Args.Number = 2003;
        run.Args.Text1 = run.Args.Text2 = dir.path();
        // Here only the name of the firm's folder, while the texts above hold the full path of the
        // installation.
        run.Args.Text3 = QStringLiteral("PEKAR");
        run.Layouts = &layouts;
        run.Protocol = &protocol;
        run.Company = dm.dbS();
        QStringList files;
        run.Args.OverallProgress = [&](int n, int count, const QString &name) {
            files << QStringLiteral("%1/%2 %3").arg(n).arg(count).arg(QFileInfo(name).fileName());
            return true;
        };
        ImportStockFromVexo(dm, run);
        // The total counts the three files of the catalogue, but only the one that could be opened
        // is announced.
        EXPECT_EQ(files, (QStringList{"0/3 ", "1/3 ZBOZI.000"}));
        EXPECT_EQ(QueryRows(*dm.dbS(), QStringLiteral("SELECT Sklad, PolozkaSkladu, Nazev FROM SCENIK ORDER BY Sklad")),
                  (QStringList{"00001|7|Rohlík"}));
        const QString pekar = QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("PEKAR")));
        // Both names are checked, so the refusal of MATERIAL did not stop the run before VYROBKY.
        for (const char *name : {"MATERIAL", "VYROBKY"})
            EXPECT_TRUE(protocol.contains(QStringLiteral("Nelze otevřít %1/%2.000.").arg(pekar, QLatin1String(name))))
                << protocol.join(u'\n').toStdString();
    });
}

// The allowed codes of a field come from the module that owns its table; a field of a query no module owns
// has none.
TEST_F(VuvoDosImport, CodesOfAFieldComeFromTheModuleThatOwnsItsTable)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The module may have opened the table already, so it is opened only when it is not
        // active.
        if (!dm.taCenik->Active())
            dm.taCenik->Open();
        // The stale entry is there to be replaced: a list that is merely added to would still
        // carry it.
        QStringList list{QStringLiteral("stará")};
        int index = -1;
        EXPECT_TRUE(GetFieldCodeList(*dm.taCenik->FieldByName(QStringLiteral("TypPolozky")), list, index, dmG().AllModules()));
        EXPECT_FALSE(list.isEmpty());
        // The same column read through a query of the test's own. The name of the field alone must
        // not be enough to find the codes.
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT TypPolozky FROM SCENIK"));
        q.Open();
        list = QStringList{QStringLiteral("stará")};
        EXPECT_FALSE(GetFieldCodeList(*q.FieldByName(QStringLiteral("TypPolozky")), list, index, dmG().AllModules()));
        // On failure the list comes back empty and does not keep its old content, so a caller
        // cannot offer codes of another field.
        EXPECT_TRUE(list.isEmpty());
    });
}

// A firm whose parameters name a server folder keeps its shared data in that folder's firm folder inside
// the installation; a server folder the installation lacks refuses the firm before a company is made.
TEST_F(VuvoDosImport, TheSharedDataOfAFirmLieInsideTheInstallation)
{
    inCompany("P", [&] {
        // Each round builds its own installation. The round with the folder creates a company that
        // stays, so the number of companies is taken anew in each.
        for (const bool present : {true, false}) {
            SCOPED_TRACE(present ? "server folder present" : "server folder missing");
            QTemporaryDir dir;
            OldDosInstallation old(dir.path());
            old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
            old.AddFirmFiles(QStringLiteral("ALFA.04"));
            // the firm names the server; its price lists lie in the server's firm folder
            old.AddFile(QStringLiteral("GPAR"), QStringLiteral("ALFA.04/GPAR.000"),
                        OldDosInstallation::GparFile(QStringLiteral("F:\\DATA\\SERVER\\")));
            // The price list in the firm's own folder is removed, so items 100 and 200 can only
            // have come from the server folder.
            QFile::remove(old.Path(QStringLiteral("ALFA.04/S00001/SCENIK.000")));
            if (present)
                old.AddFile(QStringLiteral("SCENIK"), QStringLiteral("Server/ALFA.04/S00001/SCENIK.000"),
                            OldDosInstallation::PriceListFile());
            old.Write();
            TTovrel5xCatalog catalog(old.Root(), 13);
            catalog.SetActive(true);
            QuietRunWindow window;
            TImportProtocol protocol;
            const int companies = companyCount();
            const int id = RunTovrelDos(catalog, old.Layouts, old.Root(), {QStringLiteral("ALFA.04")},
                                        {QStringLiteral("Alfa stavby")}, {0, false}, window, protocol);
            if (!present) {
                EXPECT_EQ(id, -1);
                EXPECT_EQ(companyCount(), companies);
                // The message repeats the path as the firm's parameters give it, not a path inside
                // the temporary folder.
                EXPECT_TRUE(protocol.contains(
                    QStringLiteral("Sdílená data firmy ALFA.04 (F:\\DATA\\SERVER\\) nejsou ve složce staré instalace.")))
                    << protocol.join(u'\n').toStdString();
                // The refused firm has no company to open, so the checks below do not apply.
                continue;
            }
            ASSERT_GT(id, 0) << protocol.join(u'\n').toStdString();
            // The price list was imported into the new company, so that one has to be opened
            // before its items are read.
            openCompany(id);
            EXPECT_EQ(QueryRows(*dmS().dbS(), QStringLiteral("SELECT PolozkaSkladu FROM SCENIK ORDER BY PolozkaSkladu")),
                      (QStringList{"100", "200"}));
        }
    });
}
