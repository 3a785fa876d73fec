/*
 * Checks how a tax form is printed over PDF templates, from single map lines up to the finished
 * file. The first two groups take the parts alone: a map line turned into a place on a page, and
 * an item or mark turned into the text written there. The remaining tests draw small templates
 * into a temporary folder, let FillTskpPdf write the form's items over them and read the result
 * back with pdftotext or pdftoppm. They are skipped where the needed tool is not installed.
 */
#include "office/pdf/FillTskpPdf.h"
#include "office/pdf/PdfMarks.h"
#include "office/pdf/PdsMap.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpBody.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ---- the map lines ----

struct TMapLineCase
{
    const char *name;
    const char *line;
    // Empty for a line that must be skipped; otherwise all six parts are compared.
    std::optional<TPdsLine> parsed;
};

class PdsMapLines : public ::testing::TestWithParam<TMapLineCase>
{
};

TEST_P(PdsMapLines, ReadsALineOrSkipsIt)
{
    const TMapLineCase &c = GetParam();
    const std::optional<TPdsLine> parsed = ParsePdfMapLine(QString::fromUtf8(c.line));
    // Both sides must agree before either is dereferenced, so this check has to stop the test. A
    // line skipped as expected ends at the return below.
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
    if (!parsed)
        return;
    EXPECT_EQ(parsed->Name, c.parsed->Name);
    EXPECT_EQ(parsed->Page, c.parsed->Page);
    EXPECT_EQ(parsed->Y, c.parsed->Y);
    EXPECT_EQ(parsed->X, c.parsed->X);
    EXPECT_EQ(parsed->Format, c.parsed->Format);
    EXPECT_EQ(parsed->Size, c.parsed->Size);
}

// The arguments keep the order of the map line, where Y comes before X: "DIC=1,700,120" is page 1,
// Y 700, X 120.
TPdsLine mapLine(const char *name, int page, int y, int x, const char *format = "", const char *size = "")
{
    return TPdsLine{QString::fromUtf8(name), page, y, x, QString::fromUtf8(format), QString::fromUtf8(size)};
}

// A place needs a name and three whole numbers, so "1,700" or an X of 12.5 makes the line skipped.
// Format and size are optional and stay text: "ICO=1,650,90,8,10" gives format "8" and size "10".
// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    PdsMap, PdsMapLines,
    ::testing::Values(TMapLineCase{"PagePlaceOnly", "DIC=1,700,120", mapLine("DIC", 1, 700, 120)},
                      TMapLineCase{"RightAligned", "R10=2,500,400,R", mapLine("R10", 2, 500, 400, "R")},
                      TMapLineCase{"CombWithSize", "ICO=1,650,90,8,10", mapLine("ICO", 1, 650, 90, "8", "10")},
                      TMapLineCase{"BlanksAroundParts", " Jmeno = 1 , 20 , 30 ", mapLine("Jmeno", 1, 20, 30)},
                      TMapLineCase{"AFixedMarkWithAnEqualsSign", "$X=1,5,6", mapLine("$X", 1, 5, 6)},
                      TMapLineCase{"NoPlace", "DIC=1,700", std::nullopt},
                      TMapLineCase{"ALetterForY", "DIC=1,a,120", std::nullopt},
                      TMapLineCase{"AFractionForX", "DIC=1,700,12.5", std::nullopt},
                      TMapLineCase{"NoName", "=1,2,3", std::nullopt},
                      TMapLineCase{"NoEqualsSign", "DIC 1,2,3", std::nullopt},
                      TMapLineCase{"AnEmptyLine", "", std::nullopt}),
    [](const ::testing::TestParamInfo<TMapLineCase> &info) { return std::string(info.param.name); });

// ---- the marks ----

struct TMarkCase
{
    const char *name;
    // The first character chooses the rule: "$" begins a mark, "&" an identification item, and
    // anything else is an ordinary item.
    const char *item;
    const char *display;
    int filingKind;
    bool repeatIdentification;
    bool strikeEmpty;
    const char *text;
};

class PdfMarkTexts : public ::testing::TestWithParam<TMarkCase>
{
};

