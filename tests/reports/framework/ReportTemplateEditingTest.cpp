/*
 * Edits the template of a shipped report with a callback acting on the designer in the user's
 * place, then checks the files, the report's name and what the next run prints. The fixture writes
 * a definition into a temporary folder, builds a record for it and fills the environment that
 * editing and preparing share. Whether the callback calls Save decides if the edit is kept. A
 * check of the printed result goes through BeginPrepare, Prepare and EndPrepare in that order.
 */
#include "reports/framework/ReportTemplateEditing.h"

#include "platform/report/ReportTemplateFile.h"
#include "reports/designer/OwnReportControls.h"
#include "reports/designer/TfmReportDesigner.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/ReportManagerFiles.h"
#include "reports/framework/TReportRec.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TTable.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/DbToolsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Creates the folders on the way and writes the text in code page 1250. The assertion leaves only
// this helper, so after a failed open the caller still goes on.
void writeShippedDefinition(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToCp1250(text));
}

// A shipped report of the journal's group that prints the automatic template of its own query.
class TemplateEditing : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("První"), 10);
        // The tree is built before the definition file is written. That does no harm, since the
        // record below is created directly from the file name and the group instead of being
        // looked up.
        tree = BuildReportTree(reports.path());
        group = tree->FindGroup(QStringLiteral("Denik"));
        ASSERT_TRUE(group);
        env.ReportsDir = reports.path();
        env.CompanyType = QChar(u'P');
        env.Database = [this] { return db.get(); };
        env.ResolveTable = [this](const QString &name) {
            return name.compare(QStringLiteral("Doklady"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(*docs)
                                                                                     : QString();
        };
        writeShippedDefinition(QDir(reports.path()).filePath(QStringLiteral("Ucetnictvi/Denik/00100SS@Doklady.txt")),
                               QStringLiteral("[Nastaveni]\r\n\r\n[Data1]\r\nZdroj=qDoklady\r\n\r\n[qDoklady]\r\n"
                                              "SELECT Cislo, Jmeno, Castka FROM Doklady ORDER BY Cislo\r\n"));
        report = std::make_unique<TReportRec>(QStringLiteral("00100SS@Doklady.txt"), group);
        // Edits run with Akce 2; the tests set it to 0 before they call Prepare themselves.
        request.Akce = 2;
    }

    // The callback stands for the whole session at the designer. An assertion failing inside it
    // leaves only the callback, not the test.
    void edit(const std::function<void(TfmReportDesigner &)> &designer)
    {
        EditReportTemplate(*report, request, env, nullptr, designer);
    }

    // Worked out at each call from the record as it then is, since saving and restoring change the
    // record's file name.
    QString templatePath() const { return OwnTemplatePathFor(*report, env); }

    QTemporaryDir reports;
    std::unique_ptr<TTable> docs;
    std::unique_ptr<TReportGroup> tree;
    // Points into the tree, which owns the group. The tree is declared before the record that was
    // given this pointer, so it is destroyed after it.
    TReportGroup *group = nullptr;
    TReportEnvironment env;
    std::unique_ptr<TReportRec> report;
    TReportRequest request;
    ScriptedMessages messages;
};

// Returns the first control of the first detail band that has any, or a default reference when no
// band does. Detail bands without controls are passed over, so index 0 exists in the band
// returned.
TControlRef firstDetailControl(const TReportDesign &design)
{
    for (const TBandRef band : design.Bands())
        if (design.Band(band)->Kind == TBandKind::Detail && !design.Band(band)->Controls.empty())
            return {band, 0};
    return {};
}
} // namespace

