#include "ReportTestSupport.h"
#include "tests/support/GoldenFile.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportTemplateFile.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ReportTest;

namespace {
// A template with one of everything the format keeps.
TReport sample()
{
    TReport r = Report(QStringLiteral("Deník dle účtů"));
    r.Page.Orientation = TOrientation::Landscape;
    r.Page.Margins = QMarginsF(15, 10, 12.5, 8);
    r.Page.Columns = 2;
    r.Page.ColumnSpace = 4;
    r.Page.ColumnsAcross = true;
    r.PrintIfEmpty = false;
    TReportBand header = Band(TBandKind::PageHeader, 12, QStringLiteral("ZahlaviStrany"));
    TReportControl page = Expression(QStringLiteral("'Strana '+PAGENUMBER"), QStringLiteral("CisloStrany"), 150, 40);
    page.Alignment = Qt::AlignRight;
    header.Controls.push_back(page);
    TReportControl title = Label(QStringLiteral("Deník \"A\""), 0, 0, 80, 5);
    title.Name = QStringLiteral("NazevSestavy");
    title.Font = TReportFont{QStringLiteral("Arial"), 10, true, false, false, QColor(Qt::darkBlue)};
    header.Controls.push_back(title);
    header.Child = std::make_unique<TReportBand>(Band(TBandKind::Child, 5, QStringLiteral("Podtrzeni")));
    TReportControl line;
    line.Kind = TControlKind::Shape;
    line.Shape = TShapeKind::HorizontalLine;
    line.Pen = TReportPen{Qt::black, 0.3, Qt::DashLine};
    header.Child->Controls.push_back(line);
    TReportBand group = Band(TBandKind::GroupHeader, 6, QStringLiteral("ZahlaviSkupinyS1"));
    group.GroupExpression = QStringLiteral("dsAux.Skupina");
    group.Footer = QStringLiteral("PataSkupinyS1");
    group.KeepTogether = true;
    group.ForceNewPage = true;
    TReportBand detail = Band(TBandKind::Detail, 5, QStringLiteral("Detail"));
    detail.PrintIf = QStringLiteral("IsNotEmpty('dsAux')");
    TReportControl amount = Field(QStringLiteral("Castka"), 100);
    amount.DataSet = QStringLiteral("dsAux");
    amount.Mask = QStringLiteral("#,##0.00");
    amount.AutoStretch = amount.WordWrap = true;
    amount.Transparent = false;
    amount.BackColor = QColor(Qt::yellow);
    amount.Frame = true;
    detail.Controls.push_back(amount);
    TReportControl round;
    round.Kind = TControlKind::RoundRect;
    round.Curve = 12;
    round.Style = TStyleRect::srTopLine;
    round.Brush = QColor(Qt::lightGray);
    detail.Controls.push_back(round);
    TReportControl logo;
    logo.Kind = TControlKind::Image;
    logo.ImageFile = QStringLiteral("logo.png");
    logo.Stretch = false;
    detail.Controls.push_back(logo);
    TReportControl code;
    code.Kind = TControlKind::DBBarcode;
    code.DataField = QStringLiteral("Ean");
    code.ShowText = false;
    code.KeepAspectRatio = true;
    code.Enabled = false;
    code.PrintIf = QStringLiteral("Castka > 0");
    code.BlockMove = true;
    code.BlockChange = true;
    detail.Controls.push_back(code);
    TReportControl date;
    date.Kind = TControlKind::SystemData;
    date.System = TSystemData::Date;
    date.Mask = QStringLiteral("d.m.yyyy");
    detail.Controls.push_back(date);
    TReportBand footer = Band(TBandKind::GroupFooter, 6, QStringLiteral("PataSkupinyS1"));
    TReportControl sum = Expression(QStringLiteral("SUM(dsAux.Castka)"), QStringLiteral("CelkemCastkaS1"));
    sum.ResetAfterPrint = true;
    footer.Controls.push_back(sum);
    TReportBand sub = Band(TBandKind::SubDetail, 4, QStringLiteral("ZauctDet"));
    sub.DataSet = QStringLiteral("dsAuxDetail");
    sub.Header = QStringLiteral("ZauctZahl");
    sub.Enabled = false;
    TReportBand subHeader = Band(TBandKind::Child, 5, QStringLiteral("ZauctZahl"));
    subHeader.Controls.push_back(Label(QStringLiteral("Zaúčtování")));
    r.Bands.push_back(std::move(header));
    r.Bands.push_back(group);
    r.Bands.push_back(detail);
    r.Bands.push_back(subHeader);
    r.Bands.push_back(sub);
    r.Bands.push_back(footer);
    r.Bands.push_back(Band(TBandKind::Summary, 8, QStringLiteral("CelkoveSoucty")));
    return r;
}

} // namespace

