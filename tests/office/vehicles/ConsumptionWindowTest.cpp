#include "tests/support/ScriptedMessages.h"
#include "office/forms/OfficeModule.h"
#include "tests/support/StockProgram.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/forms/CodeNavigator.h"
#include "office/forms/OfficeForms.h"
#include "office/forms/TfmKSpotreby.h"

#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QLocale>

namespace {

// The readings window of a new household with the types EL (electricity, last states 1200 and 800) and
// VO (water); the discrepancy windows it shows are recorded.
class ConsumptionWindow : public StockProgram
{
protected:
    void SetUp() override
    {
        StockProgram::SetUp();
        // dates are shown and read as the program shows them
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        RegisterOffice();
        TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
            shown << model.Caption();
            for (int row = 0; row < model.rowCount(); ++row)
                shown << model.Entry(row).Text;
            return TNesrovnalostiAnswer{};
        };
    }
    void TearDown() override
    {
        TNesrovnalostiServices::Window.Reset();
        UnregisterOffice();
        QLocale::setDefault(savedLocale);
    }

    void inWindow(const std::function<void(TdmK &, TfmKSpotreby &)> &body)
    {
        inCompany("H", [&] {
            TdmK &dm = *OfficeModule();
            dm.SetConfirmUsr(false, false);
            addType(dm, "EL", "Elektřina", 1200, 800);
            addType(dm, "VO", "Voda", 0, 0);
            EXPECT_FALSE(OpenKSpotreby());
            auto *form = qobject_cast<TfmKSpotreby *>(FindKForm(QStringLiteral("TfmKSpotreby")));
            ASSERT_TRUE(form);
            EXPECT_EQ(form->BaseCaption(), QStringLiteral("Spotřeby"));
            ASSERT_TRUE(form->Navigator().Select(QStringLiteral("EL")));
            body(dm, *form);
        });
    }
    static void addType(TdmK &dm, const char *code, const char *name, double poslStav, double poslStavSniz)
    {
        TFTable &t = *dm.taTypySP;
        t.Append();
        t.FieldByName(QStringLiteral("Spotreba"))->SetAsString(QString::fromLatin1(code));
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromUtf8(name));
        t.FieldByName(QStringLiteral("Sazba"))->SetAsFloat(4.5);
        t.FieldByName(QStringLiteral("SazbaSnizena"))->SetAsFloat(2.1);
        t.FieldByName(QStringLiteral("PoslStav"))->SetAsFloat(poslStav);
        t.FieldByName(QStringLiteral("PoslStavSniz"))->SetAsFloat(poslStavSniz);
        t.Post();
        RefreshNavigators(t);
    }

    QStringList shown;
    QLocale savedLocale;
};

// While the window is open a wrong type or an end state below the start is refused as it is typed: the
// errors are shown and the field keeps its value. Without the window only the save refuses them.
TEST_F(ConsumptionWindow, TypedValuesAreCheckedWhileTheWindowIsOpen)
{
    const struct
    {
        const char *name;
        const char *field;
        QVariant typed;
        const char *message;
    } cases[] = {
        {"an end state below the start", "KonStav", 1100.0,
         "Konečný stav měřidla je menší než počáteční stav. Zkontrolujte a upravte počáteční a koncový stav."},
        {"a reduced end state below the start", "KonStavSnizena", 700.0,
         "Konečný stav měřidla ve snížené sazbě je menší než počáteční stav. Zkontrolujte a upravte počáteční a "
         "koncový stav."},
        {"a type not in the list", "Spotreba", QStringLiteral("PLYN"),
         "V seznamu spotřeb neexistuje typ spotřeby PLYN. Vyberte spotřebu ze seznamu."},
        {"a type other than the one chosen in the tree", "Spotreba", QStringLiteral("VO"),
         "Nelze zadat jiný typ spotřeby než vybraný typ EL. Zadejte typ spotřeby, který je vybraný v obsahu."},
    };
    inWindow([&](TdmK &dm, TfmKSpotreby &form) {
        TFTable &t = *dm.taSpotreby;
        t.Append();
        EXPECT_EQ(t.FieldByName(QStringLiteral("Spotreba"))->AsString(), QStringLiteral("EL"));
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("PocStav"))->AsFloat(), 1200) << "the type's last state";
        t.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(1350);
        t.FieldByName(QStringLiteral("KonStavSnizena"))->SetAsFloat(860);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            TField &field = *t.FieldByName(QString::fromLatin1(c.field));
            const QVariant before = field.Value();
            shown.clear();
            EXPECT_THROW(field.SetValue(c.typed), EAbort);
            EXPECT_EQ(field.Value(), before);
            EXPECT_EQ(shown.value(0), QStringLiteral("Nesrovnalosti - Spotřeby"));
            EXPECT_EQ(shown.value(1), QString::fromUtf8(c.message));
        }
        t.Post();
        EXPECT_DOUBLE_EQ(
            dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemOdebrano FROM KTYPYSP WHERE Spotreba = 'EL'")).toDouble(),
            150);

        form.Close();
        QCoreApplication::processEvents();
        t.Append();
        t.FieldByName(QStringLiteral("Spotreba"))->SetAsString(QStringLiteral("EL"));
        shown.clear();
        t.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(1000);
        EXPECT_TRUE(shown.isEmpty()) << "without the window the value is taken as typed";
        EXPECT_THROW(t.Post(), EAbort);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(cases[0].message)));
        t.Cancel();
    });
}

// The tree holds "Vše" and a node per type; a type added in the types list shows in it once the list is
// left; the root shows the readings of every type.
TEST_F(ConsumptionWindow, TheTreeFollowsTheTypesList)
{
    inWindow([&](TdmK &dm, TfmKSpotreby &form) {
        QStringList nodes;
        for (QTreeWidgetItem *node : form.twNavig->AllNodes())
            nodes << node->text(0);
        EXPECT_EQ(nodes, (QStringList{QStringLiteral("Vše"), QStringLiteral("EL ... Elektřina"),
                                      QStringLiteral("VO ... Voda")}));
        EXPECT_FALSE(OpenKTypySpotreb());
        TForm *types = FindKForm(QStringLiteral("TfmKTypySpotreb"));
        ASSERT_TRUE(types);
        TFTable &t = *dm.taTypySP;
        t.Append();
        t.FieldByName(QStringLiteral("Spotreba"))->SetAsString(QStringLiteral("PLYN"));
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Plyn"));
        t.Post();
        types->Close();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Navigator().Selected(), QStringLiteral("EL")) << "the chosen type stays chosen";
        ASSERT_TRUE(form.Navigator().Select(QStringLiteral("PLYN"))) << "the new type is in the tree";

        TFTable &readings = *dm.taSpotreby;
        for (const char *code : {"EL", "PLYN"}) {
            ASSERT_TRUE(form.Navigator().Select(QString::fromLatin1(code)));
            readings.Append();
            readings.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(1300);
            readings.FieldByName(QStringLiteral("KonStavSnizena"))->SetAsFloat(900);
            readings.Post();
        }
        EXPECT_EQ(readings.RecordCount(), 1);
        ASSERT_TRUE(form.Navigator().Select(QString()));
        EXPECT_EQ(readings.RecordCount(), 2);
        form.Close();
    });
}

} // namespace