TEST_P(PdfMarkTexts, GiveTheTextWritten)
{
    const TMarkCase &c = GetParam();
    const TPdfTextSettings settings{c.repeatIdentification, c.strikeEmpty};
    EXPECT_EQ(GetPdfMarkText(QString::fromUtf8(c.item), QString::fromUtf8(c.display), c.filingKind, settings),
              QString::fromUtf8(c.text));
}

// A corrective filing strikes out the marks of the other kinds with "======" and leaves its own
// empty, even when empty items are to be struck out. An identification that is not repeated gives
// one blank, neither its value nor the "-" of an empty item.
INSTANTIATE_TEST_SUITE_P(
    PdfMarks, PdfMarkTexts,
    ::testing::Values(TMarkCase{"CorrectiveStrikesRegular", "$RADNE", "", kOpravne, false, false, "======"},
                      TMarkCase{"CorrectiveStrikesSupplementary", "$DODATECNE", "", kOpravne, false, false, "======"},
                      TMarkCase{"CorrectiveKeepsItsOwn", "$OPRAVNE", "", kOpravne, false, true, ""},
                      TMarkCase{"RegularKeepsItsOwn", "$RADNE", "", kRadne, false, false, ""},
                      TMarkCase{"AFixedCharacter", "$X", "", kRadne, false, false, "X"},
                      TMarkCase{"IdentificationNotRepeated", "&DIC", "CZ123", kRadne, false, true, " "},
                      TMarkCase{"IdentificationRepeated", "&DIC", "CZ123", kRadne, true, false, "CZ123"},
                      TMarkCase{"EmptyItemStruckOut", "R10", "", kRadne, false, true, "-"},
                      TMarkCase{"EmptyItemLeftEmpty", "R10", "", kRadne, false, false, ""},
                      TMarkCase{"AnItemsDisplay", "R10", "1 250", kRadne, false, true, "1 250"}),
    [](const ::testing::TestParamInfo<TMarkCase> &info) { return std::string(info.param.name); });

// ---- the PDF written over templates ----

// A template of the given pages, each with a word of its own, and its map.
QString makeTemplate(const QString &folder, const QString &name, int pages, const QByteArray &map)
{
    // The map gets the template's name with .pds and lies in the same folder. Tests pass on only
    // the path of the PDF, so this pairing is what leads to the map.
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    {
        // The inner block ends the painter first and the writer after it, so the PDF is complete
        // before the path is returned.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one unit of the painter is one point.
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // The writer already starts on a first page. Calling newPage() for it too would put a
            // blank page in front and shift all the page numbers.
            if (page > 1)
                writer.newPage();
            // The word names both template and page, such as PredlohaBstrana1, and has no blanks
            // that could split it when the text is read back.
            painter.drawText(40, 40, QStringLiteral("Predloha%1strana%2").arg(name).arg(page));
        }
    }
    QFile pds(folder + QLatin1Char('/') + name + QStringLiteral(".pds"));
    EXPECT_TRUE(pds.open(QIODevice::WriteOnly));
    pds.write(map);
    return path;
}

// The text of one page of the PDF as pdftotext reads it.
QString pageText(const QString &pdf, int page)
{
    QProcess process;
    // The same number as first and last page limits the output to one page, and the final "-"
    // sends it to standard output. A page past the end gives no text, which the test of copies
    // relies on.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A template page whose boxes are tinted: a pale yellow box with a black box beside it.
QString makeTintedTemplate(const QString &folder)
{
    const QString path = folder + QStringLiteral("/T.pdf");
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 200, 200), QColor(255, 250, 200));
        // The black box is the control: it must stay dark when the background is removed. Pixel
        // (200, 75) of the 36 dpi image is point (400, 150) of the page, well inside it.
        painter.fillRect(QRect(350, 100, 100, 100), Qt::black);
    }
    QFile pds(folder + QStringLiteral("/T.pds"));
    EXPECT_TRUE(pds.open(QIODevice::WriteOnly));
    pds.write("Castka=1,700,60\r\n");
    return path;
}

