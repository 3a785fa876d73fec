#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetPickLists.h"
#include "assets/data/AssetUpkeep.h"
#include "assets/data/SplatKalRepeat.h"
#include "assets/forms/AssetForms.h"
#include "assets/forms/TfmJDrobMaj.h"
#include "assets/forms/TfmJLeasMaj.h"
#include "assets/forms/TfmJMajetek.h"
#include "assets/forms/TfmJZauctPruv.h"

#include "ledger/DataModL.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/dialogs/TfmLOpakovani.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/FieldCodeList.h"
#include "data/LegalLookups.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TTabSet.h"
#include "tests/support/RecordedUpkeepItem.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/WhenShown.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

using AssetWindows = AssetsProgram;

const struct
{
    const char *ClassName;
    bool (*Open)();
    const char *Caption;
} kAssetOpeners[] = {
    {"TfmJMajetek", OpenJMajetek, "Dlouhodobý majetek"},
    {"TfmJDrobMaj", OpenJDrobMaj, "Drobný majetek"},
    {"TfmJLeasMaj", OpenJLeasMaj, "Leasingový majetek"},
    {"TfmJKlasifikace", OpenJKlasifikace, "Klasifikace"},
    {"TfmJOdpSazby", OpenJOdpSazby, "Odpisové sazby (společné pro všechny firmy)"},
};

int assetWindowsOfClass(const char *className)
{
    int count = 0;
    for (TfmAbs *form : MainForm()->ScreenForms())
        if (QLatin1String(form->metaObject()->className()) == QLatin1String(className))
            ++count;
    return count;
}

void closeAssetWindow(TForm *form)
{
    form->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setDay(TDataSet &t, const char *name, const QDate &date)
{
    f(t, name).SetAsDateTime(QDateTime(date, QTime()));
}

void addLeasedCar(TdmJ &dm, const QString &invCislo)
{
    TFTable &t = *dm.taLeasing;
    t.Append();
    f(t, "InvCislo").SetAsString(invCislo);
    f(t, "Nazev").SetAsString(QStringLiteral("Osobní vůz"));
    f(t, "Typ").SetAsString(QStringLiteral("H"));
    f(t, "CenaCelkem").SetAsFloat(600000);
    setDay(t, "DatumZarazeni", QDate(2026, 1, 1));
    t.Post();
}

// An instalment of 10000 with VAT 2100.
void addCarInstalment(TdmJ &dm, int porCislo, const QDate &datum)
{
    TFTable &s = *dm.taSplatKal;
    s.Append();
    f(s, "PorCislo").SetAsInteger(porCislo);
    setDay(s, "Datum", datum);
    f(s, "Castka").SetAsFloat(10000);
    f(s, "DPH").SetAsFloat(2100);
    s.Post();
}

QList<QDate> monthsFrom(const QDate &first, int count)
{
    QList<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates << first.addMonths(i);
    return dates;
}

} // namespace

// Each opener makes its one window; a second call only brings it forward, restoring it when it was
// minimised; a closed window opens anew.
TEST_F(AssetWindows, EachOpenerKeepsOneWindowOfItsClass)
{
    inCompany("P", [&] {
        for (const auto &c : kAssetOpeners) {
            SCOPED_TRACE(c.ClassName);
            EXPECT_FALSE(c.Open()) << "the first call creates the window";
            TForm *form = FindJForm(QString::fromLatin1(c.ClassName));
            ASSERT_TRUE(form);
            EXPECT_EQ(QLatin1String(form->metaObject()->className()), QLatin1String(c.ClassName));
            EXPECT_EQ(form->Caption().trimmed(), QString::fromUtf8(c.Caption));
            ASSERT_TRUE(form->MdiWindow());
            form->MdiWindow()->showMinimized();
            QCoreApplication::processEvents();
            EXPECT_TRUE(c.Open()) << "the second only brings it forward";
            EXPECT_FALSE(form->MdiWindow()->isMinimized());
            EXPECT_EQ(assetWindowsOfClass(c.ClassName), 1);
            closeAssetWindow(form);
            EXPECT_EQ(FindJForm(QString::fromLatin1(c.ClassName)), nullptr);
            EXPECT_FALSE(c.Open()) << "a closed window opens anew";
            EXPECT_EQ(assetWindowsOfClass(c.ClassName), 1);
        }
    });
}

