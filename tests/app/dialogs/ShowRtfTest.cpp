#include "DialogsFixture.h"

#include "app/dialogs/TfmShowRTF.h"
#include "data/maintenance/ProtocolRtf.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

namespace {

using ShowRtfTest = DialogsFixture;

const QStringList protocol{QStringLiteral("Protokol o údržbě dat Pekárna: Novák"),
                           QStringLiteral("Tabulka FAKTURY.DB: Chyby opraveny (záznamů: 12)"),
                           QStringLiteral("Složka {C:\\DATA\\Účetnictví}")};

TEST_F(ShowRtfTest, AProtocolFileIsShownFormattedWithItsCzechLetters)
{
    const QString fileName = QDir(root.path()).filePath(QStringLiteral("Protokol.RTF"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RtfDocument(protocol));
    file.close();

    QString shown;
    WhenShown<TfmShowRTF>([&](TfmShowRTF &f) {
        shown = f.RichEdit1->toPlainText();
        EXPECT_EQ(f.Caption(), QStringLiteral("Protokol o údržbě dat"));
        EXPECT_EQ(f.Recipient(), QStringLiteral("podpora@dorvane.cz"));
        f.btZavrit->click();
    });
    ShowRtfFile(QStringLiteral("Protokol o údržbě dat"), fileName);
    EXPECT_EQ(shown, protocol.join(u'\n'));
}

TEST_F(ShowRtfTest, PlainTextIsShownAsItIs)
{
    QString shown;
    WhenShown<TfmShowRTF>([&](TfmShowRTF &f) {
        shown = f.RichEdit1->toPlainText();
        EXPECT_EQ(f.Recipient(), QStringLiteral("jana@firma.cz"));
        f.Close();
    });
    ShowRtfText(QStringLiteral("Zpráva"), QStringLiteral("Řádek 1\n{\\b není tučně}"), QString(),
                QStringLiteral("jana@firma.cz"));
    EXPECT_EQ(shown, QStringLiteral("Řádek 1\n{\\b není tučně}"));
}

TEST_F(ShowRtfTest, PlainTextOfAnOlderFileInCodePage1250IsRead)
{
    FormPtr<TfmShowRTF> form = TForm::Create<TfmShowRTF>();
    form->LoadText(ToCp1250(QStringLiteral("Účetní deník: řádek 5")));
    EXPECT_EQ(form->RichEdit1->toPlainText(), QStringLiteral("Účetní deník: řádek 5"));
    form->LoadText(QStringLiteral("Účetní deník").toUtf8());
    EXPECT_EQ(form->RichEdit1->toPlainText(), QStringLiteral("Účetní deník"));
}

TEST_F(ShowRtfTest, SavingWritesTheTextAsRtf)
{
    ScriptedDialogs dialogs;
    FormPtr<TfmShowRTF> form = TForm::Create<TfmShowRTF>();
    form->SetCaption(QStringLiteral("Protokol"));
    form->LoadText(RtfDocument(protocol));
    const QString target = QDir(root.path()).filePath(QStringLiteral("uloženo"));
    dialogs.Answer(target);
    form->btUlozit->click();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_TRUE(dialogs.Asked()[0].Initial.toString().endsWith(QStringLiteral("Protokol")));
    QFile saved(target + QStringLiteral(".rtf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    FormPtr<TfmShowRTF> again = TForm::Create<TfmShowRTF>();
    again->LoadText(saved.readAll());
    EXPECT_EQ(again->RichEdit1->toPlainText(), protocol.join(u'\n'));

    dialogs.Cancel();
    form->btUlozit->click(); // a cancelled dialog writes nothing
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(ShowRtfTest, PrintingNamesTheJobAfterTheCaption)
{
    FormPtr<TfmShowRTF> form = TForm::Create<TfmShowRTF>();
    form->SetCaption(QStringLiteral("Protokol o údržbě dat"));
    form->LoadText(RtfDocument(protocol));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(root.path()).filePath(QStringLiteral("tisk.pdf")));
    form->Print(printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Protokol o údržbě dat"));
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}

TEST_F(ShowRtfTest, SendingAttachesTheTextAndRemovesItWhenTheSendFails)
{
    FormPtr<TfmShowRTF> form = TForm::Create<TfmShowRTF>();
    form->SetCaption(QStringLiteral("Protokol \"Novák\" <1>?"));
    form->SetRecipient(QStringLiteral("účetní bez adresy"));
    form->LoadText(RtfDocument(protocol));
    struct Sent
    {
        QString address, subject, attachment, content;
    };
    QList<Sent> sent;
    bool fail = false;
    form->SendMail = [&](const QString &address, const QString &subject, const QString &attachment, QString &error) {
        QFile file(attachment);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        sent << Sent{address, subject, attachment, QString::fromLatin1(file.readAll())};
        if (fail)
            error = QStringLiteral("Poštovní klient nepřijal zprávu.");
        return !fail;
    };
    form->btMailTo->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].address, QStringLiteral("podpora@dorvane.cz"));
    EXPECT_EQ(sent[0].subject, QStringLiteral("Protokol \"Novák\" <1>?"));
    EXPECT_EQ(sent[0].attachment, QDir(param->GetWorkDir()).filePath(QStringLiteral("Protokol %6Novák%6 %71%8%5.rtf")));
    EXPECT_TRUE(sent[0].content.contains(QStringLiteral("\\u250?dr\\u382?b\\u283?")));
    EXPECT_TRUE(QFile::exists(sent[0].attachment)); // the mail client reads it later

    fail = true;
    form->btMailTo->click();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[1].attachment, sent[0].attachment);
    EXPECT_FALSE(QFile::exists(sent[1].attachment));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Poštovní klient nepřijal zprávu."));
}

} // namespace
