/*
 * Holds the state for turning a TReport into the pages of a TPreparedReport. The compiled bands
 * belong to m_bands, and the lists by kind hold plain pointers, so a band must live as long as a
 * list names it. Printing shares one vertical position, m_y, which is measured against the content
 * limits to tell how much room is left. While bands print, expressions can ask this object for the
 * page number and count through TReportExpressionContext. The engine, template and target are held
 * by reference and must outlive the run.
 */
#pragma once

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportExpression.h"
#include "platform/report/TReportModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

class TDataSet;
class TField;
class TReportEngine;

// One run of a template: the compiled bands and the page being filled. Lengths are millimetres.
class TReportRun : public TReportExpressionContext
{
public:
    TReportRun(TReportEngine &engine, const TReport &report, TPreparedReport &target, int pageCount, bool keepPages);
    ~TReportRun() override;

    void Run();
    int PagesMade() const { return m_pagesMade; }

    // Finished pages plus the open one, on top of m_firstPage: with m_firstPage 4, two pages made
    // and a third open, this gives 7. Between pages nothing is added for an open page, so the
    // number is that of the last finished one.
    int PageNumber() const override { return m_firstPage + m_pagesMade + (m_page ? 1 : 0); }
    int PageCount() const override { return m_pageCount; }

private:
    struct Control
    {
        const TReportControl *def = nullptr;
        std::unique_ptr<TReportExpression> expression;
        std::unique_ptr<TReportExpression> printIf;
        TField *field = nullptr;
        QFont font;
        // QFontMetricsF has no default constructor, so the pointer lets a Control exist before its
        // font is known.
        std::unique_ptr<QFontMetricsF> metrics;
        QImage image;
    };
    struct Band
    {
        const TReportBand *def = nullptr;
        std::unique_ptr<TReportExpression> printIf;
        std::unique_ptr<TReportExpression> group;
        std::vector<Control> controls;
        std::unique_ptr<Band> child;
        Band *footer = nullptr;
        TDataSet *dataSet = nullptr; // sub-detail
        Band *header = nullptr;      // sub-detail: printed once before its first row
        // Sub-detail: its footer (in `footer`) prints once after its last row; these are the footer's sums,
        // gathered over the sub-detail's rows alone.
        std::vector<TReportExpression *> footerTotals;
        TReportValue lastGroupValue;
        bool detailLevel = false; // flows in columns
    };
    // A text control laid out for one record.
    struct Laid
    {
        // Borrowed: a pointer into a vector of controls dangles once that vector reallocates, so
        // add no controls while laid-out ones are in use.
        Control *control = nullptr;
        QStringList lines;
        int next = 0;
        double lineHeight = 0;
        bool stretches = false;
    };

    TDataSet *dataSetNamed(const QString &name, const QString &forWhat) const;
    TField *resolveField(const QString &dataSet, const QString &field) const;
    std::unique_ptr<TReportExpression> compile(const QString &text, const QString &owner);
    std::unique_ptr<Band> compileBand(const TReportBand &def, bool detailLevel, bool subLevel);
    void compileAll();

    bool condition(TReportExpression *expression, const QString &owner);
    QString textOf(Control &control);
    std::vector<Laid> layout(Band &band, double width, double &height, bool &splittable);

    void startPage();
    void finishPage(bool printFooter);
    void newPage();
    // Room left above the reserved footer: a content bottom of 280, a reserve of 15 and m_y at 200
    // leave 65. The result turns negative once m_y passes that limit.
    double available() const { return m_contentBottom - m_footerReserve - m_y; }
    bool nextColumn();
    void printBand(Band &band);
    void printBands(std::vector<Band *> &bands)
    {
        // Prints in list order; an empty list prints nothing. Pointers are dereferenced unchecked,
        // so the list must hold no null, and it must not change during the walk.
        for (Band *b : bands)
            printBand(*b);
    }
    void drawControl(Control &c, const QRectF &mm, const QStringList &lines, int firstLine, int lineCount,
                     double lineHeight);
    void drawLine(Control &c, const QRectF &lineMm, const QString &text);
    void resetAfterPrint(Band &band);
    void accumulate(bool subLevel);
    void runMaster();
    void runSubDetails();
    void groupFooters(size_t fromLevel);
    void keepHeadersWithDetail(size_t fromLevel);
    void reportProgress();

    TReportEngine &m_engine;
    const TReport &m_report;
    TPreparedReport &m_target;
    int m_pageCount;
    bool m_keepPages;
    int m_firstPage;
    int m_pagesMade = 0;
    double m_k; // pixels per millimetre of the recording

    TDataSet *m_master = nullptr;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Band *> m_titles, m_pageHeaders, m_columnHeaders, m_groupHeaders, m_details, m_subDetails, m_summaries,
        m_pageFooters;
    std::vector<TReportExpression *> m_masterTotals, m_subTotals;

    // Members are destroyed in reverse order: the painter first, then the recorder, then the page.
    // Keep this order, since a QPainter must not outlive the device it paints on.
    std::unique_ptr<TPreparedPage> m_page;
    std::unique_ptr<TPageRecorder> m_recorder;
    QPainter m_painter;
    QFont m_pageFont; // the font the page's recording set last
    bool m_pageFontSet = false;
    QSizeF m_sheet;
    double m_left = 0, m_contentTop = 0, m_contentBottom = 0, m_contentWidth = 0;
    double m_footerReserve = 0;
    double m_y = 0;
    bool m_pageFresh = true;
    bool m_inPageFooter = false;
    int m_column = 0;
    double m_columnTop = 0, m_columnBottom = 0;
    int m_record = -1; // the master record printed now, from 1
    int m_detailNumber = 0;
    TBandKind m_bandKind = TBandKind::Detail;
    int m_lastPercent = -1;
    int m_recordCount = 0;
};
