#include "CompanyFormsFixture.h"

#include "app/FirmaSwitch.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/company/TDbFirma.h"
#include "lib/controls/FEdit.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

using FirmaPruvTest = CompanyFormsFixture;

FormPtr<TestWizard> startWizard(bool sharing)
{
    FormPtr<TestWizard> wizard = TForm::Create<TestWizard>();
    wizard->sharing = sharing;
    wizard->StartPruv();
    return wizard;
}

bool nextOn(const TfmFirmaPruvA &w)
{
    return w.Layout.bibDalsi->isEnabled();
}

bool backOn(const TfmFirmaPruvA &w)
{
    return w.Layout.bibZpet->isEnabled();
}

void checkAllShared(TfmFirmaPruvA &w, Qt::CheckState state)
{
    for (int i = 0; i < w.cklbSitoveNepripojeneFirmy->count(); ++i)
        w.cklbSitoveNepripojeneFirmy->item(i)->setCheckState(state);
}

// Enter goes on as "Další >>" does: the wizard's main button is the one Enter presses.
TEST_F(FirmaPruvTest, EnterGoesOnToTheNextPage)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        EXPECT_TRUE(w->Layout.bibDalsi->isDefault());
        EXPECT_FALSE(w->Layout.bibStorno->isDefault());
    });
}

// Enter in the opening date of the books, the last field of its page, goes to "Další >>", as Enter in any
// field goes to the next; the next Enter goes on to the next page.
TEST_F(FirmaPruvTest, EnterInTheOpeningDateGoesOn)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Stavby"), QStringLiteral("P"));
        w->NextClick();
        w->show();
        QApplication::setActiveWindow(w.get());
        w->feDatumOtevKnih->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w->feDatumOtevKnih);
        QTest::keyClick(w->feDatumOtevKnih, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->Layout.bibDalsi)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(w->Page(), 2);
    });
}

// Page 0: where the data go, by whether the shared data lie on a network drive and what can be connected.
TEST_F(FirmaPruvTest, LocationPageOffersWhatTheSharedDataAllow)
{
    struct Row
    {
        const char *name;
        bool sharing;
        bool foreignShared; // a shared company of another station exists
        std::function<void(TfmFirmaPruvA &)> act;
        QRadioButton *TfmFirmaPruvA::*checked;
        bool sharedOn;  // "zal&ožit data … pro sdílení v síti" enabled
        bool connectOn; // "&připojit se …" and its list enabled
        bool next;
        const char *sdileni;
        const char *oznacitVse;
    };
    const Row rows[] = {
        {"no network drive: only this computer",
         false,
         false,
         {},
         &TfmFirmaPruvA::rbLokalniFirma,
         false,
         false,
         true,
         "sdílení dat není dostupné",
         "Označit v&še"},
        {"network drive, nothing to connect",
         true,
         false,
         {},
         &TfmFirmaPruvA::rbNovaSitovaFirma,
         true,
         false,
         true,
         "sdílení dat je dostupné",
         "Označit v&še"},
        {"network drive, a company to connect, none checked",
         true,
         true,
         {},
         &TfmFirmaPruvA::rbPripojitSitovouFirmu,
         true,
         true,
         false,
         "sdílení dat je dostupné",
         "Označit v&še"},
        {"a company to connect checked", true, true, [](TfmFirmaPruvA &w) { checkAllShared(w, Qt::Checked); },
         &TfmFirmaPruvA::rbPripojitSitovouFirmu, true, true, true, "sdílení dat je dostupné", "Zrušit v&še"},
        {"all rows unchecked by the button", true, true,
         [](TfmFirmaPruvA &w) {
             checkAllShared(w, Qt::Checked);
             w.btOznacitVse->click();
         },
         &TfmFirmaPruvA::rbPripojitSitovouFirmu, true, true, false, "sdílení dat je dostupné", "Označit v&še"},
        {"a company to connect, but no network drive",
         false,
         true,
         {},
         &TfmFirmaPruvA::rbLokalniFirma,
         false,
         false,
         true,
         "sdílení dat není dostupné",
         "Označit v&še"},
    };
    inProgram([&] {
        bool foreignMade = false;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            if (row.foreignShared && !foreignMade) {
                createForeignShared(QStringLiteral("Mlýn"), QStringLiteral("MLYN"));
                foreignMade = true;
            }
            FormPtr<TestWizard> w = startWizard(row.sharing);
            if (row.act) {
                row.act(*w);
                w->UpdateButtons();
            }
            EXPECT_EQ(w->Notebook1->currentIndex(), 0);
            EXPECT_TRUE((w.get()->*row.checked)->isChecked());
            EXPECT_TRUE(w->rbLokalniFirma->isEnabled());
            EXPECT_EQ(w->rbNovaSitovaFirma->isEnabled(), row.sharedOn);
            EXPECT_EQ(w->rbPripojitSitovouFirmu->isEnabled(), row.connectOn);
            EXPECT_EQ(w->cklbSitoveNepripojeneFirmy->isEnabled(), row.connectOn);
            EXPECT_EQ(nextOn(*w), row.next);
            EXPECT_FALSE(backOn(*w));
            EXPECT_EQ(w->laSdileni->text(), QString::fromUtf8(row.sdileni));
            EXPECT_EQ(w->btOznacitVse->text(), QString::fromUtf8(row.oznacitVse));
        }
    });
}

