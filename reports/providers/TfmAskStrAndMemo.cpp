#include "reports/providers/TfmAskStrAndMemo.h"

#include "data/ProgramFolders.h"
#include "lib/controls/FEdit.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/ReportsIni.h"
#include "reports/providers/LetterText.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

namespace {

const QString kZadostSection = QStringLiteral("AskText");
const QString kZadostKey = QStringLiteral("Zadost");
const QString kLetterFilter = QStringLiteral("Textové dokumenty (*.txt)");

} // namespace

TfmAskStrAndMemo::TfmAskStrAndMemo(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAskStrAndMemo"));
    SetCaption(QStringLiteral("Žádost"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());
    auto *label1 = new QLabel(QStringLiteral("Věc:"), ClientArea());
    feStr = new TFEdit(ClientArea());
    feStr->setObjectName(QStringLiteral("feStr"));
    label1->setBuddy(feStr);
    auto *label2 = new QLabel(QStringLiteral("Obsah věci:"), ClientArea());
    Memo = new QPlainTextEdit(ClientArea());
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setTabChangesFocus(true);
    label2->setBuddy(Memo);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(feStr, 0, 1);
    grid->addWidget(label2, 1, 0, Qt::AlignTop);
    grid->addWidget(Memo, 1, 1);
    grid->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    btLoad = new QPushButton(QStringLiteral("Načíst"), ClientArea());
    btSave = new QPushButton(QStringLiteral("&Uložit"), ClientArea());
    btSmazat = new QPushButton(QStringLiteral("Smazat"), ClientArea());
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btCancel = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btOK->setDefault(true);
    for (QPushButton *b : {btLoad, btSave, btSmazat})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(btLoad, &QPushButton::clicked, this, [this] { btLoadClick(); });
    connect(btSave, &QPushButton::clicked, this, [this] { btSaveClick(); });
    connect(btSmazat, &QPushButton::clicked, this, [this] { btSmazatClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(520, 360);
    feStr->setFocus();
}

void TfmAskStrAndMemo::btLoadClick()
{
    FileDialogRequest request;
    request.Caption = QStringLiteral("Načíst text žádosti");
    request.Filter = kLetterFilter;
    const QString file = Dialogs().OpenFileName(request);
    if (file.isEmpty())
        return;
    // An empty line after the loaded text, where the letter goes on.
    Memo->setPlainText(ReadLetterText(file) + QStringLiteral("\n"));
}

void TfmAskStrAndMemo::btSaveClick()
{
    FileDialogRequest request;
    request.Caption = QStringLiteral("Uložit text žádosti");
    request.Filter = kLetterFilter;
    request.FileName = feStr->text();
    QString file = Dialogs().SaveFileName(request);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    WriteLetterText(file, Memo->toPlainText());
}

void TfmAskStrAndMemo::btSmazatClick()
{
    if (Memo->toPlainText().isEmpty())
        return;
    Memo->clear();
    Memo->setFocus();
}

bool AskReportZadost()
{
    auto dialog = TForm::Create<TfmAskStrAndMemo>();
    const QString body = ZadostBodyPath();
    dialog->feStr->setText(TExIniFile(GetReportsIniPath()).ReadString(kZadostSection, kZadostKey, QString()));
    if (!dialog->feStr->text().isEmpty())
        dialog->Memo->setFocus();
    if (QFileInfo::exists(body))
        dialog->Memo->setPlainText(ReadLetterText(body));
    if (dialog->ShowModal() != mrOk)
        return false;
    TExIniFile(GetReportsIniPath()).WriteString(kZadostSection, kZadostKey, dialog->feStr->text());
    WriteLetterText(body, dialog->Memo->toPlainText());
    return true;
}
