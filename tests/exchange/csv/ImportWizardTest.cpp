/*
 * Drives the import wizard through its widgets, from a CSV file written to a temporary directory
 * to the rows stored in the table. On opening, the wizard lists the file's columns and pairs them
 * with fields by caption; OK then runs the import and reports through message boxes, which scripts
 * answer. The tests check the mapping, the questions asked on the way and the number of records
 * left, and the last one checks a file that is refused on opening. Answers must be set before the
 * click that raises the question.
 */
#include "exchange/csv/TfmImportCSVPruv.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include "tests/support/KeyedTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ImportWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TFTable>(db.get());
        DefineKeyedTable(*table, QStringLiteral("Firmy.DB"),
                         {{QStringLiteral("Kod"), QStringLiteral("A5")},
                          {QStringLiteral("Nazev"), QStringLiteral("A30")},
                          {QStringLiteral("Platce"), QStringLiteral("L")}});
        table->ConfirmUsrPost = false;
        table->DisplayLabel = QStringLiteral("Firmy");
        table->CreateTable();
        table->Open();
        table->FieldByName(QStringLiteral("Kod"))->SetDisplayLabel(QStringLiteral("Kód"));
        table->FieldByName(QStringLiteral("Nazev"))->SetDisplayLabel(QStringLiteral("Název"));
        table->FieldByName(QStringLiteral("Platce"))->SetDisplayLabel(QStringLiteral("Plátce DPH"));
    }

    // Writes under one fixed name, and opening for writing truncates, so a second call in a test
    // replaces the first file. The QFile is closed when the function returns, before the wizard
    // opens the name. The check is EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    QString file(const QString &text)
    {
        const QString name = dir.filePath(QStringLiteral("import.csv"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1250(text));
        return name;
    }

    std::unique_ptr<TfmImportCSVPruv> wizard(const QString &text)
    {
        return std::make_unique<TfmImportCSVPruv>(*table, file(text), dir.filePath(QStringLiteral("userex.ini")));
    }

    ScriptedMessages messages;
    QTemporaryDir dir;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // table goes before its database and the database before the directory.
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> table;
};

} // namespace

