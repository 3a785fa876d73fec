#include "tests/support/ScriptedMessages.h"
#include "office/forms/OfficeModule.h"
#include "tests/support/StockProgram.h"
#include "tests/support/WhenShown.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/forms/CodeNavigator.h"
#include "office/forms/OfficeForms.h"
#include "office/forms/TfmKJizdy.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmLOpakovani.h"
#include "data/AgendaForms.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QLocale>

namespace {

// The vehicle log window of a new company with vehicle A1, whose log starts at 19960 km, and its trip
// of 40 km on Monday 2 March 2026 that ends at 20000.
class VehicleLogWindow : public StockProgram
{
protected:
    void SetUp() override
    {
        StockProgram::SetUp();
        // dates are shown and read as the program shows them
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        RegisterOffice();
    }
    void TearDown() override
    {
        UnregisterOffice();
        QLocale::setDefault(savedLocale);
    }

    void inWindow(const std::function<void(TdmK &, TfmKJizdy &)> &body)
    {
        inCompany("P", [&] {
            TdmK &dm = *OfficeModule();
            dm.SetConfirmUsr(false, false);
            TFTable &auta = *dm.taAuta;
            auta.Append();
            auta.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QStringLiteral("A1"));
            auta.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Škoda Octavia"));
            auta.FieldByName(QStringLiteral("PocStavKm"))->SetAsInteger(19960);
            auta.FieldByName(QStringLiteral("Sazba"))->SetAsFloat(5.2);
            auta.Post();
            EXPECT_FALSE(OpenKJizdy());
            EXPECT_TRUE(OpenKJizdy()) << "the second call only brings the open log forward";
            auto *form = qobject_cast<TfmKJizdy *>(FindKForm(QStringLiteral("TfmKJizdy")));
            ASSERT_TRUE(form);
            EXPECT_EQ(form->BaseCaption(), QStringLiteral("Kniha jízd"));
            ASSERT_TRUE(form->Navigator().Select(QStringLiteral("A1")));
            TFTable &t = *dm.taJizdy;
            t.Append();
            t.FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2026, 3, 2));
            t.FieldByName(QStringLiteral("Odkud"))->SetAsString(QStringLiteral("Brno"));
            t.FieldByName(QStringLiteral("Kam"))->SetAsString(QStringLiteral("Blansko"));
            t.FieldByName(QStringLiteral("TamZpet"))->SetAsBoolean(false);
            t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(40);
            t.FieldByName(QStringLiteral("PHM"))->SetAsFloat(3);
            t.FieldByName(QStringLiteral("PlacenoPHM"))->SetAsFloat(111);
            t.Post();
            body(dm, *form);
            form->Close();
            QCoreApplication::processEvents();
            EXPECT_EQ(t.MasterSource(), nullptr) << "the closed log leaves the module's table unlinked";
        });
    }

    // The trips of A1 in key order: date, arrival date, departure and arrival odometer.
    static QStringList trips(TdmK &dm)
    {
        TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT Datum, DatumPrij, PocStavTachometru, KonStavTachometru "
                                                     "FROM KJIZDY WHERE Vozidlo = 'A1' ORDER BY Klic"));
        QStringList rows;
        while (read.step())
            rows << QStringLiteral("%1 %2 %3-%4")
                        .arg(read.column(0).toDate().toString(QStringLiteral("d.M.")),
                             read.column(1).toDate().toString(QStringLiteral("d.M.")))
                        .arg(read.columnInt64(2))
                        .arg(read.columnInt64(3));
        return rows;
    }
    static QString vehicle(TdmK &dm)
    {
        TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT KonStavTach, CelkemUjeteKm, CelkemCerpano, Celkem FROM KAUTA "
                                                     "WHERE Vozidlo = 'A1'"));
        EXPECT_TRUE(read.step());
        return QStringLiteral("%1 km, ujeto %2, %3 l, %4 Kč")
            .arg(read.columnInt64(0))
            .arg(read.columnInt64(1))
            .arg(read.column(2).toDouble())
            .arg(read.column(3).toDouble());
    }

    QLocale savedLocale;
};

