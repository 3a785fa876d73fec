#include "tests/ledger/ListsFixture.h"

#include "office/DataModK.h"
#include "office/editor/TskpEditors.h"
#include "office/editor/forms/TfmKZrusRegDph.h"
#include "office/print/TfmPrintTskpDlg.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpStore.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// The company's register with its text store; form 7 is a stored request to cancel the VAT registration,
// filed as corrective, with its number written with a "." and an attachment.
class TaxFormEditor : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        if (HasFatalFailure())
            return;
        lsys = std::make_unique<TdmLsys>(context);
        QString msg;
        ASSERT_TRUE(lsys->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        lsys->OpenTables();
        context.Company.Lsys = [this] { return lsys.get(); };
        {
            TDatabase tables(QDir(dir.path()).filePath(QStringLiteral("KDATA/S")));
            CreateKDataSTables(tables);
        }
        office = std::make_unique<TdmK>(context);
        ASSERT_TRUE(office->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        office->OpenTables();
        g->SetCompanyModule(TCompanyModule::K, office.get());
        office->dbS()->ExecSQL(
            QStringLiteral("INSERT INTO KTSKP (Klic, Tskp, UsrLock, RokZdanovaciObdobi, RokPodani, AuxOrder, "
                           "AuxSubTskp, SysPozn, UsrPozn, Body, DobaOtevreni, DobaUprav) "
                           "VALUES (7, 129, 0, 2004, 2005, 129, 3, ?, ?, ?, 0, 0)"),
            {QString::fromUtf8("opravné"), QString::fromUtf8("pro FÚ Brno"),
             QString::fromUtf8("FU=1;0;Brno I;Brno I;\r\nObrat=1;0;1200.5;1200.5;\r\nckUkonceni=0;1;;ano;\r\n"
                               "Nazev=1;0;Pekárna s.r.o.;Pekárna s.r.o.;\r\n")});
        office->taTskp->Refresh();
        ASSERT_TRUE(office->taTskp->Locate(QStringLiteral("Klic"), 7));
        office->taTskp->ConfirmUsrPost = false;
        office->taTskp->Edit();
        ASSERT_TRUE(lsys->WriteMemo(*office->taTskp->FieldByName(QStringLiteral("PoznKlic")),
                                    QString::fromUtf8("Příloha žádosti")));
        office->taTskp->Post();
        int before = 0, after = 0;
        lsys->CheckKeyGen(office->taTskp, before, after);
    }
    void TearDown() override
    {
        editor.reset();
        if (g)
            g->SetCompanyModule(TCompanyModule::K, nullptr);
        office.reset();
        lsys.reset();
        ListsFixture::TearDown();
    }
    void open(int klic, bool isNew = false, bool readOnly = false)
    {
        editor = TForm::Create<TfmKZrusRegDph>();
        editor->OpenDocument = [this](const QString &path) {
            opened << path;
            return true;
        };
        editor->OpenTskp(isNew, readOnly, ZrusRegDphTskp(), QStringLiteral("Žádost"), klic);
    }
    QVariant column(int klic, const char *name)
    {
        return office->dbS()->SelectValue(QStringLiteral("SELECT %1 FROM KTSKP WHERE Klic = ?").arg(QLatin1String(name)),
                                          {klic});
    }
    QString memo(int klic, const char *key)
    {
        const QVariant memoKey = column(klic, key);
        return lsys->dbS()->SelectValue(QStringLiteral("SELECT Poznamka FROM LMEMO WHERE Klic = ?"), {memoKey}).toString();
    }

    std::unique_ptr<TdmLsys> lsys;
    std::unique_ptr<TdmK> office;
    FormPtr<TfmKZrusRegDph> editor;
    QStringList opened;
};

