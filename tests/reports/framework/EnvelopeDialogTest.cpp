/*
 * Checks both directions between the envelope dialog and the "Obalky" section of the logged-on
 * user's ini file. The parameterised test seeds the file, lets a timer fill in and close the
 * dialog while AskEnvelopeBeforeEdit() waits on it, then reads the file again. The other test
 * writes the file first and looks at a freshly created dialog.
 */
#include "reports/framework/TfmVlastnostiObalky.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "tests/support/UsersFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct TEnvelopeCase
{
    const char *Name;
    const char *Address;       // the memo's text as the user leaves it
    int Kind;                  // the kind chosen
    bool PressUpravit;         // else Storno
    QStringList StoredAddress; // ZpAdresaR1 … ZpAdresaR5
    const char *StoredKind;
};

// The memo always ends up as five stored lines: longer text loses its tail, shorter text is filled
// up with empty strings. Kind 0 is stored as an empty string.
const TEnvelopeCase envelopeCases[] = {
    {"SevenLinesKeepTheFirstFive", "a\nb\nc\nd\ne\nf\ng", 1, true, {"a", "b", "c", "d", "e"}, "Doporučeně"},
    {"TwoLinesLeaveTheRestEmpty", "Jan Novák\nBrno", 2, true, {"Jan Novák", "Brno", "", "", ""}, "Do vlastních rukou"},
    {"TheOrdinaryLetterIsStoredAsNoKind", "", 0, true, {"", "", "", "", ""}, ""},
    {"StornoStoresWhatIsShownToo", "Praha", 3, false, {"Praha", "", "", "", ""}, "Express"},
};

class EnvelopeDialog : public UsersFixture, public ::testing::WithParamInterface<TEnvelopeCase>
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        CurrentUser().SetLoggedOn(true);
    }
};

// Whatever closes the dialog, what it shows goes into the user's settings; only "Upravit" lets the
// template's edit go on.
TEST_P(EnvelopeDialog, StoresWhatItShowsAndGoesOnOnlyWithUpravit)
{
    const TEnvelopeCase &c = GetParam();
    {
        // an earlier address and kind, which what the user leaves must replace
        TExIniFile ini(CurrentUser().GetIniFileName());
        for (int line = 1; line <= 5; ++line)
            ini.WriteString(QStringLiteral("Obalky"), QStringLiteral("ZpAdresaR%1").arg(line), QStringLiteral("dříve"));
        ini.WriteString(QStringLiteral("Obalky"), QStringLiteral("Druh"), QStringLiteral("Doporučeně"));
        ini.UpdateFile();
    }
    // The call below blocks while the dialog is open, so its input has to be queued first; the
    // timer fires once the dialog's event loop runs. The ASSERT leaves only this lambda, not the
    // test. The click comes last because it closes the dialog.
    QTimer::singleShot(0, [&c] {
        auto *dialog = qobject_cast<TfmVlastnostiObalky *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Nadpis->setText(QStringLiteral("Nadpis"));
        dialog->Druh->setCurrentIndex(c.Kind);
        dialog->meZpatecniAdresa->setPlainText(QString::fromUtf8(c.Address));
        (c.PressUpravit ? dialog->btUpravit : dialog->btStorno)->click();
    });
    EXPECT_EQ(AskEnvelopeBeforeEdit(), c.PressUpravit);

    TExIniFile ini(CurrentUser().GetIniFileName());
    QStringList address;
    for (int line = 1; line <= 5; ++line)
        address << ini.ReadString(QStringLiteral("Obalky"), QStringLiteral("ZpAdresaR%1").arg(line), QString());
    // A missing key reads as empty too, so the empty lines expected here prove only that the
    // seeded "dříve" is gone.
    EXPECT_EQ(address, c.StoredAddress);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Obalky"), QStringLiteral("Druh"), QString()),
              QString::fromUtf8(c.StoredKind));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Obalky"), QStringLiteral("Nadpis"), QString()), QStringLiteral("Nadpis"));
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeDialog, ::testing::ValuesIn(envelopeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Opened again, the dialog shows what was stored; no kind stored shows the ordinary letter.
TEST_F(EnvelopeDialog, ShowsTheStoredSettings)
{
    {
        // This test has no parameter, so neither it nor SetUp() may call GetParam().
        TExIniFile ini(CurrentUser().GetIniFileName());
        ini.WriteString(QStringLiteral("Obalky"), QStringLiteral("ZpAdresaR2"), QStringLiteral("Brno"));
        ini.WriteString(QStringLiteral("Obalky"), QStringLiteral("Text"), QStringLiteral("Neohýbat"));
        ini.UpdateFile();
    }
    auto dialog = TForm::Create<TfmVlastnostiObalky>();
    // Five lines need four line breaks: an empty first line, Brno, then three empty ones. Lines
    // without a stored value keep their place.
    EXPECT_EQ(dialog->meZpatecniAdresa->toPlainText(), QStringLiteral("\nBrno\n\n\n"));
    EXPECT_EQ(dialog->Text->text(), QStringLiteral("Neohýbat"));
    EXPECT_EQ(dialog->Druh->currentText(), QStringLiteral("Obyčejný"));
}

} // namespace