// The wizard takes the mode of the opener that is called: an open one in the other mode starts again on
// its first page.
TEST_F(AssetWindows, TheWizardsOpenersSwitchItsModeAndStartItAgain)
{
    inCompany("P", [&] {
        EXPECT_FALSE(OpenJZauctovani());
        TfmJZauctPruv *wizard = TfmJZauctPruv::Instance();
        ASSERT_TRUE(wizard);
        EXPECT_FALSE(wizard->Prenos());
        EXPECT_EQ(wizard->Page(), 0);
        wizard->NextPage();
        EXPECT_EQ(wizard->Page(), 1);
        EXPECT_TRUE(OpenJPrenosPZ());
        EXPECT_EQ(TfmJZauctPruv::Instance(), wizard);
        EXPECT_TRUE(wizard->Prenos());
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_TRUE(OpenJZauctovani());
        EXPECT_FALSE(wizard->Prenos());
        closeAssetWindow(wizard);
    });
}

// The dispatcher answers the two lists by name in any case; other names go to the ledger's dispatcher and
// then to payroll's; the program-wide dispatcher reaches the asset lists too.
TEST_F(AssetWindows, TheDispatcherAnswersItsListsAndHandsOnTheRest)
{
    inCompany("P", [&] {
        bool activated = true;
        bool known = false;
        EXPECT_EQ(GetJFormByClassName(QStringLiteral("tfmjklasifikace"), activated, false, known), nullptr);
        EXPECT_TRUE(known);
        EXPECT_FALSE(activated);
        TForm *list = GetJFormByClassName(QStringLiteral("TFMJKLASIFIKACE"), activated, true, known);
        ASSERT_TRUE(list);
        EXPECT_FALSE(activated);
        EXPECT_EQ(GetJFormByClassName(QStringLiteral("TfmJKlasifikace"), activated, true, known), list);
        EXPECT_TRUE(activated);

        GetJFormByClassName(QStringLiteral("TfmMPojist"), activated, false, known);
        EXPECT_TRUE(known) << "a payroll list is answered through payroll's dispatcher";
        GetJFormByClassName(QStringLiteral("TfmLDruhy"), activated, false, known);
        EXPECT_TRUE(known) << "the ledger's own list";
        EXPECT_EQ(GetJFormByClassName(QStringLiteral("TfmNicTakoveho"), activated, false, known), nullptr);
        EXPECT_FALSE(known);

        TForm *rates = GetAgendaForm(QStringLiteral("tfmjodpsazby"), activated, true, known);
        ASSERT_TRUE(rates);
        EXPECT_EQ(rates, FindJForm(QStringLiteral("TfmJOdpSazby")));
        EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmJMajetek"), activated, false, known), nullptr)
            << "the registers are opened by their openers, not by name";
    });
}

// The asset windows come back at start-up after the accounting agendas and before payroll's, in their
// order, and only while a company is open.
TEST_F(AssetWindows, RecordedWindowsComeBackOnlyWithACompanyOpen)
{
    const QStringList order{"TfmJOdpSazby", "TfmJKlasifikace", "TfmJMajetek", "TfmJDrobMaj", "TfmJLeasMaj"};
    EXPECT_EQ(JRestoreOrder(), order);
    inCompany("P", [&] {
        QStringList restorable;
        for (const TRestorableAgenda &agenda : RestorableAgendas())
            if (agenda.ClassName.startsWith(u"TfmJ")) {
                restorable << agenda.ClassName;
                EXPECT_TRUE(agenda.Place.NeedsCompany);
            }
        EXPECT_EQ(restorable, order);

        TExIniFile ini(MainForm()->GetUserIniName());
        for (const char *name : {"TfmJMajetek", "TfmJLeasMaj"})
            ini.WriteBool(QStringLiteral("StartUp"), QString::fromLatin1(name), true);
        const auto restore = [&] {
            QStringList back;
            for (const TRestorableAgenda &agenda : RestorableAgendas()) {
                if (!agenda.ClassName.startsWith(u"TfmJ"))
                    continue;
                TForm *formRef = FindJForm(agenda.ClassName);
                RestoreStartUpForm(
                    ini, agenda.ClassName,
                    [&agenda, &back]() -> TForm * {
                        OpenAgenda(agenda.ClassName);
                        back << agenda.ClassName;
                        return FindJForm(agenda.ClassName);
                    },
                    formRef, agenda.Place.NeedsCompany);
            }
            return back;
        };
        CloseFirma();
        EXPECT_TRUE(restore().isEmpty()) << "nothing comes back without a company";
        openCompany(firmaId);
        EXPECT_EQ(restore(), (QStringList{"TfmJMajetek", "TfmJLeasMaj"}));
        EXPECT_TRUE(FindJForm(QStringLiteral("TfmJMajetek")) && FindJForm(QStringLiteral("TfmJLeasMaj")));
        EXPECT_TRUE(restore().isEmpty()) << "an open window is not made again";
    });
}

