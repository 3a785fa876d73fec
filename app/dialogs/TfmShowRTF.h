#pragma once

#include "app/QFAbs.h"

#include <functional>

class QPrinter;
class QPushButton;
class QTextEdit;

// The viewer of a text the program wrote (a protocol, a report in RTF or plain text): shown formatted,
// and saved, printed or sent by mail as RTF.
class TfmShowRTF : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmShowRTF(QWidget *parent = nullptr);
    ~TfmShowRTF() override;

    // RTF is shown formatted, anything else as plain text.
    void LoadText(const QByteArray &text);
    void SetRecipient(const QString &recipient);
    const QString &Recipient() const { return m_recipient; }
    void SetHelp(const QString &helpFile, int helpContext);
    const QString &HelpFile() const { return m_helpFile; }
    int HelpContext() const { return m_helpContext; }

    void Save();
    void Print(QPrinter &printer);
    void PrintToCurrentPrinter();
    void Send();

    // Hands the message to the mail client; the desktop's by default.
    std::function<bool(const QString &address, const QString &subject, const QString &attachment, QString &error)>
        SendMail;

    QTextEdit *RichEdit1 = nullptr;
    QPushButton *btMailTo = nullptr;
    QPushButton *btTisk = nullptr;
    QPushButton *btUlozit = nullptr;
    QPushButton *btZavrit = nullptr;

protected:
    bool IsStartUpForm() const override { return false; }

private:
    QString m_recipient;
    QString m_helpFile;
    int m_helpContext = 0;
};

void ShowRtfText(const QString &caption, const QString &text, const QString &helpFile = QString(),
                 const QString &recipient = QString(), int helpContext = 0);
void ShowRtfFile(const QString &caption, const QString &fileName, const QString &helpFile = QString(),
                 const QString &recipient = QString(), int helpContext = 0);
