/*
 * Tests the ledger module's value lists, the texts that depend on the type of company, the guard
 * against changing a series in use, text completion and the rules for typed fields. Most tests
 * append a row, read or type into its fields and cancel it, so nothing is stored. Where a list or
 * a default needs a currency or an agenda, its row is ensured first. The insurer test drives a
 * modal dialog by a timer, and the small text functions are tested without the fixture.
 */
#include "LedgerFixture.h"

#include "app/dialogs/TfmMsgList.h"
#include "data/company/TBoFirma.h"
#include "ledger/FieldRoutines.h"
#include "ledger/forms/ZdravotniPojistovnaChoice.h"
#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/sys/Exception.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

using LedgerModule = LedgerFixture;

// Expects the field to have a list. The index of the line that matches the field's current value
// comes back through the last parameter.
QStringList valueList(TdmL &dm, TField &field, int &index)
{
    QStringList list;
    EXPECT_TRUE(dm.GetValueList(field, list, index));
    return list;
}

TEST_F(LedgerModule, ValueListsPadTheCodeToTheFieldWidth)
{
    TFTable &rady = *dm->taDoklRady;
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    // Codes the series would refuse on entry ("Q") are set past the field checks.
    TStoreEvents events(rady);
    // Without this the unknown code Q could not be set, and the case without a match could not be
    // tested.
    events.Detach(seOnValidate);
    rady.Append();
    TField &agenda = *rady.FieldByName(QStringLiteral("Agenda"));
    agenda.SetAsString(QStringLiteral("P"));
    // Starts at -2, which is neither a line nor the -1 of no match, so a call that leaves it
    // untouched would show.
    int index = -2;
    QStringList list = valueList(*dm, agenda, index);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list[0], QStringLiteral("P  ... Pokladna"));
    EXPECT_EQ(list[4], QStringLiteral("PZ ... Pohledávky a závazky"));
    EXPECT_EQ(index, 0); // "P " and not "PZ" or "PF"
    agenda.SetAsString(QStringLiteral("PF"));
    valueList(*dm, agenda, index);
    EXPECT_EQ(index, 5);
    // An unknown code still gets the list, only with no line chosen.
    agenda.SetAsString(QStringLiteral("Q"));
    valueList(*dm, agenda, index);
    EXPECT_EQ(index, -1);
    rady.Cancel();

    // No list for other fields.
    QStringList none;
    EXPECT_FALSE(dm->GetValueList(*rady.FieldByName(QStringLiteral("Nazev")), none, index));
}

TEST_F(LedgerModule, HouseholdTextsAndLists)
{
    EXPECT_EQ(dm->TextPokladna, QStringLiteral("Pokladna"));
    EXPECT_EQ(dm->TextDenik, QStringLiteral("Účetní deník"));
    // Opening another company replaces the module's texts: type J renames the journal, and type H
    // brings the household wording.
    openFirma(QStringLiteral("J"), true);
    EXPECT_EQ(dm->TextDenik, QStringLiteral("Peněžní deník"));
    openFirma(QStringLiteral("H"), false);
    EXPECT_EQ(dm->TextPokladna, QStringLiteral("Hotovost"));
    EXPECT_EQ(dm->TextSubjektu, QStringLiteral("domácnosti"));
    // The placeholders stay in the text; they are filled in only when the question is asked.
    EXPECT_EQ(dm->TextPrevzitPZ, QStringLiteral("Převzít hodnoty údajů podle záznamu plánovaných příjmů a výdajů?\r\n"
                                                "doklad: %s, částka: %f, firma: %s"));
    int index = 0;
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    dm->taDoklRady->Append();
    // A household is offered four agendas instead of the ten above.
    EXPECT_EQ(
        valueList(*dm, *dm->taDoklRady->FieldByName(QStringLiteral("Agenda")), index),
        (QStringList{QStringLiteral("P  ... Hotovost"), QStringLiteral("B  ... Bankovní výpisy"),
                     QStringLiteral("PZ ... Plánované příjmy a výdaje"), QStringLiteral("PP ... Příkazy k úhradě")}));
    dm->taDoklRady->Cancel();
    dm->taSloupce->Append();
    const QStringList typy = valueList(*dm, *dm->taSloupce->FieldByName(QStringLiteral("Typ")), index);
    EXPECT_EQ(typy.size(), 3);
    EXPECT_FALSE(typy.join(QLatin1Char('|')).contains(QStringLiteral("OP")));
    dm->taSloupce->Cancel();
}