// The field assistant's lines: the code padded to the field's size, " ... " and the name.
TEST_F(AssetWindows, ThePickListsOfferTheCodesOfTheirField)
{
    TDphKDatu dph;
    dph.ZkrDPHz = QStringLiteral("Z");
    dph.ZkrDPHs = QStringLiteral("S");
    dph.ZkrDPH0 = QStringLiteral("0");
    const struct
    {
        const char *Name;
        const char *Table;
        const char *Field;
        int Size;
        const char *Current;
        QStringList Lines;
        int Index;
    } cases[] = {
        {"long-term type", "JMAJETEK.DB", "Typ", 1, "D",
         {"H ... Hmotný majetek", "N ... Nehmotný majetek", "D ... Drobný dlouhodobý hmotný majetek"}, 2},
        {"small asset's type", "JDROBMAJ.DB", "Typ", 1, "N", {"H ... Hmotný majetek", "N ... Nehmotný majetek"}, 1},
        {"leased asset's type", "JLEASING", "typ", 1, "", {"H ... Hmotný majetek", "N ... Nehmotný majetek"}, -1},
        {"tax method", "JMAJETEK.DB", "ZpusobDanOdepisovani", 1, "N",
         {"Z ... Zrychlené odepisování", "R ... Rovnoměrné odepisování", "N ... Neodepisovat"}, 2},
        {"empty accounting method", "JMAJETEK.DB", "ZpusobUcOdepisovani", 1, "",
         {"Z ... Zrychlené odepisování", "R ... Rovnoměrné odepisování", "D ... Odepisování rozdělením na stejné díly"},
         -1},
        {"instalment's VAT rate", "JSPLKAL.DB", "SazbaDPH", 3, "S",
         {"Z   ... Základní sazba", "S   ... Snížená sazba", "0   ... Bez daně"}, 1},
        {"financing's VAT rate", "JSPLKAL.DB", "SazbaDPHFinCin", 3, "0",
         {"Z   ... Základní sazba", "S   ... Snížená sazba", "0   ... Bez daně"}, 2},
        {"type of an item", "JPOLOZKY.DB", "Typ", 1, "H", {}, -1},
        {"any other field", "JMAJETEK.DB", "Nazev", 50, "H", {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines{QStringLiteral("left over")};
        int index = 7;
        EXPECT_EQ(AssetPickLines(QLatin1String(c.Table), QLatin1String(c.Field), c.Size, QString::fromUtf8(c.Current),
                                 dph, lines, index),
                  !c.Lines.isEmpty());
        EXPECT_EQ(lines, c.Lines);
        EXPECT_EQ(index, c.Index);
    }
}

// The data forms' assistant reaches the lists through the module of the table, only with a company open.
TEST_F(AssetWindows, TheModuleGivesItsListsToTheFieldAssistant)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        TFTable &d = *dm.taDrobMaj;
        d.Append();
        f(d, "Typ").SetAsString(QStringLiteral("N"));
        QStringList lines;
        int index = -1;
        EXPECT_TRUE(GetFieldCodeList(f(d, "Typ"), lines, index));
        EXPECT_EQ(lines, (QStringList{"H ... Hmotný majetek", "N ... Nehmotný majetek"}));
        EXPECT_EQ(index, 1);
        EXPECT_FALSE(GetFieldCodeList(f(d, "Nazev"), lines, index));
        d.Cancel();
    });
}

