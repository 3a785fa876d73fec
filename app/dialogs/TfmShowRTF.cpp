#include "app/dialogs/TfmShowRTF.h"

#include "app/help/DiagReport.h"
#include "data/ProgramFolders.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/GuardedCall.h"
#include "lib/util/Printers.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/NamedControls.h"
#include "platform/ui/RtfText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Texts of the program are UTF-8 or, from older files, code page 1250.
QString PlainText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromCp1250(bytes) : text;
}

bool WriteFile(const QString &fileName, const QByteArray &content)
{
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void Show(const QString &caption, const QByteArray &content, const QString &helpFile, const QString &recipient,
          int helpContext, bool helpWithoutFile)
{
    FormPtr<TfmShowRTF> form;
    {
        HourglassScope hourglass;
        form = TForm::Create<TfmShowRTF>();
        if (helpWithoutFile || QFileInfo::exists(helpFile))
            form->SetHelp(helpFile, helpContext);
        form->SetRecipient(recipient);
        form->SetCaption(caption);
        form->LoadText(content);
    }
    form->ShowModal();
}

} // namespace

TfmShowRTF::TfmShowRTF(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmShowRTF"));
    auto *column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(5, 7, 5, 5);
    RichEdit1 = new QTextEdit(ClientArea());
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(RichEdit1, 1);

    auto *buttons = new QHBoxLayout;
    btMailTo = NamedButton(ClientArea(), "btMailTo", QStringLiteral("&Odeslat"));
    btTisk = NamedButton(ClientArea(), "btTisk", QStringLiteral("&Tisk"));
    btUlozit = NamedButton(ClientArea(), "btUlozit", QStringLiteral("&Uložit"));
    btZavrit = NamedButton(ClientArea(), "btZavrit", QStringLiteral("&Zavřít"));
    btZavrit->setDefault(true);
    for (QPushButton *b : {btMailTo, btTisk, btUlozit})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btZavrit);
    column->addLayout(buttons);

    connect(btUlozit, &QPushButton::clicked, this, [this] { RunGuarded([this] { Save(); }); });
    connect(btTisk, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintToCurrentPrinter(); }); });
    connect(btMailTo, &QPushButton::clicked, this, [this] { RunGuarded([this] { Send(); }); });
    connect(btZavrit, &QPushButton::clicked, this, [this] { Close(); });
    SendMail = [](const QString &address, const QString &subject, const QString &attachment, QString &error) {
        return SendMapiMail(address, subject, QString(), {attachment}, true, error);
    };
    resize(654, 380);
}

TfmShowRTF::~TfmShowRTF() = default;

void TfmShowRTF::LoadText(const QByteArray &text)
{
    RichEdit1->setUpdatesEnabled(false);
    if (IsRtfText(text))
        ReadRtf(text, *RichEdit1->document());
    else
        RichEdit1->setPlainText(PlainText(text));
    RichEdit1->setUpdatesEnabled(true);
}

void TfmShowRTF::SetRecipient(const QString &recipient)
{
    m_recipient = recipient.contains(u'@') ? recipient : SupportEmailAddress();
}

void TfmShowRTF::SetHelp(const QString &helpFile, int helpContext)
{
    m_helpFile = helpFile;
    m_helpContext = helpContext;
}

void TfmShowRTF::Save()
{
    QString fileName = Dialogs().SaveFileName({Caption(), QString(), Caption(), QStringLiteral("Soubory RTF (*.rtf)")});
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".rtf");
    if (!WriteFile(fileName, WriteRtf(*RichEdit1->document())))
        ShowErrorMsg(QString(), QStringLiteral("Soubor %1 nelze uložit.").arg(QDir::toNativeSeparators(fileName)));
}

void TfmShowRTF::Print(QPrinter &printer)
{
    printer.setDocName(Caption());
    RichEdit1->document()->print(&printer);
}

void TfmShowRTF::PrintToCurrentPrinter()
{
    QString error;
    if (!PrintTextDocument(*RichEdit1->document(), Caption(), error))
        ShowErrorMsg(QString(), error);
}

void TfmShowRTF::Send()
{
    const QString subject = ExtractFileBaseName(Caption());
    const QString fileName =
        MakeUniqueFileName(QDir(GetRunWorkDir()).filePath(EscapeFileNameChars(subject) + QStringLiteral(".rtf")));
    QString error;
    if (!WriteFile(fileName, WriteRtf(*RichEdit1->document())))
        error = QStringLiteral("Soubor %1 nelze uložit.").arg(QDir::toNativeSeparators(fileName));
    else if (SendMail(m_recipient, subject, fileName, error))
        error.clear();
    // The mail client reads the attachment after the hand-off returns; the run's work folder, which
    // goes when the program ends, keeps it until then. A failed send leaves nothing behind.
    if (!error.isEmpty()) {
        QFile::remove(fileName);
        ShowErrorMsg(QString(), error);
    }
    activateWindow();
}

void ShowRtfText(const QString &caption, const QString &text, const QString &helpFile, const QString &recipient,
                 int helpContext)
{
    Show(caption, text.toUtf8(), helpFile, recipient, helpContext, true);
}

void ShowRtfFile(const QString &caption, const QString &fileName, const QString &helpFile, const QString &recipient,
                 int helpContext)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze otevřít.").arg(QDir::toNativeSeparators(fileName)));
    Show(caption, file.readAll(), helpFile, recipient, helpContext, false);
}
