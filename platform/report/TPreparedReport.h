#pragma once

#include "platform/report/TPageRecording.h"
#include "platform/report/TReportModel.h"

#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

// A text as it was printed on a page, with the band and control it came from; exports read these.
struct TPageText
{
    QRectF Rect; // mm from the sheet's top left corner
    QString Text;
    TBandKind Band = TBandKind::Detail;
    QString Control;
    int Record = -1; // the master record's number from 1 for detail bands, else -1
    Qt::Alignment Alignment = Qt::AlignLeft;

    bool operator==(const TPageText &) const = default;
};

// One prepared page: the painter commands that draw it, in pixels of the recording's resolution,
// and its texts.
struct TPreparedPage
{
    QSizeF SizeMm;
    TPageRecording Recording;
    std::vector<TPageText> Texts;
};

// The pages of a prepared report (or of several reports numbered as one).
class TPreparedReport
{
public:
    TPreparedReport();

    QString Title;
    // Pixels per inch of the recordings; playing a page back at another resolution scales it.
    double Dpi() const { return m_dpi; }
    void SetDpi(double dpi) { m_dpi = dpi; }

    int PageCount() const { return int(m_pages.size()); }
    const TPreparedPage &Page(int index) const { return *m_pages.at(size_t(index)); }
    TPreparedPage &AddPage(std::unique_ptr<TPreparedPage> page);
    void RemoveLastPage() { m_pages.pop_back(); }

    // Draws page `index` (from 0) filling `target` (in the painter's coordinates).
    void PaintPage(QPainter &painter, int index, const QRectF &target) const;

private:
    double m_dpi;
    std::vector<std::unique_ptr<TPreparedPage>> m_pages;
};

// The resolution at which pages are recorded and measured.
double RecordingDpi();