// A small asset's card shows the write-off page and the posting panels in double-entry books only, and
// follows a switch to single-entry books without being reopened.
TEST_F(AssetWindows, TheSmallAssetCardFollowsTheKindOfBooks)
{
    inCompany("P", [&] {
        const int jednoducha = newCompany(QStringLiteral("Obchod"), "J");
        openCompany(firmaId);
        OpenJDrobMaj();
        auto *form = qobject_cast<TfmJDrobMaj *>(FindJForm(QStringLiteral("TfmJDrobMaj")));
        ASSERT_TRUE(form);
        const auto shown = [form] {
            QStringList pages;
            for (int page = 0; page < form->PageTabs()->count(); ++page)
                if (form->IsPageShown(page))
                    pages << form->PageTabs()->tabText(page);
            return pages;
        };
        const auto panels = [form] {
            int visible = 0;
            for (QWidget *panel : {form->paZarazeniUcet, form->paOdpisyUcet, form->paVyrazeniUcet})
                visible += panel->isVisibleTo(panel->parentWidget()) ? 1 : 0;
            return visible;
        };
        EXPECT_EQ(shown(), (QStringList{"&Zařazení", "&Odpisy", "&Vyřazení"}));
        EXPECT_EQ(panels(), 3);
        EXPECT_EQ(form->NextShownPage(TfmJDrobMaj::PageZarazeni), int(TfmJDrobMaj::PageOdpisy));
        // the amounts are typed, the values the module calculates only shown
        for (const auto &[edit, readOnly] : {std::pair{"feCastkaOdpisu", false}, std::pair{"feCaZustatkovaCena", true},
                                             std::pair{"feCaCelkovaCena", true}, std::pair{"feJednCena", false}}) {
            auto *control = form->findChild<TFDBEdit *>(QLatin1String(edit));
            ASSERT_TRUE(control) << edit;
            EXPECT_EQ(control->ReadOnly(), readOnly) << edit;
        }
        form->ShowPage(TfmJDrobMaj::PageVyrazeni);

        // Enter at the end of a page goes on to the next page and its first edit
        const auto enter = [form](const char *edit) -> QWidget * {
            auto *control = form->findChild<TFDBEdit *>(QLatin1String(edit));
            QWidget *next = nullptr;
            if (control && control->OnKeyEnterPress)
                control->OnKeyEnterPress(control, next);
            return next;
        };
        form->ShowPage(TfmJDrobMaj::PageZarazeni);
        EXPECT_EQ(enter("feZakazka"), nullptr) << "the posting panel follows the job in double-entry books";
        EXPECT_EQ(form->CurrentPage(), int(TfmJDrobMaj::PageZarazeni));
        QWidget *next = enter("feUcetDalZarazeni");
        EXPECT_EQ(form->CurrentPage(), int(TfmJDrobMaj::PageOdpisy));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->objectName(), QStringLiteral("feCastkaOdpisu"));
        enter("feUcetDalOdpisu");
        EXPECT_EQ(form->CurrentPage(), int(TfmJDrobMaj::PageVyrazeni));

        openCompany(jednoducha);
        ASSERT_EQ(FindJForm(QStringLiteral("TfmJDrobMaj")), form) << "the window stays open across the switch";
        EXPECT_EQ(shown(), (QStringList{"&Zařazení", "&Vyřazení"}));
        EXPECT_EQ(panels(), 0);
        EXPECT_EQ(form->CurrentPage(), int(TfmJDrobMaj::PageZarazeni));
        EXPECT_EQ(form->PageTitle(), QStringLiteral(" Zařazení "));
        EXPECT_EQ(form->NextShownPage(TfmJDrobMaj::PageZarazeni), int(TfmJDrobMaj::PageVyrazeni));
        next = enter("feZakazka");
        EXPECT_EQ(form->CurrentPage(), int(TfmJDrobMaj::PageVyrazeni)) << "Enter in the job goes to the disposal";
        ASSERT_TRUE(next);
        EXPECT_EQ(next->objectName(), QStringLiteral("feZpusobVyrazeni"));

        openCompany(firmaId);
        EXPECT_EQ(shown(), (QStringList{"&Zařazení", "&Odpisy", "&Vyřazení"}));
        EXPECT_EQ(panels(), 3);
    });
}