TEST(ReportTemplate, WritesTheGoldenTextAndReadsItBack)
{
    const TReport report = sample();
    const QByteArray text = ReportTemplateFile::Write(report);
    ExpectGolden(QStringLiteral("tests/platform/report/golden/template.qr2"), text);
    const TReport back = ReportTemplateFile::Read(text, QStringLiteral("zkouska.qr2"));
    EXPECT_TRUE(back == report);
}

TEST(ReportTemplate, FoundByNameInTheFirstFolderThatHoldsIt)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("uzivatel"));
    QDir(dir.path()).mkpath(QStringLiteral("dodane"));
    TReport a = Report(QStringLiteral("Uživatelská"));
    TReport b = Report(QStringLiteral("Dodaná"));
    ReportTemplateFile::Save(a, dir.filePath(QStringLiteral("uzivatel/Denik.qr2")));
    ReportTemplateFile::Save(b, dir.filePath(QStringLiteral("dodane/Denik.qr2")));
    ReportTemplateFile::Save(b, dir.filePath(QStringLiteral("dodane/Kniha.qr2")));
    TReportTemplates templates;
    templates.AddFolder(dir.filePath(QStringLiteral("uzivatel")));
    templates.AddFolder(dir.filePath(QStringLiteral("dodane")));
    EXPECT_EQ(templates.Load(QStringLiteral("Denik")).Title, QStringLiteral("Uživatelská"));
    EXPECT_EQ(templates.Load(QStringLiteral("Kniha.qr2")).Title, QStringLiteral("Dodaná"));
    EXPECT_EQ(templates.Load(QStringLiteral("Kniha")).Folder, dir.filePath(QStringLiteral("dodane")));
    EXPECT_TRUE(templates.FindTemplate(QStringLiteral("../dodane/Kniha")).isEmpty());
    try {
        templates.Load(QStringLiteral("Chybi"));
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Předloha sestavy \"Chybi\" nebyla nalezena."));
    }
}

namespace {
struct DamagedRow
{
    const char *name;
    const char *text;
    const char *message;
};

class DamagedTemplates : public ::testing::TestWithParam<DamagedRow>
{};
} // namespace

TEST_P(DamagedTemplates, AreRefusedWithTheirError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Faktura.qr2"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
    f.close();
    try {
        ReportTemplateFile::Load(path);
        FAIL() << "no error";
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReportTemplate, DamagedTemplates,
    ::testing::Values(
        DamagedRow{"Truncated", "{\"format\": \"tovrel-report\",\n \"version\": 1,\n \"bands\": [",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybný zápis (řádek 3, sloupec 12)"},
        DamagedRow{"Empty", "", "Předloha sestavy \"Faktura.qr2\" je poškozená: chybný zápis (řádek 1, sloupec 1)"},
        DamagedRow{"OtherFormat", "{\"format\": \"jiny\", \"version\": 1}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: nejde o předlohu sestavy"},
        DamagedRow{"NewerVersion", "{\"format\": \"tovrel-report\", \"version\": 7}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: neznámá verze 7"},
        DamagedRow{"UnknownBand",
                   "{\"format\": \"tovrel-report\", \"version\": 1, \"bands\": [{\"kind\": \"detali\"}]}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybná hodnota bands[0].kind"},
        DamagedRow{"BandWithoutKind", "{\"format\": \"tovrel-report\", \"version\": 1, \"bands\": [{\"height\": 5}]}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybná hodnota bands[0].kind"},
        DamagedRow{"HeightAsText",
                   "{\"format\": \"tovrel-report\", \"version\": 1, \"bands\": [{\"kind\": \"detail\", \"controls\": "
                   "[{\"kind\": \"label\", \"height\": \"5\"}]}]}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybná hodnota bands[0].controls[0].height"},
        DamagedRow{"MarginsOverThePage",
                   "{\"format\": \"tovrel-report\", \"version\": 1, \"page\": {\"margins\": [100, 10, 120, 10]}}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybná hodnota page"},
        DamagedRow{"ControlsNoList",
                   "{\"format\": \"tovrel-report\", \"version\": 1, \"bands\": [{\"kind\": \"detail\", "
                   "\"controls\": 3}]}",
                   "Předloha sestavy \"Faktura.qr2\" je poškozená: chybná hodnota bands[0].controls"}),
    [](const auto &info) { return std::string(info.param.name); });