// Pages 1 to 3: the choices typed and picked, and what Next and Back allow then.
TEST_F(FirmaPruvTest, PagesAndButtonsFollowTheChoices)
{
    struct Row
    {
        const char *name;
        std::function<void(TfmFirmaPruvA &)> act; // from page 0 on
        int page;
        bool next;
        bool back;
        std::function<void(TfmFirmaPruvA &)> check;
    };
    const auto toPage1 = [](TfmFirmaPruvA &w) { w.NextClick(); };
    const auto toPage2 = [](const QString &oznaceni, const QString &type) {
        return [=](TfmFirmaPruvA &w) {
            w.NextClick();
            CompanyFormsFixture::fillNazev(w, oznaceni, type);
            w.NextClick();
        };
    };
    const Row rows[] = {
        {"page 1: nothing typed", toPage1, 1, false, true,
         [](TfmFirmaPruvA &w) {
             EXPECT_EQ(w.cbTypUcetnictvi->count(), 3);
             EXPECT_EQ(w.cbTypUcetnictvi->currentIndex(), -1);
             EXPECT_EQ(w.cbTypUcetnictvi->itemText(0), QStringLiteral("Daňová evidence pro podnikatele"));
         }},
        {"page 1: designation without a type",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             w.edOznaceniFirmy->setText(QStringLiteral("Truhlářství"));
         },
         1,
         false,
         true,
         {}},
        {"page 1: type without a designation",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             CompanyFormsFixture::fillNazev(w, QStringLiteral("   "), QStringLiteral("J"));
         },
         1,
         false,
         true,
         {}},
        {"page 1: designation of this station's company in other letters",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             CompanyFormsFixture::fillNazev(w, QStringLiteral("PEKÁRNA"), QStringLiteral("P"));
         },
         1,
         false,
         true,
         {}},
        {"page 1: designation of a shared company not connected here",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             CompanyFormsFixture::fillNazev(w, QStringLiteral("Mlýn"), QStringLiteral("P"));
         },
         1,
         true,
         true,
         {}},
        {"page 1: the folder follows the designation",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             CompanyFormsFixture::fillNazev(w, QStringLiteral("Šťastná Žaneta"), QStringLiteral("J"));
         },
         1, true, true,
         [](TfmFirmaPruvA &w) {
             EXPECT_EQ(w.edNazevSlozky->text(), QStringLiteral("Stastna Zaneta"));
             EXPECT_FALSE(w.edNazevSlozky->isEnabled());
         }},
        {"page 1: the folder typed by hand",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             CompanyFormsFixture::fillNazev(w, QStringLiteral("Šťastná Žaneta"), QStringLiteral("J"));
             w.ckNazevSlozky->setChecked(true);
             w.edNazevSlozky->setText(QStringLiteral("ZANETA"));
         },
         1, true, true,
         [](TfmFirmaPruvA &w) {
             EXPECT_TRUE(w.edNazevSlozky->isEnabled());
             EXPECT_EQ(w.FolderName(), QStringLiteral("ZANETA"));
         }},
        {"page 2: single entry has no opening date", toPage2(QStringLiteral("Truhlář"), QStringLiteral("J")), 2, true,
         true,
         [](TfmFirmaPruvA &w) {
             EXPECT_TRUE(w.feDatumOtevKnih->isHidden());
             EXPECT_TRUE(w.rbNovaFirma->isChecked());
             EXPECT_TRUE(w.rbZPrikladu->isEnabled());
             EXPECT_TRUE(w.rbZJineFirmy->isEnabled()) << "the station has a company to take lists from";
         }},
        {"page 2: double entry with the proposed date", toPage2(QStringLiteral("Stavby"), QStringLiteral("P")), 2, true,
         true,
         [](TfmFirmaPruvA &w) {
             EXPECT_FALSE(w.feDatumOtevKnih->isHidden());
             EXPECT_EQ(w.feDatumOtevKnih->text(), QStringLiteral("1.1.%1").arg(QDate::currentDate().year()));
         }},
        {"page 2: double entry without a date",
         [&](TfmFirmaPruvA &w) {
             toPage2(QStringLiteral("Stavby"), QStringLiteral("P"))(w);
             w.feDatumOtevKnih->clear();
         },
         2,
         false,
         true,
         {}},
        {"page 2: the example needs no date",
         [&](TfmFirmaPruvA &w) {
             toPage2(QStringLiteral("Stavby"), QStringLiteral("P"))(w);
             w.feDatumOtevKnih->clear();
             w.rbZPrikladu->setChecked(true);
         },
         2, true, true, [](TfmFirmaPruvA &w) { EXPECT_FALSE(w.feDatumOtevKnih->isEnabled()); }},
        {"page 2: non-profit books have no example", toPage2(QStringLiteral("Spolek"), QStringLiteral("N")), 2, true,
         true, [](TfmFirmaPruvA &w) { EXPECT_FALSE(w.rbZPrikladu->isEnabled()); }},
        {"page 2 back to page 1",
         [&](TfmFirmaPruvA &w) {
             toPage2(QStringLiteral("Stavby"), QStringLiteral("P"))(w);
             w.BackClick();
         },
         1, true, true, [](TfmFirmaPruvA &w) { EXPECT_EQ(w.edOznaceniFirmy->text(), QStringLiteral("Stavby")); }},
        {"page 1 back to page 0",
         [](TfmFirmaPruvA &w) {
             w.NextClick();
             w.BackClick();
         },
         0,
         true,
         false,
         {}},
        {"page 3: lists of another company",
         [&](TfmFirmaPruvA &w) {
             toPage2(QStringLiteral("Stavby"), QStringLiteral("P"))(w);
             w.rbZJineFirmy->setChecked(true);
             w.NextClick();
         },
         3, true, true,
         [](TfmFirmaPruvA &w) {
             ASSERT_EQ(w.lbFirmyProPrevzeti->count(), 1);
             EXPECT_EQ(w.lbFirmyProPrevzeti->currentItem()->text(), QStringLiteral("Pekárna"));
             // The catalogue's code lists under their double-entry labels, every one checked.
             QStringList labels;
             for (int i = 0; i < w.clbZJineFirmyFiles->count(); ++i) {
                 EXPECT_EQ(w.clbZJineFirmyFiles->item(i)->checkState(), Qt::Checked);
                 labels << w.clbZJineFirmyFiles->item(i)->text();
             }
             EXPECT_TRUE(labels.contains(QStringLiteral("Účtový rozvrh")));
             EXPECT_TRUE(labels.contains(QStringLiteral("Dokladové řady")));
             EXPECT_FALSE(labels.contains(QStringLiteral("Sloupce peněžního deníku"))) << "a single-entry list";
             EXPECT_FALSE(labels.contains(QStringLiteral("Deník"))) << "documents are not offered";
         }},
    };
    inProgram([&] {
        createFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA"));
        createForeignShared(QStringLiteral("Mlýn"), QStringLiteral("MLYN"));
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            FormPtr<TestWizard> w = startWizard(false);
            row.act(*w);
            EXPECT_EQ(w->Page(), row.page);
            EXPECT_EQ(w->Notebook1->currentIndex(), row.page);
            EXPECT_EQ(nextOn(*w), row.next);
            EXPECT_EQ(backOn(*w), row.back);
            if (row.check)
                row.check(*w);
        }
        EXPECT_TRUE(messages->Asked().empty());
    });
}