// The asset card's accounting depreciation (tab, page, command) is a double-entry company's.
TEST_F(AssetWindows, TheAssetCardsAccountingPartsFollowTheKindOfBooks)
{
    inCompany("P", [&] {
        const int jednoducha = newCompany(QStringLiteral("Obchod"), "J");
        openCompany(firmaId);
        OpenJMajetek();
        auto *form = qobject_cast<TfmJMajetek *>(FindJForm(QStringLiteral("TfmJMajetek")));
        ASSERT_TRUE(form);
        const struct
        {
            int Firma;
            bool DoubleEntry;
        } cases[] = {{firmaId, true}, {jednoducha, false}, {firmaId, true}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.DoubleEntry ? "double-entry" : "single-entry");
            openCompany(c.Firma);
            ASSERT_EQ(FindJForm(QStringLiteral("TfmJMajetek")), form);
            EXPECT_EQ(form->IsTabShown(TfmJMajetek::TabUcOdpisy), c.DoubleEntry);
            EXPECT_EQ(form->IsPageShown(TfmJMajetek::PageUcetOdpis), c.DoubleEntry);
            EXPECT_EQ(form->paZarazeniUcet->isVisibleTo(form->paZarazeniUcet->parentWidget()), c.DoubleEntry);
            EXPECT_EQ(form->miGenUcOdpisy->isVisible(), c.DoubleEntry);
            EXPECT_EQ(form->CurrentTab(), int(TfmJMajetek::TabSeznam));
            EXPECT_TRUE(form->IsTabShown(TfmJMajetek::TabDanOdpisy));
        }
    });
}

// The tabs show the details of the current asset only while one of them is shown, and mark whether the
// asset has rows of each.
TEST_F(AssetWindows, TheDetailTabsLinkTheirRowsAndShowWhetherThereAreAny)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        OpenJMajetek();
        auto *form = qobject_cast<TfmJMajetek *>(FindJForm(QStringLiteral("TfmJMajetek")));
        ASSERT_TRUE(form);
        addAsset(dm, QStringLiteral("M1"));
        EXPECT_EQ(dm.taPolozkyMaj->MasterSource(), nullptr) << "the list does not load the details";
        EXPECT_EQ(form->GetTabImageIndex(TfmJMajetek::TabDanOdpisy), TfmJRegisterForm::kImageEmpty);
        ASSERT_TRUE(form->TabChange(TfmJMajetek::TabPolozky));
        EXPECT_NE(dm.taPolozkyMaj->MasterSource(), nullptr);
        EXPECT_EQ(form->GetActiveDataSource()->DataSet(), dm.taPolozkyMaj);
        TFTable &p = *dm.taPolozkyMaj;
        p.Append();
        f(p, "Nazev").SetAsString(QStringLiteral("Motor"));
        f(p, "Cena").SetAsFloat(1000);
        p.Post();
        dm.taMajetek->Refresh();
        EXPECT_EQ(form->GetTabImageIndex(TfmJMajetek::TabPolozky), TfmJRegisterForm::kImageFilled);
        EXPECT_EQ(form->GetTabImageIndex(TfmJMajetek::TabSeznam), -1);
        ASSERT_TRUE(form->TabChange(TfmJMajetek::TabSeznam));
        EXPECT_EQ(dm.taPolozkyMaj->MasterSource(), nullptr);
    });
}

// Answering No to a plan command's question changes nothing.
TEST_F(AssetWindows, ThePlanCommandsChangeNothingWhenTheQuestionIsAnsweredNo)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        OpenJMajetek();
        auto *form = qobject_cast<TfmJMajetek *>(FindJForm(QStringLiteral("TfmJMajetek")));
        ASSERT_TRUE(form);
        addAsset(dm, QStringLiteral("M1"));
        const QString before = stored(dm, *dm.taMajetek, QStringLiteral("M1"), "Zmeneno").toString();
        messages->Answer(IDNO);
        form->GenDanOdpisy();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete vytvořit plán daňových odpisů?"));
        messages->Answer(IDNO);
        form->GenUcOdpisy();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete vytvořit plán účetních odpisů?"));
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        EXPECT_EQ(rows(dm, *dm.taDanOdpisy, QStringLiteral("M1")), 0);
        EXPECT_EQ(rows(dm, *dm.taUcOdpisy, QStringLiteral("M1")), 0);
        EXPECT_EQ(stored(dm, *dm.taMajetek, QStringLiteral("M1"), "Zmeneno").toString(), before);
    });
}