// The list has one item per column of the file: the tick and column name, then the target field's
// caption, then a sample value. Poznámka matches no caption and stays unticked without a target.
// Next moves the sample to the following data row, and with two rows one click reaches the end.
TEST_F(ImportWizardTest, ColumnsMappedByCaption)
{
    auto w = wizard(QStringLiteral("Název;Poznámka;Plátce DPH\r\nA;x;PRAVDA\r\nB;y;ne\r\n"));
    ASSERT_EQ(w->lvUdaje->topLevelItemCount(), 3);
    const QTreeWidgetItem *poznamka = w->lvUdaje->topLevelItem(1);
    EXPECT_EQ(poznamka->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(poznamka->text(1).isEmpty());
    EXPECT_EQ(w->lvUdaje->topLevelItem(0)->text(1), QStringLiteral("Název"));
    EXPECT_EQ(w->lvUdaje->topLevelItem(0)->text(2), QStringLiteral("A"));
    w->btNext->click();
    EXPECT_EQ(w->lvUdaje->topLevelItem(0)->text(2), QStringLiteral("B"));
    EXPECT_FALSE(w->btNext->isEnabled());
    // Mapping a second column to a field unchecks the first one.
    w->SetTarget(1, table->FieldByName(QStringLiteral("Nazev")));
    EXPECT_EQ(w->lvUdaje->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w->lvUdaje->topLevelItem(1)->checkState(0), Qt::Checked);
}

// The file lacks the key column, so the wizard warns that keys will be generated and asks first.
// Both cases work on the same table, so the answer No has to come first, while a count of 0 can
// still show that nothing was stored.
TEST_F(ImportWizardTest, GeneratedKeysAskedThenRowsStored)
{
    struct Row
    {
        const char *name;
        int answer;
        int stored;
    } rows[] = {{"NoStoresNothing", IDNO, 0}, {"YesStoresTheRows", IDYES, 2}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto w = wizard(QStringLiteral("Název;Plátce DPH\r\nA;pravda\r\nB;ano\r\n"));
        messages.Answer(row.answer);
        w->btOK->click();
        EXPECT_TRUE(messages.Asked().front().Text.startsWith(QStringLiteral("Údaje: Kód \nmusí v každém záznamu")));
        EXPECT_EQ(table->RecordCount(), row.stored);
    }
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Import dat byl proveden."));
    table->First();
    // The first generated key in an empty table with a five-character key field.
    EXPECT_EQ(table->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("00000"));
    EXPECT_TRUE(table->FieldByName(QStringLiteral("Platce"))->AsBoolean());
    table->Next();
    // The second row holds "ano", which is not the word for true and so is stored as false.
    EXPECT_FALSE(table->FieldByName(QStringLiteral("Platce"))->AsBoolean());
}

// The limit of two takes in both rows with key 1 and leaves out key 3. The first is stored and the
// second refused as a duplicate, hence one record and one reason. The final message then carries
// the list of errors under its own caption.
TEST_F(ImportWizardTest, FirstRowsOnlyAndRefusedRowsListed)
{
    auto w = wizard(QStringLiteral("Kód;Název\r\n1;A\r\n1;B\r\n3;C\r\n"));
    w->rbScopeFirst->setChecked(true);
    w->seScopeFirst->setValue(2);
    w->btOK->click();
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(messages.Last().Text.count(QStringLiteral("- v tabulce již existuje odpovídající záznam.")), 1);
    EXPECT_EQ(messages.Last().Caption, QStringLiteral("Seznam chybových hlášení po importu dat"));
}

TEST_F(ImportWizardTest, FifteenRefusedRowsAskAndYesStopsWithNothingStored)
{
    QString text = QStringLiteral("Kód;Název\r\n");
    // Sixteen rows with one key: the first can be stored and the other fifteen are duplicates, so
    // the last row is the one that reaches the limit of 15.
    for (int i = 0; i < 16; ++i)
        text += QStringLiteral("00001;A%1\r\n").arg(i);
    auto w = wizard(text);
    // Yes means stop here, the reverse of the import's own callback, where true means go on. The
    // stop also takes back the first row, so the table stays empty.
    messages.Answer(IDYES);
    w->btOK->click();
    EXPECT_EQ(table->RecordCount(), 0);
    const auto &asked = messages.Asked();
    // Searched for among all messages, because the closing message comes after it and is the one
    // Last returns.
    const auto question = std::find_if(asked.begin(), asked.end(), [](const MessageRequest &r) {
        return r.Text.startsWith(QStringLiteral("Počet chyb při importu již dosáhl 15\nChcete import přerušit?"));
    });
    EXPECT_NE(question, asked.end());
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Import dat nebyl dokončen."));
}

// A file beyond the limit is refused with the reason before anything of it is read.
TEST_F(ImportWizardTest, AFileBeyondTheLimitIsRefusedUnread)
{
    const QString name = file(QStringLiteral("Název\r\nA\r\n"));
    {
        QFile big(name);
        // One byte over the limit is enough, and the size in the message is rounded up: 64 MB and
        // one byte is shown as 65 MB.
        ASSERT_TRUE(big.resize(kMaxCsvFileSize + 1)); // sparse: nothing of it is written
    }
    try {
        // The constructor itself refuses the file by throwing, so no wizard exists afterwards;
        // reaching the next line means that the limit was not applied.
        TfmImportCSVPruv w(*table, name, dir.filePath(QStringLiteral("userex.ini")));
        ADD_FAILURE() << "the file was read";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Soubor %1 je příliš velký (65 MB), soubor CSV nemůže mít více než 64 MB.")
                                   .arg(QDir::toNativeSeparators(name)));
    }
}