TEST_F(FirmaPruvTest, CaptionAndTextsNameTheSubject)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        EXPECT_EQ(w->Caption(), QStringLiteral("Zavedení firmy"));
        EXPECT_EQ(w->rbLokalniFirma->text(), QStringLiteral("&založit data firmy na tomto počítači"));
        EXPECT_EQ(w->laNazevFirmyPopis->text(),
                  QStringLiteral("Zadejte označení a typ účetnictví firmy. Označení slouží k odlišení agendy této "
                                 "firmy od ostatních."));
        EXPECT_EQ(w->laNazevSlozkyPopis->text(),
                  QStringLiteral("Standardně je název složky s daty shodný s názvem firmy. Používáte-li  systém "
                                 "souborů nepodporující dlouhé názvy souborů, můžete zde zadat  krátký název složky."));
        EXPECT_EQ(w->Layout.bibDalsi->text(), QStringLiteral("&Další >>"));
    });
}

// A folder name is one folder inside the data folder: what cannot be one is refused on page 1 with the
// reason, and nothing is created.
TEST_F(FirmaPruvTest, RefusedFolderNames)
{
    struct Row
    {
        const char *name;
        const char *oznaceni;
        const char *folder; // typed by hand; nullptr: made from the designation
    };
    const Row rows[] = {
        {"empty", "Firma A", ""},
        {"blanks only", "Firma A", "   "},
        {"parent folder", "Firma A", ".."},
        {"this folder", "Firma A", "."},
        {"a path below", "Firma A", "Firmy/A"},
        {"a Windows path below", "Firma A", "Firmy\\A"},
        {"out of the data folder", "Firma A", "../Jinde"},
        {"an absolute path", "Firma A", "/tmp/FirmaA"},
        {"a drive", "Firma A", "C:FirmaA"},
        {"a designation that is the parent folder", "..", nullptr},
    };
    inProgram([&] {
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            const std::size_t before = messages->Asked().size();
            FormPtr<TestWizard> w = startWizard(false);
            w->NextClick();
            fillNazev(*w, QString::fromUtf8(row.oznaceni), QStringLiteral("J"));
            if (row.folder) {
                w->ckNazevSlozky->setChecked(true);
                w->edNazevSlozky->setText(QString::fromUtf8(row.folder));
            }
            ASSERT_TRUE(nextOn(*w));
            w->NextClick();
            EXPECT_EQ(w->Page(), 1);
            ASSERT_EQ(messages->Asked().size(), before + 1);
            EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Neplatný adresář firmy \"")))
                << messages->Last().Text.toStdString();
            EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral("zadejte jméno jedné složky bez cesty.")));
        }
        EXPECT_TRUE(stationOznaceni().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("Jinde"))));
    });
}