// A monthly repeat makes its rows numbered after the highest number of the calendar, with the leased
// asset's totals counting them; a stop keeps the copies made so far with their totals.
TEST_F(AssetWindows, ARepeatedInstalmentMakesNumberedCopiesWithTheirTotals)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("L1");
        addLeasedCar(dm, inv);
        dm.RelinkLeasingDetails();
        addCarInstalment(dm, 1, QDate(2026, 1, 15));
        addCarInstalment(dm, 5, QDate(2026, 2, 15));
        ASSERT_TRUE(dm.taSplatKal->Locate(QStringLiteral("InvCislo;PorCislo"), QVariantList{inv, 1}));
        const TSplatKalVzor vzor = SplatKalVzorOf(*dm.taSplatKal);
        EXPECT_FALSE(vzor.Hodnoty.contains(QStringLiteral("PorCislo")));

        const TSplatKalCopies copies = RepeatSplatKal(dm, vzor, monthsFrom(QDate(2026, 3, 15), 12), {});
        EXPECT_FALSE(copies.Preruseno);
        EXPECT_TRUE(copies.Failures.isEmpty()) << copies.Failures.join(u'\n').toStdString();
        EXPECT_EQ(copies.PorCisla, (QList<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
        EXPECT_EQ(stored(dm, *dm.taLeasing, inv, "PocRecSplatKal").toInt(), 14);
        EXPECT_DOUBLE_EQ(stored(dm, *dm.taLeasing, inv, "SplatkyCelkem").toDouble(), 14 * 12100.0);
        EXPECT_DOUBLE_EQ(
            dm.dbS()
                ->SelectValue(QStringLiteral("SELECT SUM(Castka) FROM %1 WHERE InvCislo = ? AND PorCislo > 5")
                                  .arg(GetSqlTableName(*dm.taSplatKal)),
                              {inv})
                .toDouble(),
            120000.0);
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT Datum FROM %1 WHERE InvCislo = ? AND PorCislo = 17")
                                        .arg(GetSqlTableName(*dm.taSplatKal)),
                                    {inv})
                      .toDate(),
                  QDate(2027, 2, 15));
        EXPECT_EQ(dm.taLeasing->State(), dsBrowse) << "the leased asset is let go";

        const TSplatKalCopies stopped =
            RepeatSplatKal(dm, vzor, monthsFrom(QDate(2027, 3, 15), 6), [](int done) { return done < 3; });
        EXPECT_TRUE(stopped.Preruseno);
        EXPECT_EQ(stopped.PorCisla, (QList<int>{18, 19, 20}));
        EXPECT_EQ(stored(dm, *dm.taLeasing, inv, "PocRecSplatKal").toInt(), 17);
        EXPECT_DOUBLE_EQ(stored(dm, *dm.taLeasing, inv, "SplatkyCelkem").toDouble(), 17 * 12100.0);
    });
}

// Dates past the processed period are refused before anything is made.
TEST_F(AssetWindows, ARepeatPastTheProcessedPeriodIsRefused)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        TdmL &ledger = *dm.Ledger();
        ledger.SetPeriodCheck(true);
        ledger.SetPeriod(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime()));
        EXPECT_EQ(CheckSplatKalRepeatDates(dm, monthsFrom(QDate(2026, 10, 15), 3), QDate(2026, 9, 15)), QString());
        EXPECT_EQ(CheckSplatKalRepeatDates(dm, monthsFrom(QDate(2026, 11, 15), 3), QDate(2026, 10, 15)),
                  QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (1.1.2026 - "
                                 "31.12.2026).\r\nZadejte znovu způsob a rozsah opakování záznamu."));
        ledger.SetPeriodCheck(false);
        EXPECT_EQ(CheckSplatKalRepeatDates(dm, monthsFrom(QDate(2026, 11, 15), 3), QDate(2026, 10, 15)), QString());
    });
}

// The maintenance rebuilds totals changed behind the rules; a stop in the long-term assets leaves their
// totals as they were, skips the leased assets and still ends with the closing pass.
TEST_F(AssetWindows, TheMaintenanceRebuildsTheTotalsAndAStopLeavesThemWhole)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        addAsset(dm, QStringLiteral("M1"));
        addAsset(dm, QStringLiteral("M2"));
        const QString majetek = GetSqlTableName(*dm.taMajetek);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET TechZhodnoceni = 777, RokOdepisovani = 9").arg(majetek));

        RecordedUpkeepItem stopped(QStringLiteral("Majetek"));
        stopped.StopAt = QStringLiteral("Dlouhodobý majetek");
        RunAssetUpkeep(dm, stopped);
        EXPECT_FALSE(stopped.Captions.contains(QStringLiteral("Leasingový majetek")));
        ASSERT_FALSE(stopped.Captions.isEmpty());
        EXPECT_EQ(stopped.Captions.back(), QStringLiteral("Dokončení údržby majetku"));
        for (const char *inv : {"M1", "M2"})
            EXPECT_DOUBLE_EQ(stored(dm, *dm.taMajetek, QLatin1String(inv), "TechZhodnoceni").toDouble(), 777)
                << "all the asset totals or none";

        RecordedUpkeepItem item(QStringLiteral("Majetek"));
        RunAssetUpkeep(dm, item);
        EXPECT_EQ(item.Captions, (QStringList{QStringLiteral("Inicializace údržby majetku"),
                                              QStringLiteral("Dlouhodobý majetek"), QStringLiteral("Leasingový majetek"),
                                              QStringLiteral("Dokončení údržby majetku")}));
        EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
        for (const char *inv : {"M1", "M2"}) {
            EXPECT_DOUBLE_EQ(stored(dm, *dm.taMajetek, QLatin1String(inv), "TechZhodnoceni").toDouble(), 0);
            EXPECT_EQ(stored(dm, *dm.taMajetek, QLatin1String(inv), "RokOdepisovani").toInt(), 1);
        }
    });
}

