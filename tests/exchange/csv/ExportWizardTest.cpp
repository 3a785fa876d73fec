/*
 * Drives the export wizard through its public widgets, with message boxes and the file dialog
 * answered by scripts instead of a user. The fixture builds a table of two companies, and each
 * wizard gets the table, the grid's field names and a settings file in the temporary directory.
 * That settings file is shared by the wizards of one test, which is how a remembered choice is
 * checked. Scripted answers have to be given before OK is clicked, since the click runs the whole
 * export.
 */
#include "exchange/csv/TfmExportCSVPruv.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include "tests/support/KeyedTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ExportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TFTable>(db.get());
        DefineKeyedTable(*table, QStringLiteral("Firmy.DB"),
                         {{QStringLiteral("Kod"), QStringLiteral("I")},
                          {QStringLiteral("Nazev"), QStringLiteral("A30")},
                          {QStringLiteral("Ico"), QStringLiteral("A8")}});
        table->ConfirmUsrPost = false;
        table->DisplayLabel = QStringLiteral("Firmy");
        table->CreateTable();
        table->Open();
        // Kod is left without a caption of its own, so the list shows its field name while the
        // other two appear under their captions.
        table->FieldByName(QStringLiteral("Nazev"))->SetDisplayLabel(QStringLiteral("Název"));
        table->FieldByName(QStringLiteral("Ico"))->SetDisplayLabel(QStringLiteral("IČ"));
        for (int kod : {1, 2}) {
            table->Append();
            table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
            // The comma is there for the written file: under the semicolon separator it must not
            // cause the value to be enclosed.
            table->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Firma %1, s.r.o.").arg(kod));
            table->FieldByName(QStringLiteral("Ico"))->SetAsString(QStringLiteral("1234567%1").arg(kod));
            table->Post();
        }
    }

    // The grid's fields are given by field name, though the wizard lists captions. The wizard
    // works on the fixture's table, so it must not outlive it.
    std::unique_ptr<TfmExportCSVPruv> wizard(const QStringList &gridFields = {QStringLiteral("Kod"),
                                                                               QStringLiteral("Nazev")})
    {
        return std::make_unique<TfmExportCSVPruv>(*table, gridFields, dir.filePath(QStringLiteral("userex.ini")));
    }

    // Returns captions in the order of the list, so a comparison checks the order as well as the
    // ticks.
    static QStringList checkedItems(const TfmExportCSVPruv &w)
    {
        QStringList items;
        for (int i = 0; i < w.lbUdaje->count(); ++i)
            if (w.lbUdaje->item(i)->checkState() == Qt::Checked)
                items << w.lbUdaje->item(i)->text();
        return items;
    }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> table;
};

} // namespace

// IČ is not among the grid's fields and starts unticked. The one button works both ways: the first
// click ticks all three items and changes its caption to the opposite action, the second clears
// them. With nothing ticked there is nothing to export, so OK is disabled.
TEST_F(ExportWizardTest, FirstRunOffersTheGridsFieldsAndAllRecords)
{
    auto w = wizard();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export dat Firmy"));
    EXPECT_EQ(checkedItems(*w), (QStringList{QStringLiteral("Kod"), QStringLiteral("Název")}));
    EXPECT_FALSE(w->rbOznacene->isEnabled());
    EXPECT_FALSE(w->rbPodleFiltru->isEnabled());
    EXPECT_TRUE(w->rbVsechny->isChecked());
    EXPECT_TRUE(w->rbDelimNone->isChecked());
    EXPECT_TRUE(w->btOK->isEnabled());
    w->btVse->click();
    EXPECT_EQ(checkedItems(*w).size(), 3);
    EXPECT_EQ(w->btVse->text(), QStringLiteral("Zrušit v&še"));
    w->btVse->click();
    EXPECT_TRUE(checkedItems(*w).isEmpty());
    EXPECT_FALSE(w->btOK->isEnabled());
}

// Both settings would make the file ambiguous to read back. The refusal has to come before the
// file dialog, which is why the test also checks that no dialog was asked for.
TEST_F(ExportWizardTest, RefusedSettingsWriteNothing)
{
    struct Row
    {
        const char *name;
        QString separator;
        QString delimiter;
        QString message;
    } rows[] = {
        {"EmptyDelimiter", QStringLiteral(";"), QString(), QStringLiteral("Zadejte jiný znak jako omezovač hodnot.")},
        {"SameCharacters", QStringLiteral(","), QStringLiteral(","),
         QStringLiteral("Zadejte různé znaky pro omezovač a oddělovač hodnot.")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto w = wizard();
        w->cbSeparator->setCurrentText(row.separator);
        w->cbDelimiter->setCurrentText(row.delimiter);
        w->btOK->click();
        EXPECT_EQ(messages.Last().Text, row.message);
        EXPECT_TRUE(dialogs.Asked().empty());
    }
}

TEST_F(ExportWizardTest, WritesTheChosenOrderAndRemembersTheChoice)
{
    const QString file = dir.filePath(QStringLiteral("firmy.csv"));
    {
        // takeItem hands the item over to the caller and insertItem gives it back to the list, so
        // it must not be deleted in between. The order is then Název, Kod, IČ, which puts IČ at
        // index 2.
        auto w = wizard();
        // The user moves "Název" before "Kod" and adds "IČ".
        QListWidgetItem *nazev = w->lbUdaje->takeItem(1);
        w->lbUdaje->insertItem(0, nazev);
        w->lbUdaje->item(2)->setCheckState(Qt::Checked);
        dialogs.Answer(file);
        w->btOK->click();
        EXPECT_EQ(messages.Last().Text, QStringLiteral("Export dat byl proveden."));
        EXPECT_EQ(w->ModalResult(), mrOk);
        w->close();
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Columns follow the order of the list, not of the table. Č is the single byte C8 in
    // Windows-1250.
    EXPECT_EQ(written.readAll(), QByteArray("N\xE1zev;Kod;I\xC8\r\n"
                                            "Firma 1, s.r.o.;1;12345671\r\n"
                                            "Firma 2, s.r.o.;2;12345672\r\n"));
    // Built after the first wizard is destroyed, on the same settings file. IČ is now ticked
    // although the grid does not offer it, so the remembered choice wins over the grid's fields;
    // the order is the table's again, not the one the user had made.
    auto again = wizard();
    EXPECT_EQ(checkedItems(*again), (QStringList{QStringLiteral("Kod"), QStringLiteral("Název"), QStringLiteral("IČ")}));
}