// The first page as pdftoppm draws it at 36 dots per inch: a point of the page is half a pixel.
QImage pageImage(const QString &pdf)
{
    QProcess process;
    // The image is named after the PDF, so the outputs of two rows do not overwrite each other.
    // With -singlefile pdftoppm adds .ppm but no page number.
    const QString base = pdf + QStringLiteral("-obraz");
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QImage(base + QStringLiteral(".ppm"));
}

class TskpPdf : public ::testing::Test
{
protected:
    // Runs before each test on a new fixture, so a test may change body and options freely. A skip
    // here also keeps the test's own body from running.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(dir.isValid());
        // A regular filing: $RADNE stays empty and $OPRAVNE is struck out.
        body.AuxSubTskp = kRadne;
        body.SetItem(QStringLiteral("Nazev"), TTskpBody::kValue, false, {}, QStringLiteral("Žluťoučký kůň s.r.o."));
        body.SetItem(QStringLiteral("Castka"), TTskpBody::kValue, false, {}, QStringLiteral("12500"));
        options.Title = QStringLiteral("Zkusebni tiskopis");
        // The time is passed in, so the tests do not depend on the clock.
        options.Now = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    }

    QString out() const { return dir.filePath(QStringLiteral("vystup.pdf")); }

    // The folder with templates, maps and outputs is deleted together with the fixture.
    QTemporaryDir dir;
    TTskpBody body;
    TTskpPdfOptions options;
};

TEST_F(TskpPdf, AnItemsTextStandsOnItsPageWithItsCzechLetters)
{
    // The map covers a plain item, a right-aligned one and two marks. The template's own word is
    // checked as well, because the page under the texts must survive.
    const QString form = makeTemplate(dir.path(), QStringLiteral("A"), 1,
                                      "Nazev=1,700,60\r\nCastka=1,650,500,R\r\n$RADNE=1,600,60\r\n$OPRAVNE=1,580,60\r\n");
    FillTskpPdf({form}, body, options, out());
    const QString text = pageText(out(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Žluťoučký kůň s.r.o."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PredlohaAstrana1"))) << text.toStdString();
    // regular filing: its own mark stays empty, the corrective one is struck out once
    EXPECT_EQ(text.count(QStringLiteral("======")), 1) << text.toStdString();
}

TEST_F(TskpPdf, APageOfTheSecondTemplateFollowsThePagesOfTheFirst)
{
    // Each map counts the pages of its own template. Page 1 of B comes after the two pages of A
    // and so becomes page 3 of the output.
    const QString first = makeTemplate(dir.path(), QStringLiteral("A"), 2, "Nazev=2,700,60\r\n");
    const QString second = makeTemplate(dir.path(), QStringLiteral("B"), 1, "Castka=1,700,60\r\n");
    FillTskpPdf({first, second}, body, options, out());
    EXPECT_TRUE(pageText(out(), 2).contains(QStringLiteral("kůň")));
    const QString third = pageText(out(), 3);
    EXPECT_TRUE(third.contains(QStringLiteral("PredlohaBstrana1"))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("12500"))) << third.toStdString();
    // Guards against reading the page number in B's map as a page of the whole output.
    EXPECT_FALSE(pageText(out(), 1).contains(QStringLiteral("12500")));
}

TEST_F(TskpPdf, AValueLongerThanItsCombIsWrittenAsPlainText)
{
    // Twelve letters for a comb of ten. They must come out in one piece, neither cut off nor
    // spread over the boxes.
    body.SetItem(QStringLiteral("Ucet"), TTskpBody::kValue, false, {}, QStringLiteral("ABCDEFGHIJKL"));
    const QString form = makeTemplate(dir.path(), QStringLiteral("A"), 1, "Ucet=1,700,60,10\r\n");
    FillTskpPdf({form}, body, options, out());
    EXPECT_TRUE(pageText(out(), 1).contains(QStringLiteral("ABCDEFGHIJKL")));
}

