/*
 * Checks the XML exchange of tax forms in both directions: a header and a list of bodies become a
 * text or a file in code page 1250, and reading gives them back or refuses with a Czech reason.
 * The fixed header and the two forms are built anew on each call, so a test may change its copy
 * freely. The refusal and default tests start from text the writer made and alter single places in
 * it. The file tests work in temporary folders and also cover a write that fails and a file that
 * is too big.
 */
#include "office/tskp/TskpXml.h"

#include "platform/sys/Cp1250Codec.h"
#include "tests/support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kSent(QDate(2005, 3, 31), QTime(14, 5, 9));

TXmlHeader fixedHeader()
{
    // All fields are fixed, the message id and time among them, so the output can be compared with
    // a golden file. The ampersand in the manufacturer makes the header go through XML escaping
    // too.
    TXmlHeader header;
    header.MessageID = QStringLiteral("{0F8C2A1E-1234-4C5D-9E0F-A1B2C3D4E5F6}");
    header.Sent = kSent;
    header.DecimalSeparator = QLatin1Char(',');
    header.DateSeparator = QLatin1Char('.');
    header.TimeSeparator = QLatin1Char(':');
    header.SoftwareManufacturer = QStringLiteral("Výrobce & syn");
    header.SoftwareProduct = QStringLiteral("Tovrel");
    header.SoftwareVersion = QStringLiteral("1.0.0.0");
    return header;
}

// A VAT return with a tick item, a number item, a note with the characters XML must escape and a two-line
// attachment, and a form without attachment or items.
QList<TTskpBody> twoForms()
{
    TTskpBody vat;
    vat.Id = 12;
    vat.Typ = 5;
    vat.Nazev = QStringLiteral("Přiznání k DPH");
    vat.RokZdanovaciObdobi = 2005;
    vat.RokPodani = 2005;
    vat.AuxOrder = 3;
    vat.AuxSubTskp = 2;
    vat.SysPozn = QStringLiteral("řádné");
    vat.UsrPozn = QStringLiteral("a < b & \"c\" > d");
    vat.Porizeno = QDateTime(QDate(2005, 2, 1), QTime(8, 0, 0));
    vat.Zmeneno = kSent;
    vat.Priloha = QStringLiteral("první řádek\r\ndruhý <řádek>");
    // The value "x" is not meant to survive: for a tick item the flag is written in its place, and
    // the reading test expects "1".
    vat.SetItem(QStringLiteral("ckRadne"), TTskpBody::kTick, true, QStringLiteral("x"), QString());
    vat.SetItem(QStringLiteral("R1"), TTskpBody::kValue, true, QStringLiteral("12500"), QStringLiteral("12 500"));
    // Sets only the id and the two times; everything else keeps its default. This shows how unset
    // fields are written and that a form without items is still a form.
    TTskpBody empty;
    empty.Id = 13;
    empty.Porizeno = kSent;
    empty.Zmeneno = kSent;
    return {vat, empty};
}

TEST(TaxFormXml, TheFileHasTheLayoutTheFormFillingProgramReads)
{
    ExpectGolden(QStringLiteral("tests/office/tskp/golden/tskp.xml"), TskpXmlText(fixedHeader(), twoForms()).toUtf8());
}

TEST(TaxFormXml, WhatIsWrittenIsReadBack)
{
    QTemporaryDir dir;
    // The folder "nova" does not exist in the new temporary folder, so the write succeeds only if
    // it creates the folder itself.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("nova/tiskopisy.xml"));
    QString error;
    ASSERT_TRUE(WriteTskpXmlFile(file, fixedHeader(), twoForms(), error)) << error.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Looks for the encoded bytes in the raw file. Reading back alone would not reveal a wrong
    // encoding, because writer and reader could agree on it.
    EXPECT_TRUE(bytes.contains(ToCp1250(QStringLiteral("<SysPozn>řádné</SysPozn>")))) << "code page 1250";

    QList<TTskpBody> read;
    TXmlHeader header;
    ASSERT_TRUE(ReadTskpXml(file, read, error, &header)) << error.toStdString();
    ASSERT_EQ(read.size(), 2);
    const TTskpBody &vat = read[0];
    const TTskpBody original = twoForms()[0];
    EXPECT_EQ(vat.Id, 12);
    EXPECT_EQ(vat.Typ, 5);
    EXPECT_EQ(vat.Nazev, original.Nazev);
    EXPECT_EQ(vat.UsrPozn, original.UsrPozn);
    // An XML parser turns CR LF inside text into a single LF. The attachment has CR LF between its
    // lines, so it can only be equal if writing or reading takes care of the pair.
    EXPECT_EQ(vat.Priloha, original.Priloha);
    EXPECT_EQ(vat.Porizeno, original.Porizeno);
    EXPECT_EQ(vat.Zmeneno, original.Zmeneno);
    EXPECT_EQ(vat.AuxSubTskp, 2);
    EXPECT_TRUE(vat.UsrLock) << "the lock is not written: a form read back is locked";
    ASSERT_EQ(vat.Count(), 2);
    EXPECT_EQ(vat.GetKind(QStringLiteral("ckRadne")), TTskpBody::kTick);
    EXPECT_EQ(vat.GetItem(0).Value, QStringLiteral("1")) << "a tick is written as its flag";
    EXPECT_EQ(vat.GetDisplay(QStringLiteral("R1")), QStringLiteral("12 500"));
    EXPECT_TRUE(read[1].Priloha.isEmpty());
    EXPECT_EQ(read[1].Count(), 0);
    EXPECT_FALSE(header.MessageID.isEmpty());
    // The id keeps its braces on the way through the file.
    EXPECT_TRUE(header.MessageID.startsWith(QLatin1Char('{')));
}

