/*
 * Exercises an ini file class that keeps the file in memory, shares that copy between objects open
 * on the same file, and writes it back on UpdateFile or when the last object goes. A typical test
 * puts raw bytes into a temporary folder, works through TExIniFile in an inner block so that its
 * destructor runs, and then compares the bytes on disk. Around this stand the rules for text the
 * file cannot hold, for leaving an unchanged file alone, for layout and code page, and for typed
 * values with their defaults.
 */
#include "lib/util/ExIniFile.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// googletest builds a new fixture for each test, so each starts with an empty folder of its own.
// The helpers go to the disk directly, past the copy TExIniFile holds in memory.
class ExIniFileTest : public testing::Test
{
protected:
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    void WriteRaw(const QString &name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        // A failed ASSERT leaves just this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray ReadRaw(const QString &name) const
    {
        QFile f(Path(name));
        // A file that cannot be opened reads as empty bytes, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's identity: a rewrite swaps in a new file.
    ino_t Inode(const QString &name) const
    {
        struct stat st{};
        // Zero stands for a file that stat cannot find.
        return ::stat(QFile::encodeName(Path(name)).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // The folder is removed with the fixture, after the locals of the test body, so a TExIniFile
    // destroyed at the end of a test can still write into it.
    QTemporaryDir m_dir;
};

TEST_F(ExIniFileTest, TwoSpellingsOfOnePathShareOneCacheAndWriteOnce)
{
    WriteRaw("Nastav.ini", "[A]\r\nk=1\r\n");
    // Pointers let the test choose when each object goes. The second path differs only in case and
    // must lead to the existing file, with its spelling on disk.
    auto first = std::make_unique<TExIniFile>(Path("Nastav.ini"));
    auto second = std::make_unique<TExIniFile>(Path("NASTAV.INI"));
    EXPECT_EQ(first->GetFileName(), second->GetFileName());
    // The expected path is canonical because the temporary folder itself may be reached through a
    // symbolic link.
    EXPECT_EQ(second->GetFileName(), QDir(m_dir.path()).canonicalPath() + "/Nastav.ini");

    first->WriteString("A", "k", "2");
    // The second object sees the change before anything is written, and section and key are found
    // whatever their case.
    EXPECT_EQ(second->ReadString("a", "K", "x"), "2");

    first.reset();
    EXPECT_EQ(ReadRaw("Nastav.ini"), "[A]\r\nk=1\r\n") << "written only when the last reader goes";
    second.reset();
    EXPECT_EQ(ReadRaw("Nastav.ini"), "[A]\r\nk=2\r\n");
    EXPECT_FALSE(QFile::exists(Path("NASTAV.INI"))) << "no second file on a case-sensitive file system";
}

// A line break could make a value write a key or a section of its own: such text is refused and the
// file keeps what it had.
TEST_F(ExIniFileTest, LineBreaksCannotCreateKeysOrSections)
{
    // Each text would add a line if it were written: the first value would open a section
    // DataConnect with a key IdStanice. A lone line feed or a lone carriage return is enough to be
    // refused, and the rule covers section, key and value alike.
    const struct
    {
        const char *name;
        const char *section, *ident, *value;
    } cases[] = {
        {"ValueWithSection", "Logon", "LastUser", "Novák\r\n[DataConnect]\r\nIdStanice={X}"},
        {"ValueWithKey", "Logon", "LastUser", "Novák\nLastIni=cizi.ini"},
        {"ValueWithCarriageReturn", "Logon", "LastUser", "Novák\rLastIni=cizi.ini"},
        {"Ident", "Logon", "LastUser\nLastIni", "x"},
        {"Section", "Logon]\r\n[DataConnect", "IdStanice", "x"},
    };
    // The byte E1 is "á" in code page 1250. The hex escape ends at the "v", which is no hex digit.
    WriteRaw("Tovrel.cfg", "[Logon]\r\nLastUser=Spr\xe1vce\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TExIniFile ini(Path("Tovrel.cfg"));
            try {
                ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident), QString::fromUtf8(c.value));
                ADD_FAILURE() << "the text was taken";
            } catch (const Exception &e) {
                EXPECT_TRUE(
                    e.Message().startsWith(QStringLiteral("Text s koncem řádku nelze uložit do souboru nastavení")));
            }
            // The refused text must leave nothing pending: both this write-back and the destructor
            // run before the bytes are compared.
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadRaw("Tovrel.cfg"), "[Logon]\r\nLastUser=Spr\xe1vce\r\n");
    }
}

// A key the file cannot hold as written (its first "=" ends a key; a line of "[…]" is a section) is
// refused rather than read back as another key or lost.
TEST_F(ExIniFileTest, KeysTheFileCannotHoldAreRefused)
{
    // Written as key=value, the first case would give "a=b=c" and read back as key "a" with the
    // value "b=c". The second would read back as LastUser, and the third would become
    // "[DataConnect=x]", a section header.
    const struct
    {
        const char *name;
        const char *ident, *value;
    } cases[] = {
        {"EqualsSign", "a=b", "c"},
        {"EqualsSignNamingAnotherKey", "LastUser=Spr\u00e1vce", "x"},
        {"LeadingBracket", "[DataConnect", "x]"},
    };
    WriteRaw("Tovrel.cfg", "[Logon]\r\nLastUser=Spr\xe1vce\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TExIniFile ini(Path("Tovrel.cfg"));
            try {
                ini.WriteString(QStringLiteral("Logon"), QString::fromUtf8(c.ident), QString::fromUtf8(c.value));
                ADD_FAILURE() << "the key was taken";
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().startsWith(
                    QStringLiteral("Klíč \"%1\" nelze uložit do souboru nastavení").arg(QString::fromUtf8(c.ident))))
                    << e.what();
            }
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadRaw("Tovrel.cfg"), "[Logon]\r\nLastUser=Spr\xe1vce\r\n");
    }
}