// Follows one edit through its whole life: save, print, restore. The name and position are copied
// out because the design is only reached inside the callback, and the control is found again by
// name afterwards.
TEST_F(TemplateEditing, AnEditedReportIsMarkedChangedPrintsItsEditsAndRestoresToTheShippedLook)
{
    QString movedName;
    double movedLeft = 0;
    edit([&](TfmReportDesigner &designer) {
        TReportDesign &design = designer.Design();
        ASSERT_FALSE(design.Report().Bands.empty());
        const TControlRef field = firstDetailControl(design);
        ASSERT_TRUE(field.IsValid());
        movedName = design.Control(field)->Name;
        // Moves relative to the generated position, so the new value differs from the automatic
        // layout wherever that put the control.
        movedLeft = design.Control(field)->Left + 5;
        ASSERT_TRUE(design.MoveControl(field, movedLeft, design.Control(field)->Top));
        TReportControl label;
        label.Name = QStringLiteral("Pridany");
        label.Text = QStringLiteral("Přidaný popisek");
        design.AddControl(field.Band, label);
        design.AddControl(field.Band, *CreateOwnControl(ToolBarcode, {}, 150, 0));
        ASSERT_TRUE(designer.Save());
    });
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message for Last to return.
    EXPECT_TRUE(messages.Asked().empty()) << messages.Last().Text.toStdString();
    // The edit shows in the file name: SS becomes SR, while the number and the title part stay.
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100SR@Doklady.txt"));
    EXPECT_TRUE(QFile::exists(report->GetFullPath(env.ReportsDir)));
    EXPECT_TRUE(QFile::exists(TemplateBackupPath(templatePath())));

    // The next run prints the edited template over the same data.
    report->BeginPrepare();
    request.Akce = 0;
    TPreparedRun run = report->Prepare(request, env);
    ASSERT_TRUE(run.Ok);
    EXPECT_TRUE(run.FromTemplate);
    // Asserted before the moved control is read through its pointer. The label exists only in the
    // edited template, so it shows which one was printed.
    ASSERT_TRUE(run.Report.FindControl(QStringLiteral("Pridany")));
    EXPECT_EQ(run.Report.FindControl(movedName)->Left, movedLeft);
    EXPECT_TRUE(run.DataSets.count(QStringLiteral("qDoklady")));
    report->EndPrepare();

    // Restoring has to undo both traces of the edit: the marker in the file name and the added
    // label in the template.
    ASSERT_TRUE(RestoreReport(*report, env));
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100SS@Doklady.txt"));
    EXPECT_FALSE(ReportTemplateFile::Load(templatePath()).FindControl(QStringLiteral("Pridany")));
}

TEST_F(TemplateEditing, ADesignerClosedWithoutSavingLeavesTheReportUnchanged)
{
    edit([](TfmReportDesigner &designer) {
        const TControlRef field = firstDetailControl(designer.Design());
        // A real change is made but never saved, so the checks below cannot pass merely because
        // nothing was edited.
        ASSERT_TRUE(designer.Design().MoveControl(field, 40, 0));
    });
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100SS@Doklady.txt"));
    EXPECT_FALSE(report->IsModified());
    // The automatic template prints again, and no file of the edit stays behind.
    EXPECT_FALSE(QFile::exists(templatePath()));
    EXPECT_FALSE(QFile::exists(TemplateBackupPath(templatePath())));
    // The folder has to go as well, not just the two files in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(templatePath()).path()));
    report->BeginPrepare();
    request.Akce = 0;
    EXPECT_FALSE(report->Prepare(request, env).FromTemplate);
    report->EndPrepare();
}

TEST_F(TemplateEditing, ATemplateSavedFromTheAutomaticOneNamesTheCompanyOfTheRun)
{
    edit([](TfmReportDesigner &designer) {
        TReportDesign &design = designer.Design();
        for (const TBandRef band : design.Bands())
            for (int i = 0; i < int(design.Band(band)->Controls.size()); ++i)
                if (design.Band(band)->Controls[std::size_t(i)].Name == QStringLiteral("NastavenaFirma")) {
                    // Works on a copy and hands the whole control back through ChangeControl, so
                    // the design makes the change itself.
                    TReportControl company = design.Band(band)->Controls[std::size_t(i)];
                    company.Text = QStringLiteral("Jiná firma s.r.o.");
                    ASSERT_TRUE(design.ChangeControl({band, i}, company));
                }
        ASSERT_TRUE(designer.Save());
    });
    // Shows that the control was found and saved. Without this the loop could have matched
    // nothing, and the empty name below would prove little.
    ASSERT_TRUE(ReportTemplateFile::Load(templatePath()).FindControl(QStringLiteral("NastavenaFirma")));
    report->BeginPrepare();
    request.Akce = 0;
    TPreparedRun run = report->Prepare(request, env);
    ASSERT_TRUE(run.Ok);
    // No company is open here: the automatic report's empty name, not the one saved.
    EXPECT_EQ(run.Report.FindControl(QStringLiteral("NastavenaFirma"))->Text, QString());
    report->EndPrepare();
}