TEST_F(TskpPdf, TheFooterLineStandsOnEveryPage)
{
    options.FooterText = QStringLiteral("Vytvořeno v programu Tovrel");
    // The map places nothing on the second page, so the footer must not depend on a page having
    // items.
    const QString form = makeTemplate(dir.path(), QStringLiteral("A"), 2, "Nazev=1,700,60\r\n");
    FillTskpPdf({form}, body, options, out());
    EXPECT_TRUE(pageText(out(), 1).contains(QStringLiteral("Vytvořeno v programu Tovrel")));
    EXPECT_TRUE(pageText(out(), 2).contains(QStringLiteral("Vytvořeno v programu Tovrel")));
}

TEST_F(TskpPdf, ChosenPagesComeInTheirOrderOncePerCopy)
{
    const QString form = makeTemplate(dir.path(), QStringLiteral("A"), 3, "Castka=3,700,60\r\n");
    // Two copies of pages 3 and 1 come out as 3, 1, 3, 1: the whole choice is repeated, not each
    // page in turn. The order is that of the list, not that of the template.
    FillTskpPdf({form}, body, options, out(), QList<int>{3, 1}, 2);
    const QStringList expected{QStringLiteral("strana3"), QStringLiteral("strana1"), QStringLiteral("strana3"),
                               QStringLiteral("strana1")};
    for (int page = 1; page <= 4; ++page) {
        const QString text = pageText(out(), page);
        // Castka stands on template page 3, which lands on output pages 1 and 3, so the odd pages
        // carry 12500 and the even ones do not.
        EXPECT_TRUE(text.contains(expected.at(page - 1))) << page << text.toStdString();
        // the copy of a page carries its text as well
        EXPECT_EQ(text.contains(QStringLiteral("12500")), page % 2 == 1) << page;
    }
    // Nothing may follow the fourth page.
    EXPECT_TRUE(pageText(out(), 5).trimmed().isEmpty());
}

TEST_F(TskpPdf, APageTheTemplatesLackStopsTheOutput)
{
    // The map points to page 3 of a template with one page. This has to end in an exception, not
    // in a form that silently lacks an item.
    const QString form = makeTemplate(dir.path(), QStringLiteral("A"), 1, "Nazev=3,700,60\r\n");
    EXPECT_THROW(FillTskpPdf({form}, body, options, out()), Exception);
}

TEST_F(TskpPdf, AMissingTemplateIsTold)
{
    try {
        FillTskpPdf({dir.filePath(QStringLiteral("chybi.pdf"))}, body, options, out());
        // FAIL() returns from the test and throws nothing, so the handler below sees only what
        // FillTskpPdf throws.
        FAIL() << "no failure";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Předlohu tiskopisu"))) << e.Message().toStdString();
    }
}

TEST_F(TskpPdf, TheTemplatesTintedBoxesPrintOnWhiteWhenTheBackgroundIsRemoved)
{
    // Only this test needs pdftoppm, so the tool is looked for here and not in SetUp, and the
    // other tests run without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString form = makeTintedTemplate(dir.path());
    struct Row
    {
        const char *name;
        bool remove;
        // The colour expected inside the yellow box. The "kept" row proves that the tint is
        // visible at all, without which white in the other row would mean little.
        QRgb tinted;
    } rows[] = {{"kept", false, qRgb(255, 250, 200)}, {"removed", true, qRgb(255, 255, 255)}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        options.RemoveBackground = row.remove;
        const QString output = dir.filePath(QString::fromLatin1(row.name) + QStringLiteral(".pdf"));
        FillTskpPdf({form}, body, options, output);
        const QImage image = pageImage(output);
        // A failed drawing gives a null image, and reading its pixels would tell nothing, so the
        // test stops here.
        ASSERT_FALSE(image.isNull());
        const QRgb box = image.pixel(100, 100); // the middle of the tinted box
        // A difference of 3 in each channel is allowed for the way through the PDF and the drawing
        // tool.
        EXPECT_NEAR(qRed(box), qRed(row.tinted), 3);
        EXPECT_NEAR(qGreen(box), qGreen(row.tinted), 3);
        EXPECT_NEAR(qBlue(box), qBlue(row.tinted), 3);
        // the black box and the item's text stay
        EXPECT_LT(qGray(image.pixel(200, 75)), 30);
        EXPECT_TRUE(pageText(output, 1).contains(QStringLiteral("12500")));
    }
}

} // namespace