TEST_F(FirmaPruvTest, AFolderNameWithBlanksAndAccentsIsAccepted)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Truhlář"), QStringLiteral("J"));
        w->ckNazevSlozky->setChecked(true);
        w->edNazevSlozky->setText(QStringLiteral("Truhlář 2026"));
        w->NextClick();
        EXPECT_EQ(w->Page(), 2);
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// A company made by the wizard from the empty template is registered, has its data and is open.
TEST_F(FirmaPruvTest, CompanyFromTheTemplateIsCreatedAndOpened)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Stavby Novák"), QStringLiteral("P"));
        w->NextClick();
        w->feDatumOtevKnih->setText(QStringLiteral("1.1.2026"));
        w->NextClick();
        ASSERT_GT(w->FirmaId(), 0);
        EXPECT_EQ(w->ModalResult(), mrOk);
        EXPECT_FALSE(w->Connected());
        ASSERT_TRUE(IsFirmaOpen());
        const TBoFirma &firma = *CurrentFirma();
        EXPECT_EQ(firma.Id(), w->FirmaId());
        EXPECT_EQ(firma.Oznaceni, QStringLiteral("Stavby Novák"));
        EXPECT_EQ(firma.Nazev, QStringLiteral("Stavby Novák"));
        EXPECT_EQ(firma.TypOrganizace, QStringLiteral("P"));
        EXPECT_EQ(firma.Adresar, QStringLiteral("Stavby Novak"));
        EXPECT_EQ(firma.DatumOtevUcetKnih, QDate(2026, 1, 1));
        EXPECT_TRUE(firma.KdyPouziti.isValid());
        EXPECT_FALSE(firma.SitovaData);
        EXPECT_TRUE(TDbFirma::HasLedgerData(firma.GetDataDir()));
        EXPECT_EQ(defaultsWritten, 1);
        EXPECT_EQ(stationOznaceni(), QStringList{QStringLiteral("Stavby Novák")});
    });
}

