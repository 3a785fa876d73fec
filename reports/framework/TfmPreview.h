#pragma once

#include "app/QFAbsMdi.h"

class TReport;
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

    // Prepares the report into the window, pages appearing as they are made.
    void Prepare(TReportEngine &engine, const TReport &report);
    TReportPreviewWindow *View() const { return m_view; }
    bool IsStartUpForm() const override { return false; }
    // The main window's print command prints the previewed report, as F6 does.
    bool HasBasicReport() const override { return true; }
    void PrintBasicReport() override;

protected:
    void OnCloseQuery(bool &canClose) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TReportPreviewWindow *m_view;
};

// A new preview window in the main window's client area (a window of its own when there is no main window).
TfmPreview *OpenPreviewWindow();
