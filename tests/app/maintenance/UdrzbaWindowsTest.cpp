#include "app/maintenance/TfmPrgsUdrzba.h"
#include "app/maintenance/TfmUdrzba.h"
#include "data/PrgParam.h"
#include "data/maintenance/TUdrzbaFirmaItem.h"
#include "data/maintenance/UdrzbaModules.h"
#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"
#include "tests/support/PeopleFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class UdrzbaWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
        param->SetNetFileDir(root.path());
        QDir().mkpath(param->GetWorkDir());
        CreateAccessControl(SubjectKind::Firm);
        CreateCurrentUser();
        messages = std::make_unique<ScriptedMessages>();
        TUdrzbaModules::OpenFirma = [](qint32, QString &) { return true; };
    }
    void TearDown() override
    {
        TUdrzbaModules::OpenFirma.Reset();
        messages.reset();
        FreeCurrentUser();
        FreeAccessControl();
        param.reset();
    }

    // A company whose shared folder holds LDATA/S with one small table.
    std::unique_ptr<TUdrzbaItem> firma(qint32 id, const QString &name)
    {
        const QString shared = root.filePath(QStringLiteral("firmy/%1").arg(id));
        QDir().mkpath(shared + QStringLiteral("/LDATA/S"));
        {
            TDatabase db(shared + QStringLiteral("/LDATA/S"));
            if (!db.TableExists(QStringLiteral("main"), QStringLiteral("LADRESY")))
                CreateSmallTable(db, QStringLiteral("LADRESY"), 3);
        }
        return std::make_unique<TUdrzbaFirmaItem>(id, name, root.filePath(QStringLiteral("local")), shared);
    }

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<ScriptedMessages> messages;
};

QStringList checkedLines(const TfmUdrzba &form)
{
    QStringList lines;
    for (int i = 0; i < form.cklbObsah->count(); ++i)
        if (form.cklbObsah->item(i)->checkState() == Qt::Checked)
            lines << form.cklbObsah->item(i)->text();
    return lines;
}

