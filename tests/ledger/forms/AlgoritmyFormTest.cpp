#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmLAlgoritmy.h"

#include "app/AgendaRegistry.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

class AlgoritmyForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        storeAlgoritmus("R", 1, "A", "A.", "AKTIVA CELKEM");
        storeAlgoritmus("V", 1, "A", "I.", "Tržby za prodej zboží");
        dm->taAlgoritmy->Refresh();
        dm->taAlgoritmy->First();
        OpenLForm(QStringLiteral("TfmLAlgoritmy"));
        form = dynamic_cast<TfmLAlgoritmy *>(FindLForm(QStringLiteral("TfmLAlgoritmy")));
        ASSERT_NE(form, nullptr);
    }

    void storeAlgoritmus(const char *vykaz, int radek, const char *spec, const char *oznaceni, const char *text)
    {
        storeRow(QStringLiteral("LALGORIT.DB"), {{QStringLiteral("VykazId"), QString::fromLatin1(vykaz)},
                                                 {QStringLiteral("Radek"), radek},
                                                 {QStringLiteral("Spec"), QString::fromLatin1(spec)},
                                                 {QStringLiteral("Oznaceni"), QString::fromLatin1(oznaceni)},
                                                 {QStringLiteral("Text"), QString::fromUtf8(text)}});
    }

    TfmLAlgoritmy *form = nullptr;
};

TEST_F(AlgoritmyForm, OpensFromTheMenuAsTheStatementsList)
{
    EXPECT_TRUE(IsAgendaRegistered(QStringLiteral("TfmLAlgoritmy")));
    EXPECT_EQ(form->Caption(), QStringLiteral("Algoritmy výkazů"));
    EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), QStringLiteral("TfmLAlgoritmy"));
    EXPECT_EQ(form->GetReportGroupName(), QStringLiteral("Vykazy"));
    EXPECT_EQ(form->GetDefaultViewMode(), int(TfmAbsDb::vmCombined)) << "the detail panel shows beside the grid";
    EXPECT_NO_THROW(OpenAgenda(QStringLiteral("TfmLAlgoritmy")));
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLAlgoritmy")), form) << "a second opening brings the same window forward";
}

TEST_F(AlgoritmyForm, TheDetailLabelsCarryTheirKeys)
{
    QStringList captions;
    for (TFLabel *label : form->DetailPanel()->findChildren<TFLabel *>())
        captions << label->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("&Výkaz"), QStringLiteral("&Řádek"), QStringLiteral("&Část"),
                                     QStringLiteral("&Označení"), QStringLiteral("&Text"), QStringLiteral("V&zorec"),
                                     QStringLiteral("&Hodnota"), QStringLiteral("&Minulá hodnota")}));
}

TEST_F(AlgoritmyForm, TheFunctionsAreListedAndWaitForTheStatementsEngine)
{
    QStringList captions;
    for (QAction *action : form->SubMenu(QStringLiteral("miFunkce"))->actions()) {
        if (action->isSeparator())
            continue;
        captions << action->text();
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_EQ(
        captions.mid(1),
        QStringList({QStringLiteral("Př&epočíst všechny výkazy"), QStringLiteral("Doplnit algoritmy pro rok 2001"),
                     QStringLiteral("Doplnit algortimy pro rok 2002"), QStringLiteral("Doplnit algortimy pro rok 2003"),
                     QStringLiteral("&Doplnit algortimy pro rok 2004"),
                     QStringLiteral("&Doplnit algortimy pro rok 2005")}));
}

TEST_F(AlgoritmyForm, TheRecomputeCommandNamesTheCurrentStatement)
{
    for (const char *vykaz : {"R", "V"}) {
        SCOPED_TRACE(vykaz);
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QString::fromLatin1(vykaz)));
        Q_EMIT form->SubMenu(QStringLiteral("miFunkce"))->aboutToShow();
        EXPECT_EQ(form->miPrepocistVykaz->text(), QStringLiteral("Přepočíst výkaz ") + QString::fromLatin1(vykaz));
    }
}

TEST_F(AlgoritmyForm, AnUnsavedChangeStopsTheRecomputationWithItsMessage)
{
    struct Row
    {
        const char *name;
        std::function<void(TFTable &)> state;
        bool may;
        QString one, all;
    };
    const QString one = QStringLiteral("Výpočet algoritmu R nelze provést.\nUložte nejprve změněný záznam.");
    const QString all = QStringLiteral("Výpočet algoritmů nelze provést.\nUložte nejprve změněný záznam.");
    for (const Row &row :
         {Row{"browsing", [](TFTable &) {}, true, {}, {}}, Row{"edited", [](TFTable &t) { t.Edit(); }, false, one, all},
          Row{"a new row", [](TFTable &t) { t.Append(); }, false,
              QStringLiteral("Výpočet algoritmu  nelze provést.\nUložte nejprve změněný záznam."), all}}) {
        SCOPED_TRACE(row.name);
        TFTable &t = *dm->taAlgoritmy;
        ASSERT_TRUE(t.Locate(QStringLiteral("VykazId"), QStringLiteral("R")));
        row.state(t);
        const std::size_t before = messages->Asked().size();
        EXPECT_EQ(form->MayRecompute(), row.may);
        EXPECT_EQ(form->MayRecomputeAll(), row.may);
        if (row.may) {
            EXPECT_EQ(messages->Asked().size(), before);
        } else {
            ASSERT_EQ(messages->Asked().size(), before + 2);
            EXPECT_EQ(messages->Asked()[before].Text, row.one);
            EXPECT_EQ(messages->Asked()[before].Caption, QStringLiteral("Algoritmy výkazů"));
            EXPECT_EQ(messages->Asked()[before + 1].Text, row.all);
        }
        t.Cancel();
    }
}

TEST_F(AlgoritmyForm, ClosesForACompanyWithoutDoubleEntryBooks)
{
    openFirma(QStringLiteral("H"), false);
    form->OnFirmaChanged();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLAlgoritmy")), nullptr);
}

} // namespace