// A household installation (the station configuration says so) makes households: the kind of books is
// not offered, and the new company opens as a household without an opening date.
TEST_F(FirmaPruvTest, AHouseholdInstallationMakesHouseholds)
{
    QDir().mkpath(root.path() + QStringLiteral("/DATAPRG"));
    {
        TExIniFile cfg(root.path() + QStringLiteral("/DATAPRG/Tovrel.cfg"));
        cfg.WriteString(QStringLiteral("Param"), QStringLiteral("TypSubjektu"), QStringLiteral("D"));
        cfg.UpdateFile();
    }
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        EXPECT_EQ(w->rbNovaFirma->text(), QStringLiteral("n&ová domácnost"));
        w->NextClick();
        EXPECT_EQ(w->laNazevFirmyPopis->text(),
                  QStringLiteral("Zadejte označení domácnosti. Označení slouží k odlišení agendy této domácnosti od "
                                 "ostatních."));
        EXPECT_TRUE(w->cbTypUcetnictvi->isHidden());
        EXPECT_TRUE(w->laTypUcetnictvi->isHidden());
        EXPECT_FALSE(nextOn(*w)) << "no designation yet";
        w->edOznaceniFirmy->setText(QStringLiteral("Novákovi"));
        EXPECT_TRUE(nextOn(*w));
        w->NextClick();
        EXPECT_TRUE(w->feDatumOtevKnih->isHidden());
        EXPECT_TRUE(nextOn(*w)) << "a household is not opened on a date";
        w->NextClick();
        ASSERT_GT(w->FirmaId(), 0);
        ASSERT_TRUE(IsFirmaOpen());
        const TBoFirma &firma = *CurrentFirma();
        EXPECT_EQ(firma.TypOrganizace, QStringLiteral("H"));
        EXPECT_TRUE(firma.IsDomacnost());
        EXPECT_FALSE(firma.PlatDPH);
        EXPECT_TRUE(TDbFirma::HasLedgerData(firma.GetDataDir()));
    });
}

// A company installation offers the three kinds of books and chooses none for the user.
TEST_F(FirmaPruvTest, ACompanyInstallationOffersTheKindsOfBooks)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        EXPECT_FALSE(w->cbTypUcetnictvi->isHidden());
        EXPECT_EQ(w->cbTypUcetnictvi->currentIndex(), -1);
        QStringList kinds;
        for (int i = 0; i < w->cbTypUcetnictvi->count(); ++i)
            kinds << w->cbTypUcetnictvi->itemData(i).toString();
        EXPECT_EQ(kinds, (QStringList{QStringLiteral("J"), QStringLiteral("P"), QStringLiteral("N")}));
    });
}

