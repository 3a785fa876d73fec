#include "reports/framework/TfmPreview.h"

#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TTable.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportPreviewWindow.h"
#include "platform/db/TMemTable.h"
#include "tests/support/UsersFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A report of one tall detail band per document: a page holds six of them.
TReport tallRows()
{
    TReport report;
    report.Title = QStringLiteral("Doklady");
    report.DataSet = QStringLiteral("dsAux");
    TReportBand detail;
    detail.Kind = TBandKind::Detail;
    detail.Height = 45;
    TReportControl number;
    number.Kind = TControlKind::DataField;
    number.DataField = QStringLiteral("Cislo");
    detail.Controls.push_back(number);
    report.Bands.push_back(detail);
    return report;
}

class PreviewWindow : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        docs = std::make_unique<TMemTable>();
        docs->FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("A10"));
        docs->CreateAndOpen();
        for (int i = 1; i <= 60; ++i) {
            docs->Append();
            docs->FieldByName(QStringLiteral("Cislo"))->SetAsString(QString::number(i));
            docs->Post();
        }
        docs->First();
    }

    int prepare(TfmPreview &window)
    {
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), docs.get());
        window.Prepare(engine, tallRows());
        return window.View()->Preview()->PageCount();
    }

    void TearDown() override
    {
        for (const MessageRequest &asked : messages.Asked())
            ADD_FAILURE() << "asked: " << asked.Text.toStdString();
        UsersFixture::TearDown();
    }

    QString iniPath() const { return root.filePath(QStringLiteral("uzivatel.ini")); }
    ScriptedMessages messages;
    std::unique_ptr<TMemTable> docs;
};

// The window comes back on the page and at the zoom it was closed with, once that page has arrived, and
// keeps the print dialog's settings it does not use.
TEST_F(PreviewWindow, ReturnsToTheStoredPageAndZoom)
{
    auto window = TForm::Create<TfmPreview>();
    {
        TExIniFile ini(iniPath());
        ini.WriteInteger(window->GetIniSection(), QStringLiteral("PgNo"), 7);
        ini.WriteInteger(window->GetIniSection(), QStringLiteral("Z"), 150);
        ini.WriteInteger(window->GetIniSection(), QStringLiteral("Cop"), 3);
        ini.UpdateFile();
        static_cast<TfmAbs &>(*window).LoadFromIni(ini);
    }
    ASSERT_GE(prepare(*window), 8);
    TReportPreview *preview = window->View()->Preview();
    EXPECT_EQ(preview->PageNumber(), 7);
    EXPECT_EQ(preview->Zoom(), 150);

    preview->SetPageNumber(3);
    preview->ZoomToWidth();
    {
        TExIniFile ini(iniPath());
        static_cast<TfmAbs &>(*window).SaveToIni(ini);
        EXPECT_EQ(ini.ReadInteger(window->GetIniSection(), QStringLiteral("PgNo"), 0), 3);
        EXPECT_TRUE(ini.ReadBool(window->GetIniSection(), QStringLiteral("Z2W"), false));
        EXPECT_FALSE(ini.ReadBool(window->GetIniSection(), QStringLiteral("Z2F"), true));
        EXPECT_EQ(ini.ReadInteger(window->GetIniSection(), QStringLiteral("Cop"), 0), 3);
    }
}

// A report shorter than the stored page stays on its first page.
TEST_F(PreviewWindow, StoredPageBeyondTheReportIsNotJumpedTo)
{
    auto window = TForm::Create<TfmPreview>();
    TExIniFile ini(iniPath());
    ini.WriteInteger(window->GetIniSection(), QStringLiteral("PgNo"), 500);
    static_cast<TfmAbs &>(*window).LoadFromIni(ini);
    prepare(*window);
    EXPECT_EQ(window->View()->Preview()->PageNumber(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Náhled - Doklady"));
}

// A minimised window tells in its caption how far the preparation is; a window shown whole has the bar for
// it, and its caption is the report's again once the pages are ready.
TEST_F(PreviewWindow, AMinimisedWindowShowsTheProgressInItsCaption)
{
    auto window = TForm::Create<TfmPreview>();
    window->show();
    window->showMinimized();
    QStringList captions;
    QObject::connect(window->View()->Preview(), &TReportPreview::Progress, window.get(),
                     [&] { captions << window->windowTitle(); });
    prepare(*window);
    ASSERT_FALSE(captions.isEmpty());
    for (const QString &caption : captions)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}% Náhled - Doklady$")).match(caption).hasMatch())
            << caption.toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Náhled - Doklady"));

    window->showNormal();
    captions.clear();
    prepare(*window);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.filter(QStringLiteral("Náhled - Doklady")).size(), captions.size());
    EXPECT_EQ(captions.filter(QStringLiteral("%")), QStringList());
}

} // namespace

