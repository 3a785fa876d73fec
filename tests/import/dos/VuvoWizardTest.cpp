#include "import/forms/TfmImportPruv.h"
#include "import/forms/Tovrel2005Run.h"
#include "import/forms/VuvoRuns.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoLayouts.h"

#include "tests/import/dos/QuietRunWindow.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using VuvoWizard = StockProgram;

FormPtr<TfmImportPruv> vuvoWizardAt(TOldInstallation kind, const QString &folder)
{
    FormPtr<TfmImportPruv> wizard = TForm::Create<TfmImportPruv>();
    wizard->Init(kind);
    wizard->cbDirLRoot->setCurrentText(folder);
    return wizard;
}


} // namespace

// The DOS kind: its firms listed from the installation's firm list, the catalogue opened; a folder whose
// catalogue does not open keeps the folder page and names the catalogue.
TEST_F(VuvoWizard, TheDosInstallationsFirmsAreListed)
{
    QTemporaryDir dir;
    OldDosInstallation old(dir.path());
    old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
    old.AddFirm(QStringLiteral("BETA"), QStringLiteral("05"), QStringLiteral("Beta řeznictví"));
    old.Write();
    inCompany("P", [&] {
        FormPtr<TfmImportPruv> wizard = vuvoWizardAt(TOldInstallation::TovrelDos, old.Root());
        ASSERT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        wizard->NextClick();
        ASSERT_EQ(wizard->Page(), 1) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        QTreeWidget &list = *wizard->clbFirmy;
        ASSERT_EQ(list.topLevelItemCount(), 2);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("ALFA.04"));
        EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("Beta řeznictví"));
        EXPECT_TRUE(wizard->fckJenNeuhrazenePZ->isVisibleTo(wizard.get()));
        EXPECT_FALSE(wizard->fckDosPrgOdstranitLomitka->isChecked());
        EXPECT_FALSE(wizard->fckNastaveniProgramu->isVisibleTo(wizard.get()));

        wizard->BackClick();
        QFile::remove(old.Path(QStringLiteral("T.CAT")));
        wizard->NextClick();
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nelze otevřít %1.").arg(QDir::toNativeSeparators(old.Path(QStringLiteral("T.CAT")))));
    });
}

// A firm of the sibling product needs the file its installation's export program writes; without it the
// firm is refused naming the file, and no company is made.
TEST_F(VuvoWizard, ASiblingFirmWithoutItsExportIsRefused)
{
    QTemporaryDir dir;
    inCompany("J", [&] {
        TVexoCatalog catalog(dir.path(), 2003);
        const TVuvoLayouts layouts;
        QuietRunWindow window;
        TImportProtocol protocol;
        const QString ini = QDir(GetUtilsDir()).filePath(QStringLiteral("PEKAR.ini"));
        QFile::remove(ini);
        EXPECT_EQ(RunVexo(catalog, layouts, dir.path(), {QStringLiteral("PEKAR")}, {QStringLiteral("Pekařství")}, {0, false},
                          window, protocol),
                  -1);
        EXPECT_EQ(protocol,
                  (QStringList{QStringLiteral("PEKAR"),
                               QStringLiteral("Chybí soubor %1, který pro firmu zapisuje exportní program VĚXA.")
                                   .arg(QDir::toNativeSeparators(ini)),
                               QStringLiteral("Data nebyla převedena."), QString()}));
    });
}

// The layouts as the program keeps them in its own tables: read whole, in the order of their offsets; tables
// that cannot be read give no layouts.
TEST_F(VuvoWizard, TheLayoutTablesOfTheProgram)
{
    inCompany("P", [&] {
        dmG().taIeTables->Open();
        dmG().taIeFields->Open();
        TDatabase &db = *dmG().taIeTables->Database();
        const QString tables = GetSqlTableName(*dmG().taIeTables), fields = GetSqlTableName(*dmG().taIeFields);
        TVuvoLayouts layouts;
        ASSERT_TRUE(TVuvoLayouts::OpenIeTables(db, tables, fields, layouts));
        EXPECT_FALSE(layouts.HasLayout(QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL"))); // shipped empty
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Program, LTable, Indexed) VALUES (?, ?, ?)").arg(tables),
                   {QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL"), true});
        for (const auto &[offset, typ, name, size] : {std::tuple{6, "A", "Název", 30}, std::tuple{1, "A", "Sklad", 5}})
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Program, LTable, \"Offset\", Typ, Field, Size, L1, L2, Mask, Coded) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 0, 0, '', 0)")
                           .arg(fields),
                       {QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL"), offset, QLatin1String(typ),
                        QString::fromUtf8(name), size});
        ASSERT_TRUE(TVuvoLayouts::OpenIeTables(db, tables, fields, layouts));
        EXPECT_TRUE(layouts.IsVuvoTableIndexed(QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
        TVuvoData data(QStringLiteral("/nikde"), QStringLiteral("SCISSKL.000"), true);
        ASSERT_TRUE(layouts.LoadVuvoFields(data, QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
        ASSERT_EQ(data.FieldCount(), 2);
        EXPECT_EQ(data.Field(0).Name(), QStringLiteral("Sklad"));
        EXPECT_EQ(data.GetRecordSize(), 36);
        EXPECT_FALSE(TVuvoLayouts::OpenIeTables(db, QStringLiteral("NENI_TABULKA"), fields, layouts));
        EXPECT_FALSE(layouts.HasLayout(QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL")));
    });
}