void setLine(TfmUdrzba &form, int line, bool checked)
{
    form.cklbObsah->item(line)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

struct DialogRow
{
    const char *name;
    int firmy;        // companies in the list
    qint32 openFirma; // 0: none open
    std::function<void(TfmUdrzba &)> act;
    QStringList checked;
    bool okEnabled;
    bool allFirmy;
};

class UdrzbaDialog : public UdrzbaWindows, public ::testing::WithParamInterface<DialogRow>
{};

TEST_P(UdrzbaDialog, ChecksAsTheUserAndTheOpenCompanySay)
{
    const DialogRow &row = GetParam();
    FormPtr<TfmUdrzba> form = TForm::Create<TfmUdrzba>();
    std::vector<std::unique_ptr<TUdrzbaItem>> firmy;
    const QStringList names{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")};
    for (int i = 0; i < row.firmy; ++i)
        firmy.push_back(firma(i + 1, names.at(i)));
    form->Fill(std::make_unique<TUdrzbaItem>(QStringLiteral("Data programu"), QString(), QString()), std::move(firmy),
               row.openFirma);
    if (row.act)
        row.act(*form);
    EXPECT_EQ(checkedLines(*form), row.checked);
    EXPECT_EQ(form->btOK->isEnabled(), row.okEnabled);
    EXPECT_EQ(form->fckVsechnyFirmy->isChecked(), row.allFirmy);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UdrzbaDialog,
    ::testing::Values(
        DialogRow{"noCompanyOpen", 2, 0, {}, {"Data programu"}, true, false},
        DialogRow{"theOpenCompanyIsChecked", 2, 2, {}, {"Data programu", "Beta"}, true, false},
        DialogRow{"nothingCheckedDisablesOk", 2, 0, [](TfmUdrzba &f) { setLine(f, 0, false); }, {}, false, false},
        DialogRow{"noCompaniesShowsAllChecked", 0, 0, {}, {"Data programu"}, true, true},
        DialogRow{"everyCompanyCheckedChecksTheBox",
                  2,
                  0,
                  [](TfmUdrzba &f) {
                      setLine(f, 1, true);
                      setLine(f, 2, true);
                  },
                  {"Data programu", "Alfa", "Beta"},
                  true,
                  true},
        DialogRow{"uncheckingTheBoxGivesBackTheChoiceBeforeIt",
                  3,
                  1,
                  [](TfmUdrzba &f) {
                      f.fckVsechnyFirmy->click();
                      setLine(f, 2, false);
                      f.fckVsechnyFirmy->click(); // checks all again, remembering Alfa and Gama
                      f.fckVsechnyFirmy->click();
                  },
                  {"Data programu", "Alfa", "Gama"},
                  true,
                  false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UdrzbaWindows, TheDialogSendsItsOptionsInRepairMode)
{
    FormPtr<TfmUdrzba> form = TForm::Create<TfmUdrzba>();
    form->fckRepairRemoveOrphans->setChecked(false);
    form->fckRepairPackTables->setChecked(true);
    const TUdrzbaOptions o = form->Options();
    EXPECT_EQ(UdrzbaRepairMode(o), rmRebuildDamaged);
    EXPECT_FALSE(o.RemoveOrphans);
    EXPECT_TRUE(o.Pack);
}

// Stops the run from inside its own repair, as a user pressing Storno and answering Yes.
class StoppingItem : public TUdrzbaFirmaItem
{
public:
    using TUdrzbaFirmaItem::TUdrzbaFirmaItem;
    TfmPrgsUdrzba *window = nullptr;

protected:
    void Rebuild() override
    {
        window->btStornoOK->click();
        TUdrzbaFirmaItem::Rebuild();
    }
};

TEST_F(UdrzbaWindows, AnInterruptedRunShowsTheItemInterruptedAndTheRestNotStarted)
{
    FormPtr<TfmPrgsUdrzba> window = TForm::Create<TfmPrgsUdrzba>();
    std::unique_ptr<TUdrzbaItem> first = firma(1, QStringLiteral("Alfa"));
    firma(2, QStringLiteral("Beta"));
    auto second = std::make_unique<StoppingItem>(2, QStringLiteral("Beta"), root.filePath(QStringLiteral("local")),
                                                 root.filePath(QStringLiteral("firmy/2")));
    second->window = window.get();
    std::unique_ptr<TUdrzbaItem> third = firma(3, QStringLiteral("Gama"));
    TUdrzbaOptions options;
    options.Repair = true;
    window->Prepare({first.get(), second.get(), third.get()}, options, false);
    messages->Answer(IDYES);

    window->RunItems();

    EXPECT_EQ(messages->Last().Text, QStringLiteral("Opravdu chcete ukončit zpracování?"));
    const auto result = [&](int line) { return window->lbObsah->topLevelItem(line)->text(1); };
    EXPECT_EQ(result(0), QStringLiteral("OK"));
    EXPECT_EQ(result(1), QStringLiteral("Údržba byla přerušena"));
    EXPECT_EQ(result(2), QString());
    EXPECT_EQ(window->laUdrzbaStatus1->text(), QStringLiteral("Údržba byla přerušena."));
    EXPECT_EQ(window->btStornoOK->text(), QStringLiteral("&OK"));
}

TEST_F(UdrzbaWindows, TheProtocolOfACleanRunIsKeptAsRtf)
{
    FormPtr<TfmPrgsUdrzba> window = TForm::Create<TfmPrgsUdrzba>();
    std::unique_ptr<TUdrzbaItem> item = firma(1, QStringLiteral("Alfa"));
    TUdrzbaOptions options;
    options.Repair = true;
    window->Prepare({item.get()}, options, false);

    window->RunItems();

    const QString text = window->rePrubeh->toPlainText();
    for (const char *expected :
         {"Protokol o údržbě dat, ", "Alfa", "Kontrola a oprava tabulek", "  LADRESY", "Konec protokolu",
          "Údržba byla dokončena bez chyb.", "Nastavení", "  rekonstruovat poškozené                       ano",
          "  komprimovat                                   ne", "Doba provádění: 00:00:0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(window->laUdrzbaStatus1->text(), QStringLiteral("Údržba byla dokončena bez chyb."));
    ASSERT_FALSE(item->ProtocolFile().isEmpty());
    QFile file(item->ProtocolFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("{\\rtf1"));
    EXPECT_TRUE(window->btUlozit->isEnabled());
}

// The settings at the protocol's end stand in a column, padded with spaces: on the screen and in the RTF
// file the protocol keeps a fixed-pitch font, so that "ano" and "ne" stand under one another.
TEST_F(UdrzbaWindows, TheProtocolsColumnsStandUnderOneAnother)
{
    FormPtr<TfmPrgsUdrzba> window = TForm::Create<TfmPrgsUdrzba>();
    std::unique_ptr<TUdrzbaItem> item = firma(1, QStringLiteral("Alfa"));
    window->Prepare({item.get()}, TUdrzbaOptions{}, false);
    window->RunItems();

    const QFont font = window->rePrubeh->document()->defaultFont();
    EXPECT_TRUE(font.fixedPitch());
    const QFontMetricsF metrics(font);
    QList<qreal> valueColumn;
    for (const QString &line : window->rePrubeh->toPlainText().split(u'\n'))
        if (line.endsWith(QLatin1String(" ano")) || line.endsWith(QLatin1String(" ne")))
            valueColumn << metrics.horizontalAdvance(line.left(line.lastIndexOf(u' ') + 1));
    ASSERT_EQ(valueColumn.size(), 6);
    for (qreal x : valueColumn)
        EXPECT_DOUBLE_EQ(x, valueColumn.first());
    QFile file(item->ProtocolFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("{\\fonttbl{\\f0\\fmodern\\fprq1 Courier New;}}"));
}

// Saving proposes the export folder and the name of the item's protocol file, and writes what the window
// shows as RTF.
TEST_F(UdrzbaWindows, SavingProposesTheExportFolderAndTheProtocolsName)
{
    FormPtr<TfmPrgsUdrzba> window = TForm::Create<TfmPrgsUdrzba>();
    std::unique_ptr<TUdrzbaItem> item = firma(1, QStringLiteral("Alfa"));
    TUdrzbaOptions options;
    window->Prepare({item.get()}, options, false);
    window->RunItems();
    window->lbObsah->setCurrentItem(window->lbObsah->topLevelItem(0));
    ScriptedDialogs dialogs;
    const QString chosen = root.filePath(QStringLiteral("protokol"));
    dialogs.Answer(chosen);

    window->btUlozit->click();

    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked().front().Initial.toString(),
              QDir(param->GetExportDir()).filePath(QStringLiteral("Protokol o udrzbe dat Alfa.RTF")));
    QFile saved(chosen + QStringLiteral(".rtf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf1"));
}

} // namespace

namespace {

// Started to close when done, a clean run closes the window by itself and the call returns.
TEST_F(UdrzbaWindows, ACleanRunThatClosesWhenDoneReturnsByItself)
{
    std::unique_ptr<TUdrzbaItem> item = firma(1, QStringLiteral("Alfa"));
    TUdrzbaOptions options;
    options.Repair = true;
    RunMaintenance({item.get()}, options, true);
    EXPECT_EQ(item->GetStatus(), usFinished);
    EXPECT_FALSE(item->ProtocolFile().isEmpty());
}

} // namespace
