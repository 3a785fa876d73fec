#pragma once

#include "app/QFAbsMdi.h"
#include "platform/report/TReportPreview.h"
#include "reports/framework/ReportOutput.h"

#include <functional>
#include <memory>

class QAction;
class TPreparedReport;
struct TReport;
class TReportEngine;
class TReportPreviewWindow;

// The program's preview of a prepared report: a window of the main window's client area that holds the
// engine's preview with its navigation, zoom, printing, saving and export.
class TfmPreview : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmPreview(QWidget *parent = nullptr);
    ~TfmPreview() override;

    // Prepares the report into the window, pages appearing as they are made; the zoom and the page the
    // window was last closed on come back as the pages arrive.
    void Prepare(TReportEngine &engine, const TReport &report);
    void ShowReport(std::unique_ptr<TPreparedReport> report);
    TReportPreviewWindow *View() const { return m_view; }
    // Sends the report as a PDF through the user's mail client: the PDF is written into a folder of its
    // own in the run's work folder, which goes again afterwards.
    void SendAsPdf();
    QAction *EmailAction() const { return m_email; }
    // Hands the message to the mail client (the desktop's by default); false with the client's error.
    std::function<bool(const QString &subject, const QString &body, const QStringList &attachments, QString &error)>
        SendMail;
    bool IsStartUpForm() const override { return false; }
    // The definition whose report the window shows (its file's full path; empty for other previews).
    void SetReportKey(const QString &key) { m_reportKey = key; }
    // Where its print goes: F6 prints there at once, "&Nastavit výběr stran před tiskem" after the
    // printer dialog. Without an output: the program's printer, one copy.
    void SetOutput(const TReportOutput &output) { m_output = output; }
    bool IsPreviewOfReport(const QString &key) const;
    // The main window's print command prints the previewed report, as F6 does.
    bool HasBasicReport() const override { return true; }
    void PrintBasicReport() override;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnCloseQuery(bool &canClose) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pagesArrived(int count);

    TReportPreviewWindow *m_view;
    QAction *m_email;
    // The view as the settings keep it; the page is jumped to once, when it arrives.
    int m_storedPage = 1;
    bool m_pageJumpPending = false;
    bool m_firstPages = true;
    TZoomMode m_storedMode = TZoomMode::Percent;
    int m_storedZoom = 100;
    // Settings of the print dialog, kept and written back unchanged.
    bool m_clt = false, m_file = false;
    int m_copies = 1, m_from = 1, m_to = 2147483647, m_range = 0;
    QString m_reportKey;
    TReportOutput m_output;
};

// An open preview of the definition, else null.
TfmPreview *FindPreviewOfReport(const QString &key);

// A new preview window in the main window's client area (a window of its own when there is no main window).
TfmPreview *OpenPreviewWindow();
