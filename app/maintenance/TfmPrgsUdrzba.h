#pragma once

#include "app/QFAbs.h"
#include "data/maintenance/TUdrzbaItem.h"

#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

// "Údržba dat" while it runs: a line per item with its verdict and time, the current job with a bar,
// and each item's protocol in rich text, kept as an RTF file that can be saved, printed or sent. The
// user can stop the run; an item stopped shows as interrupted, the items after it as not started.
class TfmPrgsUdrzba : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmPrgsUdrzba(QWidget *parent = nullptr);
    ~TfmPrgsUdrzba() override;

    void Prepare(const QList<TUdrzbaItem *> &items, const TUdrzbaOptions &options, bool closeWhenDone);
    // Runs every item; normally started by the window's first showing.
    void RunItems();
    bool Running() const { return m_running; }
    void RequestAbort() { m_abortRequested = true; }

    // The protocol of the selected line, through the program's text viewer.
    void SaveProtocol();
    void PrintProtocol();
    void SendProtocol();

    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *lbObsah = nullptr;
    QTextEdit *rePrubeh = nullptr;
    QLabel *laJobTitle = nullptr;
    QLabel *laJobSubtitle1 = nullptr;
    QLabel *laJobSubtitle2 = nullptr;
    QProgressBar *pbJob = nullptr;
    QLabel *laUdrzbaStatus1 = nullptr;
    QLabel *laUdrzbaStatus2 = nullptr;
    QPushButton *btStornoOK = nullptr;
    QPushButton *btMailTo = nullptr;
    QPushButton *btTisk = nullptr;
    QPushButton *btUlozit = nullptr;

protected:
    void OnShow() override;
    void OnCloseQuery(bool &canClose) override;
    bool IsStartUpForm() const override { return false; }

private:
    void attach(TUdrzbaItem &item);
    void line(const QString &text, bool bold = false, const QColor &color = QColor());
    void separator();
    void clearJob();
    void showJob(bool on);
    void updateLine(int index);
    void showVerdict();
    void runEnded(TUdrzbaItem &item);
    void checkEnded(TUdrzbaItem &item, const QStringList &warnings, const QStringList &errors,
                    const QStringList &critical);
    void stornoOrOk();
    void lineSelected();
    TUdrzbaItem *selectedItem() const;
    QByteArray protocolOf(const TUdrzbaItem &item) const;

    QList<TUdrzbaItem *> m_items;
    TUdrzbaOptions m_options;
    bool m_closeWhenDone = false;
    QString m_baseCaption;
    bool m_running = false;
    bool m_abortRequested = false;
    bool m_started = false;
    QString m_lastFile;
};

class TBoFirma;

// Shows the window modal over Items and returns when the user closes it; placed at Left and Top, each
// only when it is 0 or more.
void RunMaintenance(const QList<TUdrzbaItem *> &items, const TUdrzbaOptions &options, bool closeWhenDone, int left = -1,
                    int top = -1);
// The maintenance of one company alone, as the wizards that have just prepared it ask for it.
void RunFirmaMaintenance(TBoFirma &firma, bool closeWhenDone, int left, int top);