TEST_F(ExIniFileTest, MissingFileReadsEmptyAndIsCreatedByTheFirstWriteBack)
{
    {
        // Opening a missing file is no error, and reading does not create it; the destructor
        // writes it because a key was set.
        TExIniFile ini(Path("novy.ini"));
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        ini.WriteInteger("S", "k", 5);
    }
    EXPECT_EQ(ReadRaw("novy.ini"), "[S]\r\nk=5\r\n");
}

TEST_F(ExIniFileTest, EmptyValueReadsAsDefaultButTheKeyExists)
{
    WriteRaw("a.ini", "[S]\r\nprazdny=\r\n");
    TExIniFile ini(Path("a.ini"));
    EXPECT_TRUE(ini.ValueExists("s", "PRAZDNY"));
    // An empty value counts as not set, so the default comes back; ValueExists is the way to tell
    // it from a missing key.
    EXPECT_EQ(ini.ReadString("S", "prazdny", "def"), "def");
    EXPECT_FALSE(ini.ValueExists("S", "jiny"));
}

TEST_F(ExIniFileTest, WritingAnEmptyValueRemovesTheKeyAndLeavesABareHeader)
{
    WriteRaw("a.ini", "[S]\r\nk=1\r\nj=2\r\n");
    {
        TExIniFile ini(Path("a.ini"));
        // Writing an empty value deletes the key. In a section that does not exist yet it still
        // adds the header, which is why "[Nova]" ends up in the file with nothing under it.
        ini.WriteString("S", "k", "");
        ini.WriteString("Nova", "x", "");
    }
    EXPECT_EQ(ReadRaw("a.ini"), "[S]\r\nj=2\r\n\r\n[Nova]\r\n");
}