TEST_F(LedgerModule, NoListWithoutACompany)
{
    // Without a company the call gives false and leaves the caller's list as it was.
    SetCurrentFirma(nullptr);
    QStringList list{QStringLiteral("zůstane")};
    int index = 7;
    EXPECT_FALSE(dm->GetValueList(*dm->taDoklRady->FieldByName(QStringLiteral("Agenda")), list, index));
    EXPECT_EQ(list.size(), 1);
}

TEST_F(LedgerModule, WhereUsedGuardNamesTheAgendasAndItsEmptySlots)
{
    // Starts with all slots empty. A series cannot be called unused while an agenda has no lookup
    // to answer for it, so the guard throws and names the slot.
    for (const QString &slot : RadaUseSlots())
        UnregisterWhereUsedLookup(slot);
    try {
        IsRadaUsed(*dm, QStringLiteral("P"));
        ADD_FAILURE() << "an empty slot must be reported";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("CollectRadaUseC")));
    }
    // A lookup adds the names of the agendas that use the code and returns whether it found any.
    RegisterWhereUsedLookup(QStringLiteral("CollectRadaUseC"), [](const QString &code, QStringList &names) {
        if (code == u"P")
            names << QStringLiteral("Pokladna");
        return !names.isEmpty();
    });
    RegisterWhereUsedLookup(QStringLiteral("CollectRadaUseS"), [](const QString &code, QStringList &names) {
        if (code == u"P")
            names << QStringLiteral("Skladové operace");
        return !names.isEmpty();
    });
    // An unused series gives false without a message. For P both names appear in the text, so the
    // guard goes on asking after the first hit.
    EXPECT_FALSE(IsRadaUsed(*dm, QStringLiteral("B")));
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_TRUE(IsRadaUsed(*dm, QStringLiteral("P")));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. "
                             "Dokladová řada (P) je použita v agendě Pokladna ,Skladové operace."));
    // The lookups are registered outside the fixture and would otherwise stay in place for later
    // tests.
    for (const QString &slot : RadaUseSlots())
        UnregisterWhereUsedLookup(slot);
}

TEST_F(LedgerModule, StandardTextsCompleteTheTypedText)
{
    TFTable &texty = *dm->taTexty;
    texty.Append();
    texty.FieldByName(QStringLiteral("Klic"))->SetAsInteger(1);
    texty.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Nákup materiálu"));
    texty.Post();
    TCompletion c;
    // The third argument is the length of the text before the change. One typed letter finds the
    // entry regardless of case and keeps the letter as typed; the 14 characters added after it are
    // selected, so further typing replaces them.
    ASSERT_TRUE(CompleteTypedText(*dm, QStringLiteral("n"), 0, c));
    EXPECT_EQ(c.Text, QStringLiteral("nákup materiálu"));
    EXPECT_EQ(c.SelStart, 1);
    EXPECT_EQ(c.SelLength, 14);
    EXPECT_FALSE(CompleteTypedText(*dm, QStringLiteral("nx"), 1, c));
    // The text grew from 0 to 2 characters at once, which counts as pasted.
    EXPECT_FALSE(CompleteTypedText(*dm, QStringLiteral("ná"), 0, c)); // pasted: no completion
}

TEST(FieldRoutines, SmallTexts)
{
    // The decimal comma is read by the default locale, so Czech is set for these lines and the C
    // locale after them. 12,3456 is rounded to 12.35, blanks give null and letters throw.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(SetFloatTextRounded(QStringLiteral("12,3456")).toDouble(), 12.35);
    EXPECT_TRUE(SetFloatTextRounded(QStringLiteral("   ")).isNull());
    EXPECT_THROW(SetFloatTextRounded(QStringLiteral("abc")), Exception);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(GetKurzMnText(100), QStringLiteral("/100"));
    // A quantity of 1 needs no mention, so the text is empty.
    EXPECT_EQ(GetKurzMnText(1), QString());
    // The empty first part is left out together with its separator.
    EXPECT_EQ(FormatNazevInformativni(QString(), QStringLiteral("Novák"), QStringLiteral("Brno")),
              QStringLiteral("Novák/ Brno"));
    EXPECT_EQ(GetZpusobUctovaniNazev(QStringLiteral("S")), QStringLiteral("V položkách souhrnného dokladu"));
    EXPECT_EQ(GetZpusobUctovaniNazev(QStringLiteral("Q")), QString());
    QString name = QStringLiteral("beze změny");
    // An unknown code returns false and does not touch the name.
    EXPECT_FALSE(GetNazevTypuSloupce(QStringLiteral("Q"), name));
    EXPECT_EQ(name, QStringLiteral("beze změny"));
    EXPECT_TRUE(GetNazevTypuSloupce(QStringLiteral("OV"), name));
    EXPECT_EQ(name, QStringLiteral("Ostatní výdaje"));
    // The test is on the character code: A is 65, B is 66, and an empty text counts as not odd.
    EXPECT_TRUE(IsLastCharOdd(QStringLiteral("A"))); // 65
    EXPECT_FALSE(IsLastCharOdd(QStringLiteral("B")));
    EXPECT_FALSE(IsLastCharOdd(QString()));
    EXPECT_EQ(ZdravotniPojistovny().size(), 12);
    EXPECT_EQ(ZdravotniPojistovnaIndex(QStringLiteral("211")), 5);
    // A code that is not in the list, here an incomplete one, gives 0 and not -1.
    EXPECT_EQ(ZdravotniPojistovnaIndex(QStringLiteral("21")), 0);
}

} // namespace

