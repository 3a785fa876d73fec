/*
 * Checks how layout tables turn into the fields of a reader, and what that reader then gives for
 * the bytes on disk. A test takes its layouts from tab-separated text or from AddTable and
 * AddField and loads them into a TVuvoData, which must happen before SetActive opens the table.
 * TVuvoTestFile builds the records from a field list of its own, so a layout that disagrees with
 * it shows up as a wrong record size or wrong values.
 */
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/VuvoLayouts.h"

#include "tests/support/VuvoTestFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kLayoutTables = "# Popis struktury pro zkoušku\n# Zdroj: napsán pro test\n"
                                 "Program\tLTable\tIndexed\n"
                                 "Tovrel13\tSCISSKL\t1\n"
                                 "Tovrel13\tGPAR\t0\n";

// Every letter of the layout tables once; the file keeps its first byte for the deletion flag.
const QByteArray kLayoutFields = "# Zdroj: napsán pro test\n"
                                 "Program\tLTable\tOffset\tTyp\tField\tSize\tL1\tL2\tMask\tCoded\n"
                                 "Tovrel13\tSCISSKL\t1\tA\tSklad\t5\t0\t0\t\t0\n"
                                 "Tovrel13\tSCISSKL\t6\tN\tČíslo\t0\t4\t0\t\t0\n"
                                 "Tovrel13\tSCISSKL\t8\tF\tCena\t0\t7\t2\t\t0\n"
                                 "Tovrel13\tSCISSKL\t12\tR\tKurz\t0\t0\t0\t\t0\n"
                                 "Tovrel13\tSCISSKL\t18\tT\tZaloženo\t0\t0\t0\tDD.MM.YYYY\t0\n"
                                 "Tovrel13\tSCISSKL\t24\tB\tAktivní\t0\t0\t0\t\t0\n"
                                 "Tovrel13\tSCISSKL\t25\tM\tPoznámka\t0\t0\t0\t\t0\n"
                                 "Tovrel13\tGPAR\t0\tA\tCestaServ\t8\t0\t0\t\t0\n";

// The same record as the SCISSKL rows above, in the same order; the final true adds the deletion
// flag, which puts Sklad at offset 1. Changing a width here moves the later offsets there: the 4
// digits of Číslo take 2 bytes, from 6 to 8.
TVuvoTestFile skladyFile()
{
    return TVuvoTestFile({{QStringLiteral("Sklad"), TVuvoKind::A, 5},
                          {QStringLiteral("Číslo"), TVuvoKind::N, 4},
                          {QStringLiteral("Cena"), TVuvoKind::F, 7, 2},
                          {QStringLiteral("Kurz"), TVuvoKind::R},
                          {QStringLiteral("Založeno"), TVuvoKind::D},
                          {QStringLiteral("Aktivní"), TVuvoKind::B},
                          {QStringLiteral("Poznámka"), TVuvoKind::T}},
                         true);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A memo file with one text at position 8.
QByteArray memoWithText(const QByteArray &text)
{
    // Two bytes of length, the low one first, stand before the text. The high byte is fixed at 0,
    // so the text must be shorter than 256 bytes: one of 6 bytes gives 06 00.
    QByteArray memo(8, '\0');
    memo += static_cast<char>(text.size());
    memo += '\0';
    return memo + text;
}

} // namespace

