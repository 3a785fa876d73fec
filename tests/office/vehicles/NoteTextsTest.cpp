#include "tests/support/StockProgram.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/forms/CodeNavigator.h"
#include "office/forms/OfficeForms.h"
#include "office/forms/OfficeModule.h"
#include "office/forms/TfmKJizdy.h"
#include "office/forms/TfmKSpotreby.h"

#include "ledger/DataModL.h"
#include "ledger/EditRoutines.h"

#include "lib/controls/FDBEdit.h"
#include "lib/datasets/FDBTable.h"

#include <QTest>

namespace {

// The note of a trip and of a reading is written like the texts of the books: completed from the
// company's standard texts while typed, and a new one added to them by Enter.
struct NoteRow
{
    const char *name;
    const char *typ; // the company's kind of books
    const char *className;
    bool (*open)();
    TFTable *TdmK::*table;
    void (*prepare)(TdmK &); // what a new record of the window needs first
    const char *node;        // the navigator node the record is made under; none for the root
};

class NoteTexts : public StockProgram, public testing::WithParamInterface<NoteRow>
{
protected:
    void SetUp() override
    {
        StockProgram::SetUp();
        RegisterOffice();
    }
    void TearDown() override { UnregisterOffice(); }

    static void setSwitch(TdmL &ledger, const char *field, bool on)
    {
        TFTable &f = *ledger.taFirma;
        f.Edit();
        f.FieldByName(QString::fromLatin1(field))->SetAsBoolean(on);
        f.Post();
    }
    static QStringList standardTexts(TdmL &ledger)
    {
        QStringList result;
        TFTable &texty = *ledger.taTexty;
        texty.Refresh();
        for (texty.First(); !texty.Eof(); texty.Next())
            result << texty.FieldByName(QStringLiteral("Text"))->AsString();
        return result;
    }
};

TEST_P(NoteTexts, CompletesFromAndAddsToTheStandardTexts)
{
    inCompany(GetParam().typ, [&] {
        TdmK &dm = *OfficeModule();
        dm.SetConfirmUsr(false, false);
        TdmL &ledger = *dm.Ledger();
        setSwitch(ledger, "DoplnovatText", true);
        setSwitch(ledger, "PridavatTextyDoSez", true);
        ASSERT_TRUE(AddTextToTexty(ledger, QStringLiteral("Stav elektroměru")));
        if (GetParam().prepare)
            GetParam().prepare(dm);
        EXPECT_FALSE(GetParam().open());
        TForm *form = FindKForm(QString::fromLatin1(GetParam().className));
        ASSERT_TRUE(form);
        if (GetParam().node) {
            auto *log = qobject_cast<TfmKJizdy *>(form);
            auto *readings = qobject_cast<TfmKSpotreby *>(form);
            ASSERT_TRUE(log || readings);
            TCodeNavigator &navigator = log ? log->Navigator() : readings->Navigator();
            ASSERT_TRUE(navigator.Select(QString::fromLatin1(GetParam().node)));
        }
        auto *note = form->findChild<TFDBEdit *>(QStringLiteral("fedPoznamka"));
        ASSERT_TRUE(note);
        (dm.*GetParam().table)->Append();

        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("S"));
        EXPECT_EQ(note->text(), QStringLiteral("Stav elektroměru"));
        EXPECT_EQ(note->selectedText(), QStringLiteral("tav elektroměru"));

        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("Cesta na urad"));
        QTest::keyClick(note, Qt::Key_Return);
        EXPECT_EQ(standardTexts(ledger).count(QStringLiteral("Cesta na urad")), 1);
        (dm.*GetParam().table)->Cancel();
    });
}

const NoteRow noteRows[] = {
    {"TripNote", "P", "TfmKJizdy", OpenKJizdy, &TdmK::taJizdy,
     [](TdmK &dm) {
         TFTable &auta = *dm.taAuta;
         auta.Append();
         auta.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QStringLiteral("A1"));
         auta.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Škoda Octavia"));
         auta.Post();
     },
     "A1"},
    {"ReadingNote", "H", "TfmKSpotreby", OpenKSpotreby, &TdmK::taSpotreby, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Windows, NoteTexts, testing::ValuesIn(noteRows),
                         [](const testing::TestParamInfo<NoteRow> &info) { return std::string(info.param.name); });

} // namespace