TEST_F(ExIniFileTest, EraseSectionAndEmptyIdent)
{
    WriteRaw("a.ini", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n\r\n[C]\r\nc=1\r\n");
    {
        TExIniFile ini(Path("a.ini"));
        ini.EraseSection("chybi");
        ini.EraseSection("b");
        // An empty key name erases the whole section and ignores the value: C is gone from the
        // expected text, just like B, which was erased by name in another case.
        ini.WriteString("C", "", "ignored");
    }
    EXPECT_EQ(ReadRaw("a.ini"), "[A]\r\na=1\r\n");
}

// Windows write all their settings on every close: what changes nothing leaves the file as it is, the
// same file, also on an explicit write-back.
TEST_F(ExIniFileTest, WritesThatChangeNothingLeaveTheFileUntouched)
{
    // Each case goes through a write method but leaves the content equal, also when the section is
    // named in another case or the key to be removed is not there.
    const struct
    {
        const char *name;
        std::function<void(TExIniFile &)> write;
    } cases[] = {
        {"SameValue", [](TExIniFile &ini) { ini.WriteString("Okno", "Sirka", "640"); }},
        {"SameValueOtherSectionCase", [](TExIniFile &ini) { ini.WriteString("OKNO", "Sirka", "640"); }},
        {"SameInteger", [](TExIniFile &ini) { ini.WriteInteger("Okno", "Sirka", 640); }},
        {"SameBool", [](TExIniFile &ini) { ini.WriteBool("Okno", "Max", true); }},
        {"RemovingAMissingKey", [](TExIniFile &ini) { ini.DeleteKey("Okno", "chybi"); }},
        {"EmptyValueOfAMissingKey", [](TExIniFile &ini) { ini.WriteString("Okno", "chybi", ""); }},
    };
    const QByteArray text = "[Okno]\r\nSirka=640\r\nMax=1\r\n\r\n[Jine]\r\nx=1\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw("a.ini", text);
        // Equal bytes alone would not reveal a rewrite with the same text, so the inode is
        // compared as well.
        const ino_t before = Inode("a.ini");
        {
            TExIniFile ini(Path("a.ini"));
            c.write(ini);
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadRaw("a.ini"), text);
        EXPECT_EQ(Inode("a.ini"), before) << "rewritten";
    }
}

// A copy that changed nothing does not put back what it read over another process's edit.
TEST_F(ExIniFileTest, AnUnchangedCopyKeepsAnotherProcesssEdit)
{
    WriteRaw("a.ini", "[Okno]\r\nSirka=640\r\n");
    {
        TExIniFile ini(Path("a.ini"));
        ini.WriteString("Okno", "Sirka", ini.ReadString("Okno", "Sirka", ""));
        // This stands for another process: it changes the file while the object still holds 640 in
        // memory. A write-back now would put 640 over the 800.
        WriteRaw("a.ini", "[Okno]\r\nSirka=800\r\n");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadRaw("a.ini"), "[Okno]\r\nSirka=800\r\n");
    // The earlier object is gone, so the new one has to read the file again instead of getting the
    // old copy.
    TExIniFile again(Path("a.ini"));
    EXPECT_EQ(again.ReadString("Okno", "Sirka", ""), "800");
}

TEST_F(ExIniFileTest, ErasingAMissingSectionWritesNothing)
{
    // The bare line feeds and doubled blank lines are deliberate: a write-back would normalise
    // them, so unchanged bytes prove that none took place.
    WriteRaw("a.ini", "[A]\n\n\na=1\n");
    {
        TExIniFile ini(Path("a.ini"));
        ini.EraseSection("chybi");
    }
    EXPECT_EQ(ReadRaw("a.ini"), "[A]\n\n\na=1\n") << "not modified, so not rewritten";
}

TEST_F(ExIniFileTest, RepeatedHeadersMergeAndBlankLinesAreNormalised)
{
    // Lines before the first header are kept in place. The later "[a]" joins the first section
    // under the spelling "A", and the line of two blanks survives as an entry without a name.
    WriteRaw("a.ini", "; poznamka\r\n\r\n[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n  \r\n");
    {
        TExIniFile ini(Path("a.ini"));
        EXPECT_EQ(ini.ReadSections(), QStringList({"A", "B"}));
        EXPECT_EQ(ini.ReadSection("A"), QStringList({"x", "z", ""})) << "a line of blanks is not empty";
        EXPECT_EQ(ini.ReadString("A", "z", ""), "3");
        // No value was written, yet the explicit write-back stores the normalised text, since it
        // differs from the file. The destructor alone leaves such a file as it was, as in
        // ErasingAMissingSectionWritesNothing.
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadRaw("a.ini"), "; poznamka\r\n\r\n[A]\r\nx=1\r\nz=3\r\n  \r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ExIniFileTest, KeysKeepTheirBlanksAndTheFirstEqualsSplits)
{
    WriteRaw("a.ini", "[S]\nkey =a\nkey=b=c\nbezrovnitka\n");
    TExIniFile ini(Path("a.ini"));
    // "key " with a trailing blank and "key" are two keys, and in "key=b=c" everything after the
    // first equals sign is the value.
    EXPECT_EQ(ini.ReadString("S", "key", ""), "b=c");
    EXPECT_EQ(ini.ReadString("S", "key ", ""), "a");
    // A line without an equals sign has an empty name here, while ReadSectionValues returns the
    // line whole.
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"key ", "key", ""}));
    EXPECT_EQ(ini.ReadSectionValues("S"), QStringList({"key =a", "key=b=c", "bezrovnitka"}));
}