// The rates are the program's: while their window is open a change asks the right of the shared code
// lists, and the table's own rules go on after it.
TEST_F(AssetWindows, TheRatesWindowAsksTheRightOfTheSharedLists)
{
    inCompany("P", [&] {
        OpenJOdpSazby();
        TForm *form = FindJForm(QStringLiteral("TfmJOdpSazby"));
        ASSERT_TRUE(form);
        TFTable &rates = *dmG().taOdpSazby;
        const auto shared = [&](bool granted) {
            for (int level : {rlFull, rlEditAll, rlEditOwn, rlAppend})
                CurrentUser().SetRightState(CommonRights, 7200, granted ? rsGranted : rsNotGranted, level);
        };
        shared(false);
        EXPECT_THROW(rates.Append(), EAbort);
        EXPECT_NE(rates.State(), dsInsert);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
        shared(true);
        rates.Append();
        EXPECT_EQ(rates.State(), dsInsert);
        rates.Cancel();
        shared(false);
        closeAssetWindow(form);
        rates.Append();
        EXPECT_EQ(rates.State(), dsInsert) << "without the window the table's own rules hold";
        rates.Cancel();
        shared(true);
    });
}

// The leased-asset window repeats the current instalment from its functions: refused while the row is
// being edited, asked through the repetition dialog and the question, then made and marked, and refused
// before anything is made when the dates pass the processed period.
TEST_F(AssetWindows, TheLeasedAssetWindowRepeatsTheCurrentInstalment)
{
    // the dialog's dates are typed as the program's users type them
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        OpenJLeasMaj();
        auto *form = qobject_cast<TfmJLeasMaj *>(FindJForm(QStringLiteral("TfmJLeasMaj")));
        ASSERT_TRUE(form);
        const QString inv = QStringLiteral("L1");
        addLeasedCar(dm, inv);
        ASSERT_TRUE(form->TabChange(TfmJLeasMaj::TabSplatKal));
        form->UpdateMenuItems();
        EXPECT_TRUE(form->miOpakovaniZaznamu->isVisible());
        addCarInstalment(dm, 1, QDate(2026, 1, 15));
        const auto count = [&] { return rows(dm, *dm.taSplatKal, inv); };

        dm.taSplatKal->Edit();
        form->OpakovaniZaznamu();
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Opakovaný záznam lze vytvořit jen podle nějakého již zadaného a uloženého záznamu."));
        dm.taSplatKal->Cancel();

        const auto monthly = [](const char *times) {
            WhenShown<TfmLOpakovani>([times](TfmLOpakovani &f) {
                f.rbMesic->setChecked(true);
                f.rbKonecXtyVyskyt->setChecked(true);
                f.ebKonecXtyVyskyt->setText(QLatin1String(times));
                f.btOK->click();
            });
        };
        monthly("11");
        messages->Answer(IDNO);
        form->OpakovaniZaznamu();
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Vytvořit nové záznamy (11) podle aktuálního záznamu a zadaného opakovaní?"));
        EXPECT_EQ(count(), 1) << "No makes nothing";

        TdmL &ledger = *dm.Ledger();
        ledger.SetPeriodCheck(true);
        ledger.SetPeriod(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 6, 30), QTime()));
        monthly("11");
        messages->Answer(IDYES);
        form->OpakovaniZaznamu();
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Datum (okamžik) některého záznamu je mimo "
                                                                    "zpracovávané období (1.1.2026 - 30.6.2026)")));
        EXPECT_EQ(count(), 1) << "nothing is made before the refusal";
        ledger.SetPeriodCheck(false);

        monthly("11");
        messages->Answer(IDYES);
        form->OpakovaniZaznamu();
        EXPECT_EQ(count(), 12);
        EXPECT_EQ(stored(dm, *dm.taLeasing, inv, "PocRecSplatKal").toInt(), 12);
        EXPECT_EQ(dm.taSplatKal->MarkedRows().Count(), 11) << "the copies are marked";
        EXPECT_EQ(dm.taLeasing->State(), dsBrowse);
        EXPECT_FALSE(form->Generating());

        ASSERT_TRUE(form->TabChange(TfmJLeasMaj::TabSeznam));
        form->UpdateMenuItems();
        EXPECT_FALSE(form->miOpakovaniZaznamu->isVisible()) << "the repetition is the calendar's";
    });
}