// "Opakování záznamu" copies the current trip on the dialog's dates: each copy departs where the one
// before it arrived, arrives the day it departs, is marked, and the vehicle's figures count all of them.
TEST_F(VehicleLogWindow, RepeatedTripsFollowTheOdometer)
{
    const struct
    {
        const char *name;
        std::function<void(TfmLOpakovani &)> dialog;
        QStringList copies;
        const char *figures;
    } cases[] = {
        {"daily for three days",
         [](TfmLOpakovani &f) {
             f.rbDen->setChecked(true);
             f.ebDenXty->setText(QStringLiteral("1"));
             f.ebZacatek->SetAsDate(QDate(2026, 3, 3));
             f.rbKonecXtyVyskyt->setChecked(true);
             f.ebKonecXtyVyskyt->setText(QStringLiteral("3"));
         },
         {"3.3. 3.3. 20000-20040", "4.3. 4.3. 20040-20080", "5.3. 5.3. 20080-20120"},
         "20120 km, ujeto 160, 12 l, 444 Kč"},
        {"weekly on Mondays",
         [](TfmLOpakovani &f) {
             f.rbTyden->setChecked(true);
             f.ebTydenXty->setText(QStringLiteral("1"));
             for (QCheckBox *day : {f.cbPondeli, f.cbUtery, f.cbStreda, f.cbCtvrtek, f.cbPatek, f.cbSobota, f.cbNedele})
                 day->setChecked(day == f.cbPondeli);
             f.ebZacatek->SetAsDate(QDate(2026, 3, 3));
             f.rbKonecXtyVyskyt->setChecked(true);
             f.ebKonecXtyVyskyt->setText(QStringLiteral("2"));
         },
         {"9.3. 9.3. 20000-20040", "16.3. 16.3. 20040-20080"},
         "20080 km, ujeto 120, 9 l, 333 Kč"},
        {"every other day up to an end date",
         [](TfmLOpakovani &f) {
             f.rbDen->setChecked(true);
             f.ebDenXty->setText(QStringLiteral("2"));
             f.ebZacatek->SetAsDate(QDate(2026, 3, 3));
             f.rbKonecDne->setChecked(true);
             f.ebKonecDne->SetAsDate(QDate(2026, 3, 9));
         },
         {"3.3. 3.3. 20000-20040", "5.3. 5.3. 20040-20080", "7.3. 7.3. 20080-20120", "9.3. 9.3. 20120-20160"},
         "20160 km, ujeto 200, 15 l, 555 Kč"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        inWindow([&](TdmK &dm, TfmKJizdy &form) {
            const auto dialog = c.dialog;
            WhenShown<TfmLOpakovani>([dialog](TfmLOpakovani &f) {
                dialog(f);
                f.btOK->click();
            });
            messages->Answer(IDYES);
            form.OpakovaniZaznamu();
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Vytvořit nové záznamy (%1) podle aktuálního záznamu a zadaného opakovaní?")
                          .arg(c.copies.size()));
            QStringList expected{QStringLiteral("2.3.  19960-20000")};
            expected += c.copies;
            EXPECT_EQ(trips(dm), expected);
            EXPECT_EQ(vehicle(dm), QString::fromUtf8(c.figures));
            EXPECT_EQ(dm.taJizdy->MarkedRows().Count(), c.copies.size()) << "the copies are marked";
            EXPECT_FALSE(form.Generating());
        });
    }
}

// The repetition refuses a trip being edited, a log not narrowed to a vehicle and dates outside the
// processed period, and a cancelled dialog or a No to the question makes nothing.
TEST_F(VehicleLogWindow, RepetitionIsRefusedOrCancelled)
{
    inWindow([&](TdmK &dm, TfmKJizdy &form) {
        const QStringList one{QStringLiteral("2.3.  19960-20000")};
        TFTable &t = *dm.taJizdy;
        t.Edit();
        form.OpakovaniZaznamu();
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Opakovaný záznam lze vytvořit jen podle nějakého již zadaného a uloženého záznamu."));
        t.Cancel();

        ASSERT_TRUE(form.Navigator().Select(QString()));
        ASSERT_TRUE(t.Locate(QStringLiteral("Vozidlo"), QStringLiteral("A1")));
        form.OpakovaniZaznamu();
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nový záznam nelze pořídit bez výběru")));
        ASSERT_TRUE(form.Navigator().Select(QStringLiteral("A1")));

        WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) { f.btStorno->click(); });
        form.OpakovaniZaznamu();
        EXPECT_EQ(trips(dm), one);

        WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) { f.btOK->click(); });
        messages->Answer(IDNO);
        form.OpakovaniZaznamu();
        EXPECT_EQ(trips(dm), one);

        TdmL &ledger = *dm.Ledger();
        ledger.SetPeriodCheck(true);
        ledger.SetPeriod(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()));
        WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) {
            f.rbMesic->setChecked(true);
            f.rbKonecXtyVyskyt->setChecked(true);
            f.ebKonecXtyVyskyt->setText(QStringLiteral("2"));
            f.btOK->click();
        });
        messages->Answer(IDYES);
        form.OpakovaniZaznamu();
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (1.1.2026 - "
                                 "31.3.2026).\r\nZadejte znovu způsob a rozsah opakování záznamu."));
        EXPECT_EQ(trips(dm), one);
        ledger.SetPeriodCheck(false);
    });
}