TEST_F(ExIniFileTest, ReplacesInPlaceAndAppendsNewKeys)
{
    WriteRaw("a.ini", "[S]\r\na=1\r\nb=2\r\n");
    {
        TExIniFile ini(Path("a.ini"));
        // The line keeps its place but takes the new spelling of the key, so "a=1" becomes "A=9";
        // a key not found goes to the end of the section.
        ini.WriteString("S", "A", "9");
        ini.WriteString("S", "c", "3");
    }
    EXPECT_EQ(ReadRaw("a.ini"), "[S]\r\nA=9\r\nb=2\r\nc=3\r\n");
}

TEST_F(ExIniFileTest, TextIsCodePage1250)
{
    WriteRaw("a.ini", ToCp1250(QStringLiteral("[Účetní]\r\nNázev=Žluťoučký kůň\r\n")));
    {
        TExIniFile ini(Path("a.ini"));
        // Ignoring case has to work for accented letters too: "účetní" finds "Účetní".
        EXPECT_EQ(ini.ReadString(QStringLiteral("účetní"), QStringLiteral("název"), ""),
                  QStringLiteral("Žluťoučký kůň"));
        ini.WriteString(QStringLiteral("Účetní"), QStringLiteral("Město"), QStringLiteral("Třebíč"));
    }
    const QByteArray raw = ReadRaw("a.ini");
    EXPECT_EQ(raw, ToCp1250(QStringLiteral("[Účetní]\r\nNázev=Žluťoučký kůň\r\nMěsto=Třebíč\r\n")));
    // The first "M" in the bytes is that of "Město", so the next byte is its "ě".
    EXPECT_EQ(raw.at(raw.indexOf("M") + 1), '\xEC') << "ě is one byte in code page 1250";
}

TEST_F(ExIniFileTest, ReadInteger)
{
    struct Case
    {
        const char *text;
        qint32 expected;
    };
    // Hexadecimal is taken after "0x", "0X" or "$", and a sign before decimal digits. A prefix
    // without digits, trailing text, a decimal comma or empty text gives the default -99, and so
    // does 2147483648, one above the largest 32-bit value.
    const Case cases[] = {
        {"0xff", 255},       {"0XFF", 255}, {"$1F", 31}, {"0x", -99}, {"$", -99},
        {"12a", -99},        {"-7", -7},    {"+8", 8},   {"", -99},   {"2147483647", 2147483647},
        {"2147483648", -99}, {"1,5", -99},
    };
    QByteArray text = "[S]\r\n";
    // The key number is the index of the case, so the second loop can pair each value with its
    // expectation.
    for (int i = 0; i < int(std::size(cases)); ++i)
        text += "k" + QByteArray::number(i) + "=" + cases[i].text + "\r\n";
    WriteRaw("a.ini", text);
    TExIniFile ini(Path("a.ini"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ini.ReadInteger("S", "k" + QString::number(i), -99), cases[i].expected) << cases[i].text;
    // Any nonzero number can stand for true: k0 holds 0xff, which is 255. A missing key gives the
    // default.
    EXPECT_TRUE(ini.ReadBool("S", "k0", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST_F(ExIniFileTest, FloatsUseADecimalCommaWhateverTheLocale)
{
    const QLocale saved;
    // This locale uses a decimal point, so a comma in the file shows that the format does not
    // follow the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        TExIniFile ini(Path("a.ini"));
        ini.WriteFloat("S", "half", 1.5);
        ini.WriteFloat("S", "big", 1e20);
        ini.WriteFloat("S", "third", 1.0 / 3.0);
        ini.WriteString("S", "tecka", "1.5");
        ini.WriteString("S", "zle", "abc");
        EXPECT_EQ(ini.ReadString("S", "half", ""), "1,5");
        EXPECT_EQ(ini.ReadString("S", "big", ""), "1E20");
        // One third is written with 15 significant digits.
        EXPECT_EQ(ini.ReadString("S", "third", ""), "0,333333333333333");
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "half", 0), 1.5);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "big", 0), 1e20);
        // A decimal point is not accepted when reading, so "1.5" gives the default instead of 1.5
        // or 15.
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "tecka", -1), -1);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "zle", -1), -1);
    }
    QLocale::setDefault(saved);
}