// The leased asset's posted total is a double-entry company's, and follows a switch of the open company.
TEST_F(AssetWindows, TheLeasedAssetsPostedTotalFollowsTheKindOfBooks)
{
    inCompany("P", [&] {
        const int jednoducha = newCompany(QStringLiteral("Obchod"), "J");
        openCompany(firmaId);
        OpenJLeasMaj();
        auto *form = qobject_cast<TfmJLeasMaj *>(FindJForm(QStringLiteral("TfmJLeasMaj")));
        ASSERT_TRUE(form && form->paZauctovano);
        const auto shown = [form] { return form->paZauctovano->isVisibleTo(form->paZauctovano->parentWidget()); };
        EXPECT_TRUE(shown());
        openCompany(jednoducha);
        EXPECT_FALSE(shown());
        EXPECT_EQ(form->PageTitle(), QStringLiteral(" Zařazení "));
        openCompany(firmaId);
        EXPECT_TRUE(shown());
    });
}

// A detail's grid is not entered while the asset being typed cannot be stored: the asset stays being typed.
TEST_F(AssetWindows, ADetailIsNotEnteredWhileTheAssetCannotBeStored)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        OpenJMajetek();
        auto *form = qobject_cast<TfmJMajetek *>(FindJForm(QStringLiteral("TfmJMajetek")));
        ASSERT_TRUE(form);
        TFTable &m = *dm.taMajetek;
        m.Append();
        f(m, "Nazev").SetAsString(QStringLiteral("Bez čísla"));
        EXPECT_FALSE(form->TabChange(TfmJMajetek::TabPolozky)) << "an asset without its number is refused";
        EXPECT_EQ(m.State(), dsInsert);
        EXPECT_EQ(form->CurrentTab(), int(TfmJMajetek::TabSeznam));
        QFocusEvent entering(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(form->FDBGridPolozky, &entering);
        EXPECT_EQ(m.State(), dsInsert) << "entering the grid stores nothing either";
        EXPECT_FALSE(shown.Shown.empty()) << "the findings are shown";
        m.Cancel();
    });
}

// The reminder to make the plans again comes once each time an improvement's edit ends, stored or not.
TEST_F(AssetWindows, AnEditedImprovementRemindsOfThePlans)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        OpenJMajetek();
        auto *form = qobject_cast<TfmJMajetek *>(FindJForm(QStringLiteral("TfmJMajetek")));
        ASSERT_TRUE(form);
        addAsset(dm, QStringLiteral("M1"));
        ASSERT_TRUE(form->TabChange(TfmJMajetek::TabTechZhod));
        const QString reminder = QStringLiteral("Pokud jste zadali nebo změnili technické zhodnocení vytvořte znovu "
                                                "plány účetních a daňových odpisů.");
        const auto reminders = [&] {
            return std::count_if(messages->Asked().begin(), messages->Asked().end(),
                                 [&](const auto &asked) { return asked.Text == reminder; });
        };
        TFTable &t = *dm.taTechZhod;
        t.Append();
        f(t, "Nazev").SetAsString(QStringLiteral("Tažné zařízení"));
        setDay(t, "Datum", QDate(2026, 5, 4));
        f(t, "Castka").SetAsFloat(15000);
        t.Post();
        EXPECT_EQ(reminders(), 1);
        EXPECT_DOUBLE_EQ(stored(dm, *dm.taMajetek, QStringLiteral("M1"), "TechZhodnoceni").toDouble(), 15000);
        t.Edit();
        t.Cancel();
        EXPECT_EQ(reminders(), 2) << "a cancelled edit reminds too";
        form->TabChange(TfmJMajetek::TabSeznam);
        EXPECT_EQ(reminders(), 2);
    });
}
