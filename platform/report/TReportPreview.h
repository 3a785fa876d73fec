#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

class TPreparedReport;
class TReportEngine;

enum class TZoomMode
{
    Percent,
    WholePage,
    PageWidth
};

// Shows the pages of a prepared report at a zoom, while more pages may still be arriving from the
// engine; navigation by page, and the engine's progress and cancel passed through.
class TReportPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TReportPreview(QWidget *parent = nullptr);

    // The report is not owned; it may still grow while the engine prepares it.
    void SetReport(const TPreparedReport *report);
    const TPreparedReport *Report() const { return m_report; }
    // Follows the engine's pages and progress; Cancel stops its preparation.
    void SetEngine(TReportEngine *engine);

    int PageCount() const;
    int PageNumber() const { return m_page; }
    void SetPageNumber(int page); // clamped to the pages there are
    void FirstPage() { SetPageNumber(1); }
    void PriorPage() { SetPageNumber(m_page - 1); }
    void NextPage() { SetPageNumber(m_page + 1); }
    void LastPage() { SetPageNumber(PageCount()); }

    TZoomMode ZoomMode() const { return m_mode; }
    int Zoom() const;          // percent of the page's real size, also in the fitting modes
    void SetZoom(int percent); // 10 to 500
    void ZoomToFit();
    void ZoomToWidth();

    bool Preparing() const { return m_preparing; }
    void Cancel();

Q_SIGNALS:
    void PageAvailable(int pageCount);
    void Progress(int percent);
    void PageChanged(int page);
    void ZoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pagesArrived(int count);
    QSizeF pagePixels(double zoom) const; // the page's size on screen at a zoom (1 = real size)
    double effectiveZoom() const;
    void updateScrollBars();

    const TPreparedReport *m_report = nullptr;
    QPointer<TReportEngine> m_engine;
    QMetaObject::Connection m_pageConnection, m_progressConnection;
    int m_page = 0;
    TZoomMode m_mode = TZoomMode::Percent;
    int m_zoom = 100;
    bool m_preparing = false;
};