TEST_F(TaxFormEditor, AStoredFormLoadsItsItemsFilingKindNoteAndAttachment)
{
    open(7);
    EXPECT_EQ(editor->FU->text(), QStringLiteral("Brno I"));
    EXPECT_EQ(editor->Nazev->text(), QString::fromUtf8("Pekárna s.r.o."));
    // stored with "." and shown with the locale's separator
    EXPECT_EQ(editor->Obrat->text(), QStringLiteral("1200") + QLocale().decimalPoint() + QStringLiteral("5"));
    EXPECT_TRUE(editor->ckUkonceni->isChecked());
    EXPECT_EQ(editor->ckUkonceni->text(), QStringLiteral("ano"));
    EXPECT_FALSE(editor->ckObrat->isChecked());
    EXPECT_TRUE(editor->ckOpravne->isChecked());
    EXPECT_FALSE(editor->ckRadne->isChecked());
    EXPECT_EQ(editor->FilingKind(), kOpravne);
    EXPECT_EQ(editor->fedPoznamka->text(), QString::fromUtf8("pro FÚ Brno"));
    EXPECT_EQ(editor->rePrilohy->toPlainText(), QString::fromUtf8("Příloha žádosti"));
    // the calculated item follows the stored turnover
    EXPECT_DOUBLE_EQ(editor->ObratMesicne->GetAsFloat(), 100.04);
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(TaxFormEditor, ASaveWritesItemsColumnsAndTextsAndReadsBackTheSame)
{
    open(7);
    editor->FU->setText(QStringLiteral("Brno II"));
    editor->SetFilingKind(kDodatecne);
    editor->rePoznamky->setPlainText(QString::fromUtf8("Poslat do konce měsíce"));
    ASSERT_TRUE(editor->HasUnsavedChanges());
    editor->sbtSave->click();
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_EQ(column(7, "AuxSubTskp").toInt(), kDodatecne);
    EXPECT_EQ(column(7, "SysPozn").toString(), QString::fromUtf8("dodatečné"));
    EXPECT_EQ(column(7, "RokPodani").toInt(), 2005);
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("FU=1;0;Brno II;Brno II;")));
    // numbers are stored with a decimal comma
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("Obrat=1;0;1200,5;")));
    EXPECT_EQ(memo(7, "PoznamkaKlic"), QString::fromUtf8("Poslat do konce měsíce"));
    EXPECT_EQ(memo(7, "PoznKlic"), QString::fromUtf8("Příloha žádosti"));
    editor.reset();
    open(7);
    EXPECT_EQ(editor->FU->text(), QStringLiteral("Brno II"));
    EXPECT_TRUE(editor->ckDodatecne->isChecked());
    EXPECT_EQ(editor->rePoznamky->toPlainText(), QString::fromUtf8("Poslat do konce měsíce"));
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(TaxFormEditor, TheCheckedFilingKindStaysCheckedAndTheOthersStruckOut)
{
    open(7);
    editor->ckOpravne->click();
    EXPECT_TRUE(editor->ckOpravne->isChecked());
    EXPECT_FALSE(editor->ckOpravne->font().strikeOut());
    EXPECT_TRUE(editor->ckRadne->font().strikeOut());
    EXPECT_TRUE(editor->ckDodatecne->font().strikeOut());
    editor->ckRadne->click();
    EXPECT_EQ(editor->FilingKind(), kRadne);
    EXPECT_FALSE(editor->ckOpravne->isChecked());
    EXPECT_TRUE(editor->ckOpravne->font().strikeOut());
}

TEST_F(TaxFormEditor, ANewFormClosedUntouchedAsksAndNoDropsItsRow)
{
    struct Row
    {
        const char *name;
        int answer;
        bool kept;
    } rows[] = {{"No drops the row", IDNO, false}, {"Yes stores it as a regular filing", IDYES, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int klic = InsertNewTskp(*office, ZrusRegDphTskp(), {}, {}, QDateTime::currentDateTime());
        open(klic, true);
        EXPECT_TRUE(editor->HasUnsavedChanges());
        messages->Answer(row.answer);
        EXPECT_TRUE(editor->CloseQuery());
        EXPECT_EQ(column(klic, "Klic").isValid() && !column(klic, "Klic").isNull(), row.kept);
        if (row.kept)
            EXPECT_EQ(column(klic, "AuxSubTskp").toInt(), kRadne);
        editor.reset();
    }
}

TEST_F(TaxFormEditor, ARowChangedMeanwhileIsToldBeforeItIsSavedOver)
{
    struct Row
    {
        const char *name;
        const char *other;
        int answer;
        const char *stored;
    } rows[] = {{"No keeps what the other wrote", "Jihlava", IDNO, "Jihlava"},
                {"Yes saves over it", "Znojmo", IDYES, "Brno II"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(7);
        editor->FU->setText(QStringLiteral("Brno II"));
        // another writer of the same row
        office->dbS()->ExecSQL(QStringLiteral("UPDATE KTSKP SET Body = ? WHERE Klic = 7"),
                               {QStringLiteral("FU=1;0;%1;%1;\r\n").arg(QLatin1String(row.other))});
        messages->Answer(row.answer);
        editor->sbtSave->click();
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Warning);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("změněn jiným uživatelem")));
        EXPECT_TRUE(column(7, "Body").toString().contains(QString::fromLatin1(row.stored)));
        // a refused save keeps the user's change in the window
        EXPECT_EQ(editor->HasUnsavedChanges(), row.answer == IDNO);
        messages.emplace();
        editor.reset();
    }
}

