/*
 * Checks the reports on a company's address book by preparing them and comparing their rows or
 * printed text with what the test data must give. Each test enters a company opened as "P", fills
 * it through the shared fixture, prepares a definition for March 2026 and reads the data sets the
 * preparation left in the run. Where a report asks a question, the answer is arranged before the
 * preparation, because the dialog opens while it is running. A prepared report is ended with
 * EndPrepare while its run object still exists.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/company/TFirmaData.h"
#include "ledger/AddressBook.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "lib/controls/FSpinEdit.h"
#include "lib/controls/FEdit.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/providers/TfmAskInteger.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenShown.h"

#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

// The name is read as Latin-1, so the golden files used here have plain ASCII names although the
// reports have Czech ones.
QString addressGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}

// The bakery's address book: four partners, one with a contact person and a department; its receivables
// and payables of March 2026: FV0001 paid, FV0002 unpaid and due 10 March, FV0003 partly paid and due
// 5 March, FV0004 cancelled, FP0001 unpaid and due 20 March, a payment record P of the same partner, and
// FV0005 issued in April.
class AddressBookReports : public LedgerCompany
{
protected:
    // Empties the partner and document tables before filling them, so that tests can compare whole
    // lists and exact counts. Call it inside inCompany and before preparing anything, since it
    // also registers the reports.
    void writeAddressBook()
    {
        registerReports();
        // The lambda stored in TReportFunctionSources::Firma keeps a copy of this shared pointer,
        // so the raw pointer it returns stays valid after this method has ended. A plain local
        // object would be gone by the time a report asked for it.
        auto firma = std::make_shared<TFirmaData>();
        firma->Nazev = QStringLiteral("Pekárna Novák s.r.o.");
        firma->ICO = QStringLiteral("12345678");
        firma->DIC = QStringLiteral("CZ12345678");
        firma->Ulice = QStringLiteral("Pekařská");
        firma->CisloPopisne = QStringLiteral("12");
        firma->PSC = QStringLiteral("602 00");
        firma->Misto = QStringLiteral("Brno");
        TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
        TDatabase &db = *dmS().dbS();
        // The representative goes into the company's database row, while the name, numbers and
        // address above are only in the object. The power of attorney prints from both groups of
        // data.
        db.ExecSQL(QString::fromUtf8("UPDATE LFIRMA SET ZastupceJmeno = 'Jan', ZastupcePrijmeni = 'Novák', "
                                     "ZastupcePostaveni = 'jednatel'"));
        db.ExecSQL(QStringLiteral("DELETE FROM LADRESY"));
        // What a partner lacks is stored as an empty string, not as NULL. ODB has a full contact
        // person, KAV only a surname, MLYN and OBCHOD nobody, which covers the ways a name can be
        // put together.
        const struct
        {
            const char *Firma, *Nazev, *Oddeleni, *Titul, *Jmeno, *Prijmeni, *Ulice, *PSC, *Misto;
        } partners[] = {
            {"ODB", "Odběratel a.s.", "Nákup", "Ing.", "Eva", "Malá", "Dlouhá 5", "110 00", "Praha 1"},
            {"MLYN", "Mlýn Herink s.r.o.", "", "", "", "", "U mlýna 1", "251 70", "Herink"},
            {"KAV", "Kavárna U Zvonu", "", "", "", "Zvonek", "Náměstí 3", "301 00", "Plzeň"},
            {"OBCHOD", "Obchod Vrba", "", "", "", "", "Lipová 8", "370 01", "České Budějovice"},
        };
        for (const auto &p : partners)
            db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Oddeleni, Titul, KrestniJmeno, Prijmeni, Ulice, "
                                      "PSC, Misto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromUtf8(p.Firma), QString::fromUtf8(p.Nazev), QString::fromUtf8(p.Oddeleni),
                        QString::fromUtf8(p.Titul), QString::fromUtf8(p.Jmeno), QString::fromUtf8(p.Prijmeni),
                        QString::fromUtf8(p.Ulice), QString::fromUtf8(p.PSC), QString::fromUtf8(p.Misto)});
        db.ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        // The rows to be left out each have their own reason: FV0001 is paid, FV0004 cancelled,
        // FP0002 of type P and FV0005 dated in April. Keep StavUhrad, Uhrazeno and UhrazenoVse
        // consistent when adding a row: FV0003 has the state C, 300 paid of 800 and UhrazenoVse
        // false.
        const struct
        {
            const char *Rada, *Cislo, *Typ, *Firma, *Stav;
            QDate Vystaveno, Splatnost;
            double Celkem, Uhrazeno;
            bool UhrazenoVse, Stornovano;
        } documents[] = {
            {"FV", "0001", "F", "ODB", "V", QDate(2026, 3, 2), QDate(2026, 3, 16), 1210, 1210, true, false},
            {"FV", "0002", "F", "ODB", "N", QDate(2026, 3, 3), QDate(2026, 3, 10), 500, 0, false, false},
            {"FV", "0003", "F", "KAV", "C", QDate(2026, 3, 4), QDate(2026, 3, 5), 800, 300, false, false},
            {"FV", "0004", "F", "KAV", "N", QDate(2026, 3, 6), QDate(2026, 3, 20), 700, 0, false, true},
            {"FP", "0001", "F", "MLYN", "N", QDate(2026, 3, 8), QDate(2026, 3, 20), 484, 0, false, false},
            {"FP", "0002", "P", "MLYN", "N", QDate(2026, 3, 9), QDate(2026, 3, 20), 50, 0, false, false},
            {"FV", "0005", "F", "ODB", "N", QDate(2026, 4, 1), QDate(2026, 4, 15), 900, 0, false, false},
        };
        // DokladS is joined from the series and the number, so "FV" and "0002" give "FV0002". The
        // direction follows from the series: FV gets "P", the FP rows get "V". The comparison goes
        // through QByteArray because comparing two char pointers would compare addresses, not
        // text.
        for (const auto &d : documents)
            db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, Firma, StavUhrad, "
                                      "KdyVystaveno, DatumSpl, Celkem, Uhrazeno, UhrazenoVse, Stornovano, SmerPlatby) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(d.Rada), QString::fromLatin1(d.Cislo),
                        QString(QString::fromLatin1(d.Rada) + QString::fromLatin1(d.Cislo)), QString::fromLatin1(d.Typ),
                        QString::fromLatin1(d.Firma), QString::fromLatin1(d.Stav), d.Vystaveno, d.Splatnost, d.Celkem,
                        d.Uhrazeno, d.UhrazenoVse, d.Stornovano,
                        QString::fromLatin1(QByteArray(d.Rada) == "FV" ? "P" : "V")});
        // The rows were written by direct SQL, past these two tables, so they must read the
        // database again before a report uses them.
        dmL().taFirma->Refresh();
        dmL().taAdresy->Refresh();
    }

    // The file name is decoded as UTF-8 because it holds Czech letters; the group is decoded as
    // Latin-1 and must stay ASCII. The caller checks the result for null and ends the preparation.
    TReportRec *prepareAddress(const char *group, const char *file, TPreparedRun &run, quint8 akce = 0)
    {
        return PrepareForMarch(QString::fromLatin1(group), QString::fromUtf8(file), run, akce);
    }

    // Serves as the failure text of the assertions, so that a refused preparation shows what the
    // program said. Last() is reached only when at least one message was recorded.
    std::string lastMessage() const
    {
        return messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString();
    }
};

// The order of the names sets the order of the values in a compared row. Separate them by exactly
// one space, since split() would turn a double space into an empty field name.
QStringList addressFields(const char *list)
{
    return QString::fromLatin1(list).split(u' ');
}

// Call it before the preparation that opens the dialog. The lambda runs after this function has
// returned, so it captures by value; for typed that copies only the pointer, and the text must
// outlive the call, as a string literal does.
void answerSkipped(const char *typed, bool ok)
{
    WhenShown<TfmAskInteger>([=](TfmAskInteger &dialog) {
        // The number is entered on Storno too, so the test shows that a cancelled dialog prints
        // nothing even with a usable number in it.
        dialog.seNumber->setText(QString::fromLatin1(typed));
        (ok ? dialog.btOK : dialog.btStorno)->click();
    });
}

void answerSubject(const QString &subject, bool ok)
{
    // The subject is captured as a QString copy, so a temporary passed by the caller is still
    // usable when the dialog appears.
    WhenShown<TfmAskValue>([=](TfmAskValue &dialog) {
        dialog.Edits.first()->setText(subject);
        QTest::keyClick(dialog.Edits.first(), ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

// Three labels left out: the first three positions of the first sheet stay empty, then every partner
// with five lines: name, department, person, street and place.
TEST_F(AddressBookReports, LabelsLeaveOutTheAskedPositionsBeforeThePartners)
{
    inCompany("P", [&] {
        writeAddressBook();
        answerSkipped("3", true);
        TPreparedRun run;
        TReportRec *report = prepareAddress("Kancelar/Adresar/Stitky", "00100SS@Adresní štítky.txt", run);
        ASSERT_NE(report, nullptr);
        // Set only after the null check, because it dereferences the report. It also runs when a
        // later ASSERT leaves the lambda early, and, being declared after run, it is executed
        // before run is destroyed.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        const QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), addressFields("Radek1 Radek3 Radek5"));
        // Three skipped positions and four partners make seven rows.
        ASSERT_EQ(rows.size(), 7);
        // A row is its field values joined by spaces, so three empty fields leave just the two
        // separators.
        EXPECT_EQ(rows.mid(0, 3), (QStringList{"  ", "  ", "  "}));
        EXPECT_TRUE(rows.contains(QString::fromUtf8("Odběratel a.s. Ing. Eva Malá 110 00 Praha 1")));
        // The doubled space is the empty Radek3: this partner has no contact person.
        EXPECT_TRUE(rows.contains(QString::fromUtf8("Mlýn Herink s.r.o.  251 70 Herink")));
        ExpectGolden(addressGolden("adresni-stitky.txt"), PrintedText(run).toUtf8());
    });
}

// Storno in the question prints nothing; designing the labels asks nothing and leaves nothing out; the
// labels from the first position never ask.
TEST_F(AddressBookReports, LabelsAskOnlyWhenPrintedAndStornoPrintsNothing)
{
    inCompany("P", [&] {
        writeAddressBook();
        // Rows is compared only where Ok is true, so the 0 of the Storno case is never read. The
        // other two expect 4, one row for each partner, which proves that no position was left
        // out.
        const struct
        {
            const char *Name, *File;
            quint8 Akce;
            bool Asked, Ok;
            int Rows;
        } cases[] = {
            {"Storno", "00100SS@Adresní štítky.txt", 0, true, false, 0},
            {"designed", "00100SS@Adresní štítky.txt", 2, false, true, 4},
            {"from the first position", "00200SS@Adresní štítky od první pozice.txt", 0, false, true, 4},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            // An answer is arranged only where a question is expected, so no answer is left
            // waiting for a dialog that does not come.
            if (c.Asked)
                answerSkipped("2", false);
            TPreparedRun run;
            TReportRec *report = prepareAddress("Kancelar/Adresar/Stitky", c.File, run, c.Akce);
            ASSERT_NE(report, nullptr);
            // The guard belongs to one pass of the loop, so each preparation is ended before the
            // next case starts.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            EXPECT_EQ(run.Ok, c.Ok);
            if (c.Ok) {
                EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), addressFields("Radek1")).size(), c.Rows);
            }
        }
    });
}

// The address list reads the company's address book: the contact person as title and surname.
TEST_F(AddressBookReports, TheAddressListReadsTheCompanysAddressBook)
{
    inCompany("P", [&] {
        writeAddressBook();
        TPreparedRun run;
        TReportRec *report = prepareAddress("Kancelar/Adresar", "00200SS@Kontaktní osoby.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), addressFields("Firma caCeleJmeno"));
        // Sorting makes the comparison independent of the order in which the report reads the
        // partners.
        rows.sort();
        // The first name is not part of caCeleJmeno: Eva Malá appears as "Ing. Malá". Partners
        // without a person keep the separator, hence the trailing space after MLYN and OBCHOD.
        EXPECT_EQ(rows, (QStringList{"KAV Zvonek", "MLYN ", QString::fromUtf8("OBCHOD "),
                                     QString::fromUtf8("ODB Ing. Malá")}));
    });
}

// The power of attorney of the own company: the subject asked (also when designing) is printed with the
// company's identification and its representative; Storno prints nothing.
TEST_F(AddressBookReports, ThePowerOfAttorneyOfTheOwnCompanyPrintsTheAskedSubject)
{
    inCompany("P", [&] {
        writeAddressBook();
        {
            // The block closes before the second preparation, so its guard has ended the cancelled
            // one by then. Two open preparations of one report would get in each other's way.
            answerSubject(QStringLiteral("x"), false);
            TPreparedRun run;
            TReportRec *report = prepareAddress("Kancelar/Adresar", "00300SS@Plná moc vlastní firmy.txt", run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            EXPECT_FALSE(run.Ok);
        }
        answerSubject(QString::fromUtf8("převzetí zásilek na poště Brno 2"), true);
        TPreparedRun run;
        TReportRec *report = prepareAddress("Kancelar/Adresar", "00300SS@Plná moc vlastní firmy.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        ExpectGolden(addressGolden("plna-moc.txt"), PrintedText(run).toUtf8());
    });
}

// Unpaid by partner and due date: the unpaid and the partly paid, neither cancelled nor paid in full, of
// every series while the receivables window is closed; the selection text is the due-date line.
TEST_F(AddressBookReports, UnpaidItemsByPartnerAndDueDate)
{
    inCompany("P", [&] {
        writeAddressBook();
        TPreparedRun run;
        TReportRec *report =
            prepareAddress("Kancelar/Adresar/PohledavkyZavazky", "00100SS@Neuhrazené podle firem a splatnosti.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        // The rows are not sorted here, so their order is tested too. FV0005 drops out because it
        // is due on 15 April, while FP0002 stays although it is of type P.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), addressFields("Firma DokladS")),
                  (QStringList{"KAV FV0003", "MLYN FP0001", "MLYN FP0002", "ODB FV0002"}));
        EXPECT_EQ(report->SelectionText(), QString::fromUtf8("se splatností od 01.03.2026 31.03.2026"));
        // The heading carries the day it was printed.
        ExpectGolden(addressGolden("neuhrazene-podle-firem.txt"),
                     PrintedText(run)
                         .replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"))
                         .toUtf8());
    });
}

// Partners with their documents: every partner, each with its documents issued in the period, neither
// cancelled nor payments.
TEST_F(AddressBookReports, PartnersWithTheirDocumentsOfThePeriod)
{
    inCompany("P", [&] {
        writeAddressBook();
        // The definition is written into the running program's own report folder, because the
        // preparation finds it by group and file name like any other report.
        const TReportEnvironment env = RunningProgram();
        const QString dir = QDir(env.ReportsDir).filePath(QStringLiteral("Kancelar/Adresar"));
        QDir().mkpath(dir);
        QFile out(QDir(dir).filePath(QStringLiteral("90000SS@Firmy s doklady.txt")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Data1 supplies the partners as dsAux and Data2 their documents as FirmyDokladyP; the
        // test reads the two together below.
        out.write("[Nastaveni]\nTyp=1003\nZdrojOznacenychZaznamu=taAdresy\nZdrojProObdobi=taAdresy\n\n"
                  "[Data1]\nZdroj=Datamodul\nTabulky=taAdresy\n\n[Data2]\nZdroj=FirmyDoklady\n");
        // Closing flushes the buffered text to disk, and the preparation reads the file only after
        // that.
        out.close();
        TPreparedRun run;
        TReportRec *report = prepareAddress("Kancelar/Adresar", "90000SS@Firmy s doklady.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        TDataSet &partners = *run.DataSets.at(QStringLiteral("dsAux"));
        TDataSet &documents = *run.DataSets.at(QStringLiteral("FirmyDokladyP"));
        QStringList got;
        // The documents are walked again for each partner, because their data set follows the
        // partner that is current. Moving partners inside the inner loop would change the rows
        // being read.
        for (partners.First(); !partners.Eof(); partners.Next()) {
            QStringList own;
            for (documents.First(); !documents.Eof(); documents.Next())
                own << documents.FieldByName(QStringLiteral("DokladS"))->AsString();
            got << partners.FieldByName(QStringLiteral("Firma"))->AsString() + u':' + own.join(u',');
        }
        got.sort();
        // Paid documents belong here, so FV0001 is listed, unlike in the unpaid items. OBCHOD has
        // no documents and still appears, with nothing after the colon.
        EXPECT_EQ(got, (QStringList{"KAV:FV0003", "MLYN:FP0001", "OBCHOD:", "ODB:FV0001,FV0002"}));
    });
}

// The check of the address book lists each partner's findings: an identification number that fails its
// check is a warning; a partner without findings is not listed.
TEST_F(AddressBookReports, TheAddressBookCheckListsTheFindingsOfEachPartner)
{
    inCompany("P", [&] {
        writeAddressBook();
        // The last digit does not fit the modulo 11 check: with weights 8 to 2 the first seven
        // digits sum to 112, the remainder by 11 is 2, and the check digit would be 11 - 2 = 9,
        // not 8.
        dmS().dbS()->ExecSQL(QStringLiteral("UPDATE LADRESY SET ICO = '12345678' WHERE Firma = 'KAV'"));
        dmL().taAdresy->Refresh();
        TPreparedRun run;
        TReportRec *report = prepareAddress("Kancelar/Adresar/Kontroly", "00100SS@Kontrola adresáře.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage();
        const QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), addressFields("Firma TypChyby Chyba"));
        // Without this, an empty warning would reduce the expected row to "KAV V " and the
        // comparison could pass without any message text.
        ASSERT_FALSE(IcoWarning(QStringLiteral("12345678")).isEmpty());
        EXPECT_EQ(rows, QStringList{QStringLiteral("KAV V ") + IcoWarning(QStringLiteral("12345678"))});
    });
}

} // namespace