// The layout tables in the installation data's format become a reader's fields, each letter its kind
// ("T" is a date, "M" the memo), the indexed flag its deletion flag.
TEST(VuvoLayouts, ALayoutTableReadIntoAReader)
{
    const TVuvoLayouts layouts = TVuvoLayouts::FromInstallData(kLayoutTables, kLayoutFields);
    EXPECT_TRUE(layouts.IsVuvoTableIndexed(QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
    EXPECT_FALSE(layouts.IsVuvoTableIndexed(QStringLiteral("Tovrel13"), QStringLiteral("GPAR")));
    EXPECT_FALSE(layouts.IsVuvoTableIndexed(QStringLiteral("Tovrel12"), QStringLiteral("SCISSKL")));

    QTemporaryDir dir;
    TVuvoTestFile file = skladyFile();
    // Poznámka holds 8, the place in the memo file where memoWithText puts its text. The .5 in the
    // date checks that the part after the decimal point is read as well.
    file.Append({{QStringLiteral("Sklad"), QStringLiteral("00001")}, {QStringLiteral("Číslo"), QStringLiteral("0120")},
                 {QStringLiteral("Cena"), 123.45}, {QStringLiteral("Kurz"), 25.5}, {QStringLiteral("Založeno"), 36526.5},
                 {QStringLiteral("Aktivní"), true}, {QStringLiteral("Poznámka"), 8}});
    file.Append({{QStringLiteral("Sklad"), QStringLiteral("SMAZ")}}, true);
    file.Write(dir.filePath(QStringLiteral("SCISSKL.000")));
    // The memo file is named after the data file: .000 becomes .T00, and HESLA below gets HESLA.T.
    // The byte 0xA1 is í in code page 852, which the reader has to decode.
    writeBytes(dir.filePath(QStringLiteral("SCISSKL.T00")), memoWithText("Hlavn\xA1"));

    TVuvoData data(dir.path(), QStringLiteral("SCISSKL.000"),
                   layouts.IsVuvoTableIndexed(QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
    ASSERT_TRUE(layouts.LoadVuvoFields(data, QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
    EXPECT_EQ(data.GetRecordSize(), file.RecordSize());
    data.SetActive(true);
    ASSERT_TRUE(data.Active());
    // The first lookup asks for sklad while the layout says Sklad, so names are found whatever the
    // case of their letters.
    const auto f = [&data](const char *name) { return data.FindField(QString::fromUtf8(name)); };
    EXPECT_EQ(f("sklad")->AsTrimString(), QStringLiteral("00001"));
    EXPECT_EQ(f("Číslo")->AsString(), QStringLiteral("0120"));
    EXPECT_DOUBLE_EQ(f("Cena")->AsFloat(), 123.45);
    EXPECT_DOUBLE_EQ(f("Kurz")->AsFloat(), 25.5);
    EXPECT_EQ(f("Založeno")->Kind(), TVuvoKind::D);
    EXPECT_DOUBLE_EQ(f("Založeno")->AsFloat(), 36526.5);
    EXPECT_TRUE(f("Aktivní")->AsBoolean());
    EXPECT_EQ(f("Poznámka")->Kind(), TVuvoKind::T);
    EXPECT_EQ(f("Poznámka")->AsString(), QStringLiteral("Hlavní"));
    data.Next();
    EXPECT_TRUE(data.Eof()); // the deleted record is read over
}

// A layout row of a letter the program does not know refuses the whole layout: no field of it reaches
// the reader, so no file is read with half a layout.
TEST(VuvoLayouts, ARowOfAnUnknownLetterRefusesTheLayout)
{
    // An unlisted letter, an empty one and the lower-case form of a known one: letters are
    // compared exactly, so a is not taken for A.
    for (const char *letter : {"X", "", "a"}) {
        SCOPED_TRACE(letter);
        TVuvoLayouts layouts;
        layouts.AddTable(QStringLiteral("Vexo2005"), QStringLiteral("ZBOZI"), false);
        // The valid Cislo row stands before the faulty one, so a loader that added fields as it
        // went would leave a count of 1 below instead of 0.
        layouts.AddField(QStringLiteral("Vexo2005"), QStringLiteral("ZBOZI"), {0, QStringLiteral("A"), QStringLiteral("Cislo"), 6});
        layouts.AddField(QStringLiteral("Vexo2005"), QStringLiteral("ZBOZI"), {6, QString::fromLatin1(letter), QStringLiteral("Divne"), 2});
        TVuvoData data(QStringLiteral("/nikde"), QStringLiteral("ZBOZI"), false);
        try {
            layouts.LoadVuvoFields(data, QStringLiteral("Vexo2005"), QStringLiteral("ZBOZI"));
            ADD_FAILURE() << "the layout was taken";
        } catch (const EVuvoDataError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Divne"))) << e.Message().toStdString();
        }
        EXPECT_EQ(data.FieldCount(), 0);
    }
    // A table with no layout at all is a different case: the call answers false and does not
    // throw.
    TVuvoLayouts none;
    TVuvoData data(QStringLiteral("/nikde"), QStringLiteral("ZBOZI"), false);
    EXPECT_FALSE(none.LoadVuvoFields(data, QStringLiteral("Vexo2005"), QStringLiteral("ZBOZI")));
}

// Coded texts and memos are read with the key the layouts carry; without a key reading one fails (the
// record, not the file: the plain fields of the same record still read).
TEST(VuvoLayouts, CodedFieldsNeedTheKey)
{
    constexpr quint8 testKey = 0x5A;
    QTemporaryDir dir;
    TVuvoTestFile file({{QStringLiteral("Heslo"), TVuvoKind::A, 6}, {QStringLiteral("Text"), TVuvoKind::T},
                        {QStringLiteral("Jmeno"), TVuvoKind::A, 4}});
    file.Append({{QStringLiteral("Jmeno"), QStringLiteral("Eva")}, {QStringLiteral("Text"), 8}});
    QByteArray bytes = file.Bytes();
    const QByteArray secret = QByteArray("tajn\xD8", 5) + QByteArray(1, '\0'); // "tajně", then the end of the text
    // The record starts at byte 6 of the file and Heslo at offset 0 of the record, so bytes 6 to
    // 11 are overwritten. The closing zero is coded too, as 0x5A, so the reader must decode before
    // it looks for the end of the text.
    for (int i = 0; i < 6; ++i)
        bytes[6 + i] = static_cast<char>(static_cast<quint8>(secret[i]) ^ testKey);
    writeBytes(dir.filePath(QStringLiteral("HESLA")), bytes);
    // Only the text is coded. memoWithText adds the length afterwards, so 04 00 stands in front of
    // it in plain form.
    QByteArray memoText("kl\xA1\x9F");
    for (char &c : memoText)
        c = static_cast<char>(static_cast<quint8>(c) ^ testKey);
    writeBytes(dir.filePath(QStringLiteral("HESLA.T")), memoWithText(memoText));

    TVuvoLayouts layouts;
    layouts.AddTable(QStringLiteral("Tovrel13"), QStringLiteral("HESLA"), false);
    // The values follow the columns of the layout text, the last one being Coded. Without a
    // deletion flag the offsets start at 0, and the memo takes 4 bytes, from 6 to 10.
    layouts.AddField(QStringLiteral("Tovrel13"), QStringLiteral("HESLA"), {0, QStringLiteral("A"), QStringLiteral("Heslo"), 6, 0, 0, {}, true});
    layouts.AddField(QStringLiteral("Tovrel13"), QStringLiteral("HESLA"), {6, QStringLiteral("M"), QStringLiteral("Text"), 0, 0, 0, {}, true});
    layouts.AddField(QStringLiteral("Tovrel13"), QStringLiteral("HESLA"), {10, QStringLiteral("A"), QStringLiteral("Jmeno"), 4});

    for (const bool withKey : {true, false}) {
        SCOPED_TRACE(withKey ? "with the key" : "without a key");
        // The same layouts serve both passes, so the second has to take the key away again with an
        // empty optional.
        layouts.SetCodeKey(withKey ? std::optional<quint8>(testKey) : std::nullopt);
        TVuvoData data(dir.path(), QStringLiteral("HESLA"), false);
        ASSERT_TRUE(layouts.LoadVuvoFields(data, QStringLiteral("Tovrel13"), QStringLiteral("HESLA")));
        data.SetActive(true);
        // Opening succeeds without the key as well; only asking a coded field for its value
        // throws.
        ASSERT_TRUE(data.Active());
        EXPECT_EQ(data.FindField(QStringLiteral("Jmeno"))->AsTrimString(), QStringLiteral("Eva"));
        if (withKey) {
            EXPECT_EQ(data.FindField(QStringLiteral("Heslo"))->AsString(), QStringLiteral("tajně"));
            EXPECT_EQ(data.FindField(QStringLiteral("Text"))->AsString(), QStringLiteral("klíč"));
        } else {
            for (const char *name : {"Heslo", "Text"}) {
                try {
                    data.FindField(QLatin1String(name))->AsString();
                    ADD_FAILURE() << name << " was read";
                } catch (const EVuvoDataError &e) {
                    EXPECT_EQ(e.Message(), QStringLiteral("Kódované údaje nelze číst"));
                }
            }
        }
    }
}

// A number need not have a code of its own: 2006 gives Vexo2005. Numbers outside the known span,
// such as 14 and 1997, give an empty code and not an error.
TEST(VuvoLayouts, ProgramCodesOfTheSources)
{
    const struct
    {
        bool vexo;
        int number;
        const char *code;
    } cases[] = {{false, 5, "Tovrel5"},   {false, 13, "Tovrel13"}, {false, 14, ""},          {true, 1998, "Vexo98"},
                 {true, 1999, "Vexo99"},  {true, 2000, "Vexo2K"},  {true, 2003, "Vexo2003"}, {true, 2006, "Vexo2005"},
                 {true, 1997, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(VuvoProgramCode(c.vexo, c.number), QLatin1String(c.code)) << c.number;
}