namespace {

using InsurerChoice = LedgerFixture;

TEST_F(InsurerChoice, ChosenLineGivesCodeAndName)
{
    // The code is 211 before and after in both rows, so it is the insurer's name that shows
    // whether the choice was taken over.
    const struct
    {
        const char *name;
        bool ok;
        int preselected;
        QString code, insurer;
    } rows[] = {
        {"chosen", true, 5, QStringLiteral("211"),
         QStringLiteral("Zdravotní pojišťovna Ministerstva vnitra ČR, Praha")},
        {"cancelled", false, 5, QStringLiteral("211"), QStringLiteral("beze změny")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QString code = QStringLiteral("211");
        QString insurer = QStringLiteral("beze změny");
        // Stays at -2 if the dialog never appears; a list without a current row would give -1.
        int shownRow = -2;
        // The call below blocks until its dialog closes, so the timer is set beforehand and fires
        // within the dialog's own event loop, where it notes the preselected line and clicks a
        // button.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TfmMsgList *>(w); form && form->isVisible()) {
                    shownRow = form->lbMsgs->currentRow();
                    EXPECT_EQ(form->Caption(), QStringLiteral("Vyberte zdravotní pojišťovnu"));
                    (row.ok ? form->btOpravit : form->btIgnorovat)->click();
                }
        });
        EXPECT_EQ(ChooseZdravotniPojistovna(code, insurer), row.ok);
        EXPECT_EQ(shownRow, row.preselected);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(insurer, row.insurer);
    }
}

} // namespace

namespace {

using LedgerFields = LedgerFixture;

TEST_F(LedgerFields, NewSeriesDefaultsAndTypedTexts)
{
    TFTable &rady = *dm->taDoklRady;
    // The new series takes CZK as its default currency and is then given agenda PF, so both rows
    // are ensured first.
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    ensureRow(*dm->taAgendy, QStringLiteral("Agenda"), QStringLiteral("PF"));
    rady.Append();
    EXPECT_EQ(rady.FieldByName(QStringLiteral("PristiCislo"))->AsString(), QStringLiteral("0001"));
    EXPECT_EQ(rady.FieldByName(QStringLiteral("Mena"))->AsString(), QStringLiteral("CZK"));
    EXPECT_EQ(rady.FieldByName(QStringLiteral("PS"))->AsFloat(), 0);
    // SetText goes the way of typed input, where the code is turned to capitals.
    rady.FieldByName(QStringLiteral("Agenda"))->SetText(QStringLiteral("pf"));
    EXPECT_EQ(rady.FieldByName(QStringLiteral("Agenda"))->AsString(), QStringLiteral("PF"));
    rady.Cancel();

    TFTable &druhy = *dm->taDruhy;
    druhy.Append();
    // Formatted with the default locale, so the decimal separator is the one the field expects.
    // The typed 12.3456 is rounded to 12.35.
    druhy.FieldByName(QStringLiteral("Rozpocet"))->SetText(QLocale().toString(12.3456));
    EXPECT_DOUBLE_EQ(druhy.FieldByName(QStringLiteral("Rozpocet"))->AsFloat(), 12.35);
    // Blanks clear the amount to null, which is not the same as 0.
    druhy.FieldByName(QStringLiteral("Rozpocet"))->SetText(QStringLiteral("  "));
    EXPECT_TRUE(druhy.FieldByName(QStringLiteral("Rozpocet"))->IsNull());
    druhy.Cancel();

    TFTable &firma = *dm->taFirma;
    firma.Edit();
    // An empty text clears this field too, and Cancel then leaves the company record as stored.
    firma.FieldByName(QStringLiteral("SledovaneObdobiOd"))->SetText(QString());
    EXPECT_TRUE(firma.FieldByName(QStringLiteral("SledovaneObdobiOd"))->IsNull());
    firma.Cancel();
}

} // namespace