namespace {

struct TSentMail
{
    QString Subject;
    QStringList Names;
    QList<QByteArray> Starts; // the first bytes of each attachment while it was handed over
};

struct TSendCase
{
    const char *Name;
    const char *Title;
    const char *Folder;
    const char *FileName;
};

// The PDF lies in a folder named after the title (a title of nothing but invalid characters or blanks
// gives "_Dir0"), its name without dots and with the blank the mail client has always got.
const TSendCase sendCases[] = {
    {"Title", "Doklady", "Doklady", "Doklady .pdf"},
    {"InvalidCharactersAndDots", "Přehled 1/2. pololetí", "Přehled 12. pololetí", "Přehled 12 pololetí .pdf"},
    {"EmptyTitle", "", "_Dir0", " .pdf"},
};

class PreviewSending : public PreviewWindow, public ::testing::WithParamInterface<TSendCase>
{
};

TEST_P(PreviewSending, HandsThePdfToTheMailClientAndClearsItsFolder)
{
    const TSendCase &c = GetParam();
    auto window = TForm::Create<TfmPreview>();
    TReport report = tallRows();
    report.Title = QString::fromUtf8(c.Title);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), docs.get());
    window->Prepare(engine, report);
    TSentMail sent;
    QString folder;
    window->SendMail = [&](const QString &subject, const QString &, const QStringList &attachments, QString &) {
        sent.Subject = subject;
        for (const QString &path : attachments) {
            sent.Names << QFileInfo(path).fileName();
            folder = QFileInfo(path).dir().dirName();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            sent.Starts << file.read(5);
        }
        return true;
    };
    window->EmailAction()->trigger();
    EXPECT_EQ(sent.Subject, QString::fromUtf8(c.Title));
    EXPECT_EQ(sent.Names, QStringList{QString::fromUtf8(c.FileName)});
    EXPECT_EQ(sent.Starts, QList<QByteArray>{QByteArray("%PDF-")});
    EXPECT_EQ(folder, QString::fromUtf8(c.Folder));
    EXPECT_FALSE(QFileInfo::exists(QDir(GetRunWorkDir()).filePath(folder)));
}

INSTANTIATE_TEST_SUITE_P(Titles, PreviewSending, ::testing::ValuesIn(sendCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Sending is offered for pages of a finished preparation only: after a template failed (the failure is
// told by a message) the empty preview is not sent.
struct TOfferCase
{
    const char *Name;
    bool TemplateFails;
    bool Offered;
};

const TOfferCase offerCases[] = {{"Ready", false, true}, {"TemplateFails", true, false}};

class PreviewSendingOffer : public PreviewWindow, public ::testing::WithParamInterface<TOfferCase>
{
};

TEST_P(PreviewSendingOffer, FollowsThePreparedPages)
{
    const TOfferCase &c = GetParam();
    auto window = TForm::Create<TfmPreview>();
    EXPECT_FALSE(window->EmailAction()->isEnabled()) << "nothing prepared yet";
    TReport report = tallRows();
    if (c.TemplateFails) {
        report.Folder = root.path();
        TReportControl picture;
        picture.Kind = TControlKind::Image;
        picture.ImageFile = QStringLiteral("chybi.png");
        picture.Width = picture.Height = 10;
        report.Bands.front().Controls.push_back(picture);
    }
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), docs.get());
    ScriptedMessages told;
    window->Prepare(engine, report);
    EXPECT_EQ(told.Asked().size(), c.TemplateFails ? 1u : 0u);
    EXPECT_EQ(window->EmailAction()->isEnabled(), c.Offered);
}

INSTANTIATE_TEST_SUITE_P(Preparations, PreviewSendingOffer, ::testing::ValuesIn(offerCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