TEST(TaxFormXml, DatesAreReadByPositionWithTheirZone)
{
    struct Row
    {
        const char *name;
        const char *text;
        QDateTime expected;
    };
    const Row rows[] = {
        {"as written", "2005-03-31T14:05:09+00:00", kSent},
        {"a zone ahead", "2005-03-31T14:05:09+01:30", kSent.addSecs(5400)},
        {"a zone behind", "2005-03-31T14:05:09-02:00", kSent.addSecs(-7200)},
        {"an impossible date", "2005-02-30T14:05:09+00:00", QDateTime()},
        {"empty", "", QDateTime()},
    };
    // The 30th of February gives an invalid time and does not roll over into March; an empty text
    // gives the same invalid time, without a separate error.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseTskpXmlDateTime(QString::fromLatin1(row.text)), row.expected);
    }
    // The clock time is written as it stands, with a fixed offset of zero: 14:05:09 stays
    // 14:05:09.
    EXPECT_EQ(TskpXmlDateTime(kSent), QStringLiteral("2005-03-31T14:05:09+00:00"));
}

TEST(TaxFormXml, WhatCannotBeReadIsRefusedWithItsReason)
{
    const QString good = TskpXmlText(fixedHeader(), twoForms());
    struct Row
    {
        const char *name;
        QString text;
        const char *reason;
    };
    // Each variant changes one place in a text that reads well. If the searched text were no
    // longer found, replace would change nothing, the text would be accepted and the row would
    // fail, so a change of layout cannot pass unnoticed.
    QString noSent = good;
    noSent.replace(QStringLiteral("<Sent>2005-03-31T14:05:09+00:00</Sent>"), QString());
    QString noNumber = good;
    noNumber.replace(QStringLiteral("<Typ>5</Typ>"), QStringLiteral("<Typ>pět</Typ>"));
    QString withDtd = good;
    // The entity x is declared but not used anywhere. The declaration alone is reason enough to
    // refuse the text, before any entity could be expanded.
    withDtd.replace(QStringLiteral("<TskpPack>"),
                    QStringLiteral("<!DOCTYPE TskpPack [<!ENTITY x \"xxxxxxxxxx\">]>\r\n<TskpPack>"));
    const Row rows[] = {
        {"a header without the time it was sent", noSent, "Údaj Sent není platné datum a čas."},
        {"a number that is none", noNumber, "Údaj Typ tiskopisu není celé číslo."},
        {"a document type declaration", withDtd, "Soubor obsahuje deklaraci typu dokumentu"},
        {"no XML", QStringLiteral("nic"), "Chyba XML"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<TTskpBody> read;
        QString error;
        EXPECT_FALSE(ReadTskpXmlText(row.text, read, error));
        // Only the start is compared, so a message may go on with details, such as those of the
        // XML parser.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(row.reason))) << error.toStdString();
    }
}

TEST(TaxFormXml, AFormWithoutItsIdReadsAsMinusOne)
{
    QString text = TskpXmlText(fixedHeader(), {twoForms()[1]});
    text.replace(QStringLiteral("<Tskp Id=\"13\">"), QStringLiteral("<Tskp>"));
    // The writer gives out no lock, so one is put in by hand. Without it the form would read as
    // locked, as the test above shows, and the last check here would fail.
    text.replace(QStringLiteral("<Priloha>"), QStringLiteral("<UsrLock>0</UsrLock><Priloha>"));
    QList<TTskpBody> read;
    QString error;
    ASSERT_TRUE(ReadTskpXmlText(text, read, error)) << error.toStdString();
    ASSERT_EQ(read.size(), 1);
    // -1 marks a form without an id, so it cannot be mistaken for one whose id is 0.
    EXPECT_EQ(read[0].Id, -1);
    EXPECT_FALSE(read[0].UsrLock) << "a written lock of 0 is kept";
}

TEST(TaxFormXml, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("tiskopisy.xml"));
    {
        // The inner block closes the file before the writer tries to replace it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Without write permission on the folder no new file can be made in it, although the old file
    // itself could still be written. The write thus fails before the old content is touched.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = WriteTskpXmlFile(file, fixedHeader(), twoForms(), error);
    // The permission comes back before the checks, because a failing ASSERT or a skip leaves the
    // test at once and QTemporaryDir could then not remove its content.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Permissions on a folder do not bind a superuser, nor do they work this way on every
    // platform. Where the write went through, there is no failure to examine.
    if (written)
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nelze vytvořit soubor "))) << error.toStdString();
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

} // namespace

// A file beyond the limit is refused with the reason before anything of it is read.
TEST(TaxFormXml, AFileBeyondTheLimitIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("velky.xml"));
    {
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over is the smallest size to be refused, so a limit that is off by one byte
        // upwards would be noticed.
        ASSERT_TRUE(big.resize(kMaxTskpXmlFileSize + 1)); // sparse: nothing of it is written
    }
    QList<TTskpBody> read;
    QString error;
    EXPECT_FALSE(ReadTskpXml(file, read, error));
    // The size is rounded up to whole megabytes: 16 MB and one byte are reported as 17 MB.
    // Rounding down would give a message saying that 16 MB is more than 16 MB.
    EXPECT_EQ(error, QStringLiteral("Soubor %1 je příliš velký (17 MB), soubor XML daňového formuláře nemůže mít více "
                                    "než 16 MB.")
                         .arg(QDir::toNativeSeparators(file)));
    EXPECT_TRUE(read.isEmpty());
}
