#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmLAlgoritmy.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "tests/ledger/AccountingFixture.h"

#include "data/DataModG.h"
#include "ledger/DataModC.h"
#include "platform/db/TDatabase.h"

#include "app/AgendaRegistry.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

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

TEST_F(AlgoritmyForm, TheFunctionsAreListedAndOnlyTheSampleAlgorithmsWait)
{
    QStringList captions;
    for (QAction *action : form->SubMenu(QStringLiteral("miFunkce"))->actions()) {
        if (action->isSeparator())
            continue;
        captions << action->text();
        const bool recompute = action == form->miPrepocistVykaz || action == form->miPrepocistVse;
        EXPECT_EQ(action->isEnabled(), recompute) << action->text().toStdString();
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

TEST_F(AlgoritmyForm, EachRowNamesItsStatementFromTheCatalogue)
{
    storeAlgoritmus("RP5", 1, "", "A.", "AKTIVA CELKEM");
    dm->taAlgoritmy->Refresh();
    struct Row
    {
        const char *vykaz;
        const char *name;
    };
    for (const Row &row : {Row{"RP5", "Rozvaha pro rok 2005 "}, Row{"R", "R "}}) {
        SCOPED_TRACE(row.vykaz);
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QString::fromLatin1(row.vykaz)));
        EXPECT_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("CaNazevVykazu"))->AsString(),
                  QString::fromUtf8(row.name));
    }
}

TEST_F(AlgoritmyForm, AnEmptyListHasNoStatementToRecompute)
{
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
    dm->taAlgoritmy->Refresh();
    Q_EMIT form->SubMenu(QStringLiteral("miFunkce"))->aboutToShow();
    EXPECT_FALSE(form->miPrepocistVykaz->isEnabled());
    EXPECT_TRUE(form->miPrepocistVse->isEnabled());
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

// The statements of a company whose journal holds 500 on 311 before the year and 1000 in it; the balances
// dialog is answered with the year, or cancelled.
class AlgoritmyRecompute : public AlgoritmyForm
{
protected:
    void SetUp() override
    {
        AlgoritmyForm::SetUp();
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        for (const auto &[ucet, typ] : {std::pair{"311", "A"}, std::pair{"602", "V"}})
            storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                                                 {QStringLiteral("TypUctu"), QString::fromLatin1(typ)},
                                                 {QStringLiteral("PocetAU"), 0}});
        line(1, "2025-12-01", 500);
        line(2, "2026-03-02", 1000);
        dmC->taDenik->Refresh();
        dm->taRozvrh->Refresh();
    }
    void TearDown() override
    {
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        AlgoritmyForm::TearDown();
    }

    void line(int n, const char *datum, double celkem)
    {
        dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, Druh, "
                                           "UcetMD, UcetD, Celkem) VALUES ('ID', ?, 0, 0, ?, 'PO', '311', '602', ?)"),
                            {QString::number(n), QString::fromLatin1(datum), celkem});
    }
    void rows(std::initializer_list<std::pair<int, const char *>> formulas)
    {
        for (const auto &[radek, vzorec] : formulas)
            storeRow(QStringLiteral("LALGORIT"), {{QStringLiteral("VykazId"), QStringLiteral("RP5")},
                                                  {QStringLiteral("Radek"), radek},
                                                  {QStringLiteral("Vzorec"), QString::fromLatin1(vzorec)}});
        dm->taAlgoritmy->Refresh();
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("RP5")));
    }
    // Answers the balances dialog once it shows: the year 2026, or Storno.
    void answerDialog(bool ok)
    {
        QTimer::singleShot(0, [this, ok] {
            auto *dialog = qobject_cast<TfmPrepareUcRozvrh *>(QApplication::activeModalWidget());
            dialogSeen = dialog != nullptr;
            if (!dialog)
                return;
            dialogCaption = dialog->Caption();
            dialog->feDatumOd->setDate(QDate(2026, 1, 1));
            dialog->feDatumDo->setDate(QDate(2026, 12, 31));
            (ok ? dialog->btOK : dialog->btStorno)->click();
        });
    }
    double hodnota(int radek)
    {
        return dm->dbS()
            ->SelectValue(QStringLiteral("SELECT Hodnota FROM LALGORIT WHERE VykazId = 'RP5' AND Radek = ?"), {radek})
            .toDouble();
    }

    std::unique_ptr<TdmC> dmC;
    bool dialogSeen = false;
    QString dialogCaption;
};

TEST_F(AlgoritmyRecompute, ComputesTheStatementOverTheBalancesOfThePeriod)
{
    rows({{1, "U311"}, {2, "R1 - OM311"}, {3, "U602"}});
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(dialogCaption, QString::fromUtf8("Aktualizace stavu účtů"));
    EXPECT_DOUBLE_EQ(hodnota(1), 1500) << "the opening 500 and the year's 1000";
    EXPECT_DOUBLE_EQ(hodnota(2), 500);
    EXPECT_DOUBLE_EQ(hodnota(3), 1500);
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text, QString::fromUtf8("Proběhl přepočet výkazu RP5.\n\n"));
    EXPECT_DOUBLE_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("Hodnota"))->AsFloat(), hodnota(1))
        << "the list shows the new values";
}

TEST_F(AlgoritmyRecompute, ACycleIsShownAndItsRowBecomesCurrent)
{
    rows({{1, "U311"}, {2, "R3"}, {3, "R2"}});
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text,
              QString::fromUtf8("Výpočet nelze provést protože obsahuje nekonečnou smyčku\nna řádku: R2 = R3."));
    EXPECT_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("Radek"))->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(hodnota(1), 0) << "nothing is written";
}

TEST_F(AlgoritmyRecompute, AStatementWithoutRowsSaysWhereToAddThem)
{
    rows({{1, "U311"}});
    ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("V")));
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId = 'V'"));
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text, QString::fromUtf8("Algoritmus V chybí v seznamu algoritmů."));
}

TEST_F(AlgoritmyRecompute, StornoComputesNothing)
{
    rows({{1, "U311"}});
    const std::size_t before = messages->Asked().size();
    answerDialog(false);
    form->Recompute();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(messages->Asked().size(), before);
    EXPECT_DOUBLE_EQ(hodnota(1), 0);
}

} // namespace