// The tree holds "Vše" and a node per vehicle; the root shows every vehicle's trips, a vehicle node only its
// own; a new trip is refused at the root; the default-value command proposes the last dates entered.
TEST_F(VehicleLogWindow, TheTreeNarrowsTheTripsAndTheDatesAreProposed)
{
    inWindow([&](TdmK &dm, TfmKJizdy &form) {
        QStringList nodes;
        for (QTreeWidgetItem *node : form.twNavig->AllNodes())
            nodes << node->text(0);
        EXPECT_EQ(nodes, (QStringList{QStringLiteral("Vše"), QStringLiteral("A1 ... Škoda Octavia")}));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO KAUTA (Vozidlo, Nazev, PocStavKm) VALUES ('B2', 'Avia', 0)"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO KJIZDY (Vozidlo, Klic, Datum, Vzdalenost) VALUES "
                                         "('B2', 900, '2026-03-05', 10)"));
        RefreshNavigators(*dm.taAuta);
        ASSERT_TRUE(form.Navigator().Select(QStringLiteral("A1")));
        TFTable &t = *dm.taJizdy;
        t.Refresh();
        EXPECT_EQ(t.RecordCount(), 1);
        ASSERT_TRUE(form.Navigator().Select(QString()));
        EXPECT_EQ(t.RecordCount(), 2);
        EXPECT_THROW(t.Append(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nový záznam nelze pořídit bez výběru vozidla. Vyberte vozidlo v obsahu (Alt+B)."));
        ASSERT_TRUE(form.Navigator().Select(QStringLiteral("B2")));
        EXPECT_EQ(t.RecordCount(), 1);

        EXPECT_EQ(form.LastDatumOdjezdu().date(), QDate(2026, 3, 2)) << "the departure typed last";
        t.Append();
        const auto proposed = [&form, &t](const char *name) {
            return form.JizdyDefaultValue(*t.FieldByName(QString::fromLatin1(name)));
        };
        EXPECT_EQ(proposed("Datum").toDate(), QDate(2026, 3, 2));
        t.FieldByName(QStringLiteral("DatumPrij"))->SetValue(QDate(2026, 3, 1));
        EXPECT_FALSE(proposed("DatumPrij").isValid()) << "the last arrival entered lies before the last departure";
        t.FieldByName(QStringLiteral("DatumPrij"))->SetValue(QDate(2026, 3, 4));
        EXPECT_EQ(proposed("DatumPrij").toDate(), QDate(2026, 3, 4));
        EXPECT_EQ(proposed("NahradyKm").toDouble(), 0.0) << "B2 has no rate";
        t.Cancel();
    });
}

// The vehicle list sets its five boxes side by side: at the window's first size each value still has
// room to be read (a long odometer reading was cut to its last digits).
TEST_F(VehicleLogWindow, TheVehicleListShowsItsValuesWhole)
{
    inWindow([&](TdmK &, TfmKJizdy &) {
        EXPECT_FALSE(OpenKAuta());
        TForm *list = FindKForm(QStringLiteral("TfmKAuta"));
        ASSERT_TRUE(list);
        list->show();
        QCoreApplication::processEvents();
        for (const char *name : {"fePocStavKm", "feKonStavTach", "feCelkemUjeteKm", "fePlatnostTK", "fePoznamka"}) {
            auto *edit = list->findChild<QLineEdit *>(QString::fromLatin1(name));
            ASSERT_TRUE(edit) << name;
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("1234567"))) << name;
        }
        list->Close();
        QCoreApplication::processEvents();
    });
}

// The office's dispatcher answers its lists by class name whatever the case, opening them once; the log
// itself and a class of another module are the ledger dispatcher's to answer.
TEST_F(VehicleLogWindow, TheDispatcherAnswersTheListsByName)
{
    inWindow([&](TdmK &, TfmKJizdy &) {
        bool activated = true;
        bool known = false;
        TForm *auta = GetKFormByClassName(QStringLiteral("tfmkauta"), activated, false, known);
        EXPECT_TRUE(known);
        EXPECT_EQ(auta, nullptr) << "not open and not to be opened";
        auta = GetKFormByClassName(QStringLiteral("tfmkauta"), activated, true, known);
        ASSERT_TRUE(auta);
        EXPECT_FALSE(activated);
        EXPECT_EQ(GetKFormByClassName(QStringLiteral("TfmKAuta"), activated, true, known), auta);
        EXPECT_TRUE(activated);
        EXPECT_EQ(GetAgendaForm(QStringLiteral("TFMKAUTA"), activated, false, known), auta);
        EXPECT_TRUE(known);
        GetKFormByClassName(QStringLiteral("TfmKTiskopisy"), activated, false, known);
        EXPECT_FALSE(known);
        GetAgendaForm(QStringLiteral("TfmKJizdy"), activated, false, known);
        EXPECT_FALSE(known) << "the log is opened from the menu, not by name";
        auta->Close();
    });
}

} // namespace
