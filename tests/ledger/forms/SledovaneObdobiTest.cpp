#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCSledovaneObdobi.h"

#include "data/schema/FolderBuilders.h"
#include "lib/controls/FEdit.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The dialog over the open double-entry company, with its journal tables beside the ledger's.
class SledovaneObdobi : public FormsFixture
{
protected:
    void SetUp() override
    {
        // The dates are typed as the program's Czech locale writes them.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        CreateCDataSTables(*dm->dbS());
        dialog = TForm::Create<TfmCSledovaneObdobi>(*dm);
    }
    void TearDown() override
    {
        dialog.reset();
        FormsFixture::TearDown();
        QLocale::setDefault(locale);
    }

    void setDates(const QDate &from, const QDate &to)
    {
        for (auto [edit, date] :
             {std::pair{dialog->feSledovaneObdobiOd, from}, std::pair{dialog->feSledovaneObdobiDo, to}})
            if (date.isValid())
                edit->SetAsDate(date);
            else
                edit->clear();
    }
    QString checked() const
    {
        QRadioButton *button = dialog->CheckedButton();
        return button ? button->objectName() : QStringLiteral("none");
    }

    FormPtr<TfmCSledovaneObdobi> dialog;
    const QLocale locale;
};

} // namespace

TEST_F(SledovaneObdobi, TheButtonFollowsTheTypedDates)
{
    const struct
    {
        const char *Name;
        QDate From, To;
        const char *Button;
    } rows[] = {
        {"a month", QDate(2005, 3, 1), QDate(2005, 3, 31), "rb3"},
        {"February of a leap year", QDate(2024, 2, 1), QDate(2024, 2, 29), "rb2"},
        {"December", QDate(2005, 12, 1), QDate(2005, 12, 31), "rb12"},
        {"the second quarter", QDate(2005, 4, 1), QDate(2005, 6, 30), "rbQ2"},
        {"the fourth quarter", QDate(2005, 10, 1), QDate(2005, 12, 31), "rbQ4"},
        {"the whole year", QDate(2005, 1, 1), QDate(2005, 12, 31), "rbRok"},
        {"no bounds", QDate(), QDate(), "rbNeomezene"},
        {"only an end date", QDate(), QDate(2005, 12, 31), "none"},
        {"only a start date", QDate(2005, 1, 1), QDate(), "none"},
        {"a month from its second day", QDate(2005, 3, 2), QDate(2005, 3, 31), "none"},
        {"two years", QDate(2005, 1, 1), QDate(2006, 12, 31), "none"},
        {"a quarter across the year", QDate(2005, 10, 1), QDate(2006, 12, 31), "none"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        setDates(row.From, row.To);
        EXPECT_EQ(checked(), QString::fromLatin1(row.Button));
    }
}

TEST_F(SledovaneObdobi, ClicksFillTheDates)
{
    const QDate today(2026, 8, 15);
    const struct
    {
        const char *Name;
        QDate StartBefore;
        std::function<void(TfmCSledovaneObdobi &)> Click;
        QDate From, To;
    } rows[] = {
        {"March is of the current year", QDate(2005, 1, 1), [&](TfmCSledovaneObdobi &d) { d.ChooseMonth(3, today); },
         QDate(2026, 3, 1), QDate(2026, 3, 31)},
        {"February of a common year", QDate(), [&](TfmCSledovaneObdobi &d) { d.ChooseMonth(2, today); },
         QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {"the quarter keeps the start's year", QDate(2005, 1, 1),
         [&](TfmCSledovaneObdobi &d) { d.ChooseQuarter(2, today); }, QDate(2005, 4, 1), QDate(2005, 6, 30)},
        {"the quarter without a start", QDate(), [&](TfmCSledovaneObdobi &d) { d.ChooseQuarter(3, today); },
         QDate(2026, 7, 1), QDate(2026, 9, 30)},
        {"the whole year is the current one", QDate(2005, 1, 1), [&](TfmCSledovaneObdobi &d) { d.ChooseRok(today); },
         QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {"no limit", QDate(2005, 1, 1), [](TfmCSledovaneObdobi &d) { d.ChooseNeomezene(); }, QDate(), QDate()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        setDates(row.StartBefore, row.StartBefore.isValid() ? row.StartBefore.addDays(30) : QDate());
        row.Click(*dialog);
        EXPECT_EQ(dialog->DateOd(), row.From);
        EXPECT_EQ(dialog->DateDo(), row.To);
    }
    dialog->ChooseQuarter(2, today);
    EXPECT_EQ(checked(), QStringLiteral("rbQ2")) << "a quarter's click checks its button";
}

TEST_F(SledovaneObdobi, OpensWithTheCompanysPeriod)
{
    setFirmaDate(QStringLiteral("SledovaneObdobiOd"), QDate(2026, 4, 1));
    setFirmaDate(QStringLiteral("SledovaneObdobiDo"), QDate(2026, 6, 30));
    dialog->LoadDates();
    EXPECT_EQ(dialog->DateOd(), QDate(2026, 4, 1));
    EXPECT_EQ(checked(), QStringLiteral("rbQ2"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sledované období"));
}

TEST_F(SledovaneObdobi, SettingStoresThePeriodAndRecomputesTheTurnovers)
{
    storeDruh(QStringLiteral("VYD"), QStringLiteral("V"), QString(), 999, QVariant());
    dm->taDruhy->Refresh();
    setDates(QDate(2026, 4, 1), QDate(2026, 6, 30));
    ASSERT_TRUE(dialog->Nastavit());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Sledované období bylo nastaveno"));
    EXPECT_EQ(dialog->laProgresBar->text(), QStringLiteral("Sledované období bylo nastaveno"));
    EXPECT_EQ(dm->FirmaDate(QStringLiteral("SledovaneObdobiOd")), QDate(2026, 4, 1));
    EXPECT_EQ(dm->FirmaDate(QStringLiteral("SledovaneObdobiDo")), QDate(2026, 6, 30));
    ASSERT_TRUE(dm->taDruhy->Locate(QStringLiteral("Druh"), QStringLiteral("VYD")));
    EXPECT_DOUBLE_EQ(dm->taDruhy->FieldByName(QStringLiteral("Obrat"))->AsFloat(), 0)
        << "a kind without journal lines has no turnover";

    setDates(QDate(), QDate());
    ASSERT_TRUE(dialog->Nastavit());
    EXPECT_FALSE(dm->FirmaDate(QStringLiteral("SledovaneObdobiOd")).isValid()) << "an empty edit clears the bound";
    EXPECT_FALSE(dm->FirmaDate(QStringLiteral("SledovaneObdobiDo")).isValid());
}

TEST_F(SledovaneObdobi, TheListsOfTurnoversOfferTheDialog)
{
    const struct
    {
        const char *ClassName;
        bool (*Open)();
    } rows[] = {{"TfmLDruhy", OpenLDruhy}, {"TfmLRozvrh", OpenLRozvrh}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ClassName);
        row.Open();
        TfmAbs *form = FindLForm(QString::fromLatin1(row.ClassName));
        ASSERT_TRUE(form);
        const QList<QAction *> actions = form->findChildren<QAction *>();
        const auto item = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            return action->text() == QStringLiteral("&Nastavit sledované období");
        });
        ASSERT_NE(item, actions.end());
        EXPECT_EQ((*item)->statusTip(), QStringLiteral("Otevře dialog pro nastavení sledovaného období"));
    }
}