TEST_F(FirmaPruvTest, CompanyFromTheExampleTakesTheExamplesIdentity)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Vzor"), QStringLiteral("J"));
        w->NextClick();
        w->rbZPrikladu->setChecked(true);
        w->NextClick();
        ASSERT_GT(w->FirmaId(), 0);
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(defaultsWritten, 0) << "the example brings its own settings";
        TBoFirmy list(&DbFirmy(), &DbFirma());
        const std::unique_ptr<TBoFirma> stored = list.LoadFirma(w->FirmaId());
        EXPECT_EQ(stored->Oznaceni, QStringLiteral("Vzor"));
        EXPECT_EQ(stored->Nazev, QStringLiteral("Petr Vzorný - truhlářství"));
        EXPECT_EQ(stored->ICO, QStringLiteral("56789017"));
        EXPECT_EQ(stored->TypOrganizace, QStringLiteral("J"));
        EXPECT_TRUE(TDbFirma::HasLedgerData(stored->GetDataDir()));
    });
}

TEST_F(FirmaPruvTest, AFilledFolderAsksAndStornoKeepsTheWizardOnItsPage)
{
    inProgram([&] {
        const QString folder = QDir(GetLocalDataDir()).filePath(QStringLiteral("Obsazeno"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("dopis.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("nesmazat");
        file.close();
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Obsazeno"), QStringLiteral("J"));
        w->NextClick();
        messages->Answer(IDCANCEL);
        w->NextClick();
        EXPECT_EQ(w->Page(), 2);
        EXPECT_EQ(w->FirmaId(), -1);
        ASSERT_GE(messages->Asked().size(), 2u);
        EXPECT_TRUE(messages->Asked().at(0).Text.contains(QStringLiteral("Chcete složku přepsat?")));
        EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Chyba při přípravě dat.")));
        EXPECT_TRUE(stationOznaceni().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(file.fileName()));
        EXPECT_FALSE(IsFirmaOpen());
        EXPECT_TRUE(nextOn(*w));
    });
}

// Storno pressed while the data are prepared stops at the next step of the progress.
TEST_F(FirmaPruvTest, StornoDuringThePreparationStopsIt)
{
    inProgram([&] {
        FormPtr<TestWizard> w = startWizard(false);
        w->NextClick();
        fillNazev(*w, QStringLiteral("Přerušená"), QStringLiteral("J"));
        w->NextClick();
        whenModal([&] {
            EXPECT_TRUE(w->paProgress->isVisible() || !w->isVisible());
            EXPECT_FALSE(w->Layout.bibDalsi->isEnabled());
            w->Layout.bibStorno->click();
        });
        w->NextClick();
        EXPECT_EQ(w->Page(), 2);
        EXPECT_EQ(w->FirmaId(), -1);
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Příprava dat byla přerušena."));
        EXPECT_TRUE(stationOznaceni().isEmpty());
        EXPECT_FALSE(IsFirmaOpen());
        EXPECT_EQ(w->ModalResult(), mrNone) << "the wizard stays open";
        EXPECT_TRUE(nextOn(*w));
    });
}

TEST_F(FirmaPruvTest, ConnectingASharedCompanyOpensIt)
{
    inProgram([&] {
        const int id = createForeignShared(QStringLiteral("Mlýn"), QStringLiteral("MLYN"));
        FormPtr<TestWizard> w = startWizard(true);
        ASSERT_TRUE(w->rbPripojitSitovouFirmu->isChecked());
        checkAllShared(*w, Qt::Checked);
        w->UpdateButtons();
        // This station holds the shared data: its local part would go into the shared folder, which stays.
        messages->Answer(IDNO);
        w->NextClick();
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Chcete složku přepsat?")));
        EXPECT_TRUE(w->Connected());
        EXPECT_EQ(w->FirmaId(), id);
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(CurrentFirma()->Id(), id);
        EXPECT_EQ(stationOznaceni(), QStringList{QStringLiteral("Mlýn")});
        EXPECT_EQ(defaultsWritten, 0);
        EXPECT_TRUE(TDbFirma::HasLedgerData(dataDirOf(id)));
    });
}

} // namespace