TEST_F(ExIniFileTest, DatesAndTimes)
{
    TExIniFile ini(Path("a.ini"));
    const QDate fallback(2000, 1, 1);
    ini.WriteDate("S", "d", QDate(2004, 3, 5));
    // The text has a fixed form with two-digit day and month, but "5.3.2004" without the zeros
    // reads as well.
    EXPECT_EQ(ini.ReadString("S", "d", ""), "05.03.2004");
    EXPECT_EQ(ini.ReadDate("S", "d", fallback), QDate(2004, 3, 5));
    ini.WriteString("S", "zle", "nesmysl");
    EXPECT_EQ(ini.ReadDate("S", "zle", fallback), fallback);
    ini.WriteString("S", "feb30", "30.02.2004");
    // 30 February has the right form but is no real day, so the fallback comes back rather than a
    // date in March.
    EXPECT_EQ(ini.ReadDate("S", "feb30", fallback), fallback);
    ini.WriteString("S", "kratke", "5.3.2004");
    EXPECT_EQ(ini.ReadDate("S", "kratke", fallback), QDate(2004, 3, 5));

    ini.WriteTime("S", "t", QTime(7, 5, 9));
    EXPECT_EQ(ini.ReadString("S", "t", ""), "07:05:09");
    EXPECT_EQ(ini.ReadTime("S", "t", QTime()), QTime(7, 5, 9));
    EXPECT_EQ(ini.ReadTime("S", "zle", QTime(1, 2, 3)), QTime(1, 2, 3));

    const QDateTime moment(QDate(2004, 3, 5), QTime(23, 59, 1));
    ini.WriteDateTime("S", "dt", moment);
    EXPECT_EQ(ini.ReadString("S", "dt", ""), "05.03.2004 23:59:01");
    EXPECT_EQ(ini.ReadDateTime("S", "dt", QDateTime()), moment);
    // The same meaningless text serves the date, time and date-time readers, and each returns its
    // own default.
    EXPECT_EQ(ini.ReadDateTime("S", "zle", moment), moment);
}

TEST_F(ExIniFileTest, BareNameLivesInTheSystemSettingsFolder)
{
    // A name without a folder is placed in the settings folder, outside the test's temporary one.
    // The test therefore only looks at file names and writes nothing, so the destructors have
    // nothing to store there.
    TExIniFile bare("tovrel-test-nikdy-nezapsano.ini");
    TExIniFile empty("");
    EXPECT_TRUE(QFileInfo(bare.GetFileName()).isAbsolute());
    EXPECT_EQ(QFileInfo(bare.GetFileName()).fileName(), "tovrel-test-nikdy-nezapsano.ini");
    // An empty name stands for WIN.INI in that same folder.
    EXPECT_EQ(QFileInfo(empty.GetFileName()).fileName(), "WIN.INI");
    EXPECT_EQ(QFileInfo(empty.GetFileName()).path(), QFileInfo(bare.GetFileName()).path());
}

TEST_F(ExIniFileTest, FailedWriteBackRaisesAndKeepsTheChange)
{
    // The folder "chybi" does not exist, which makes the write-back fail.
    TExIniFile ini(Path("chybi/a.ini"));
    ini.WriteString("S", "k", "v");
    EXPECT_THROW(ini.UpdateFile(), Exception);
    // The value is still in memory after the failure, so a later write-back can be tried again.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    // The object still holds the unwritten change and will try once more in its destructor;
    // creating the folder now gives that attempt a place to write.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("chybi"));
}

} // namespace