TEST_F(TaxFormEditor, ALockedFormOpensOnlyForViewing)
{
    office->dbS()->ExecSQL(QStringLiteral("UPDATE KTSKP SET UsrLock = 1 WHERE Klic = 7"));
    editor.reset(static_cast<TfmKZrusRegDph *>(OpenTskpEditor(7)));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsReadOnly());
    EXPECT_TRUE(editor->FU->isReadOnly());
    EXPECT_FALSE(editor->ckUkonceni->isEnabled());
    EXPECT_FALSE(editor->ckRadne->isEnabled());
    EXPECT_TRUE(editor->rePrilohy->isReadOnly());
    EXPECT_FALSE(editor->sbtCalculateEnabled->isEnabled());
    EXPECT_FALSE(editor->imZamek->isHidden());
    EXPECT_FALSE(editor->SaveCommand());
    EXPECT_EQ(FindOpenEditor(7), editor.get());
}

TEST_F(TaxFormEditor, PrintingChosenPagesWritesOnlyPagesTheFormHas)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    open(7);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TfmPrintTskpDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->rbVse->text(), QStringLiteral("&Všechny strany 1-2"));
        dialog->rbVybrane->setChecked(true);
        // the form has two pages: page 5 is not printed
        dialog->edVybrane->setText(QStringLiteral("2,5"));
        dialog->btTisk->click();
    });
    editor->btTisk->click();
    ASSERT_EQ(opened.size(), 1);
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), opened.first(),
                                              QStringLiteral("-")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Důvod zrušení registrace"))) << text.toStdString();
    // the stored display, as the form was saved
    EXPECT_TRUE(text.contains(QStringLiteral("1200.5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Brno I"))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << text.toStdString();
}

TEST_F(TaxFormEditor, ThePrintDialogKeepsAnInvalidPageListOpenAndItsRangePerFormType)
{
    // the user's settings are written for a user logged on
    CurrentUser().SetLoggedOn(true);
    {
        FormPtr<TfmPrintTskpDlg> dialog = TForm::Create<TfmPrintTskpDlg>(ZrusRegDphTskp());
        dialog->Setup(9, true, 2, false, false, true, false);
        EXPECT_EQ(dialog->rbVse->text(), QStringLiteral("&Všechny strany 1-9"));
        EXPECT_EQ(dialog->fseKopii->value(), 2);
        EXPECT_TRUE(dialog->fckColorPrint->isHidden());
        dialog->rbVybrane->setChecked(true);
        dialog->edVybrane->setText(QStringLiteral("1,a"));
        dialog->btTisk->click();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba v seznamu stran."));
        dialog->edVybrane->setText(QStringLiteral("3-"));
        dialog->btTisk->click();
        EXPECT_EQ(dialog->ModalResult(), mrYes);
        EXPECT_EQ(dialog->GetPageList(), (QList<int>{3, 4, 5, 6, 7, 8, 9}));
    }
    // the next dialog of the same form type starts on the chosen pages
    FormPtr<TfmPrintTskpDlg> again = TForm::Create<TfmPrintTskpDlg>(ZrusRegDphTskp());
    EXPECT_TRUE(again->rbVybrane->isChecked());
    EXPECT_EQ(again->edVybrane->text(), QStringLiteral("3-"));
    TTskp other = ZrusRegDphTskp();
    other.Tskp = 128;
    FormPtr<TfmPrintTskpDlg> otherType = TForm::Create<TfmPrintTskpDlg>(other);
    EXPECT_TRUE(otherType->rbVse->isChecked());
}

} // namespace
