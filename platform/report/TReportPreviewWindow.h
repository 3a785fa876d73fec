#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class TPreparedReport;
struct TReport;
class TReportEngine;
class TReportPreview;

// A plain preview window of the engine: pages as they are prepared, navigation, zoom, printing,
// saving and export, until the program's own preview window takes its place.
class TReportPreviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TReportPreviewWindow(QWidget *parent = nullptr);
    ~TReportPreviewWindow() override;

    // Shows the window and prepares the report into it, pages appearing as they are made. Errors of
    // the preparation are shown through the message service.
    void Prepare(TReportEngine &engine, const TReport &report);
    // Shows pages prepared before (or loaded from a file).
    void ShowReport(std::unique_ptr<TPreparedReport> report);

    TReportPreview *Preview() const { return m_preview; }
    const TPreparedReport *Report() const { return m_report.get(); }
    QString StatusText() const;
    QString PageText() const;

    // The commands, as the menus and tests reach them.
    QAction *PrintAction() const { return m_print; }
    // "&Nastavit výběr stran před tiskem": the printer dialog first, then the print.
    QAction *PrintSetupAction() const { return m_printSetup; }
    // How the pages print: with the printer dialog first or straight to the printer; true when printed.
    // By default both go through the dialog.
    std::function<bool(const TPreparedReport &report, bool withDialog)> PrintHandler;
    bool Printing() const { return m_printing; }
    QAction *SaveAction() const { return m_save; }
    QAction *OpenAction() const { return m_open; }
    QAction *CancelAction() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTitle(const QString &title);
    void refreshPageControls();
    void applyZoomText();
    void print(bool withDialog);
    void save();
    void open();
    void cancelPreparation();
    bool preparing() const;

    std::unique_ptr<TPreparedReport> m_report;
    TReportEngine *m_engine = nullptr;
    TReportPreview *m_preview;
    QSpinBox *m_pageEdit;
    QComboBox *m_zoomBox;
    QLabel *m_pageLabel;
    QLabel *m_statusLabel;
    QProgressBar *m_progress;
    bool m_printing = false;
    bool m_closeRefused = false; // a close while printing is refused once
    QAction *m_printSetup;
    QAction *m_print, *m_save, *m_open, *m_first, *m_prior, *m_next, *m_last, *m_fit, *m_width, *m_zoomIn, *m_zoomOut,
        *m_cancel;
    QString m_title;
};
