#pragma once

#include "platform/report/TReportModel.h"

#include <vector>

// Where a band sits: its index in the report and how deep in its chain of child bands (0: the band).
struct TBandRef
{
    int Band = -1;
    int Child = 0;
    bool operator==(const TBandRef &) const = default;
    bool IsValid() const { return Band >= 0; }
};

// Where a control sits: its band and its index there.
struct TControlRef
{
    TBandRef Band;
    int Control = -1;
    bool operator==(const TControlRef &) const = default;
    bool IsValid() const { return Band.IsValid() && Control >= 0; }
};

// The designer's operations on a report: each change is one step that can be undone and redone, and a
// control's locks refuse the operations they name (false, nothing changed). The designer edits this one
// model, which the template file saves and the engine prints.
class TReportDesign
{
public:
    explicit TReportDesign(TReport report);

    const TReport &Report() const { return m_report; }
    const TReportBand *Band(TBandRef ref) const;
    const TReportControl *Control(TControlRef ref) const;
    // Every band in print order of the template, child bands right after their band.
    std::vector<TBandRef> Bands() const;

    // Adds the control to the band; an empty or taken name becomes the kind's next free name. The new
    // control's place, invalid when the band does not exist.
    TControlRef AddControl(TBandRef band, TReportControl control);
    // Refused by `BlockMove`; positions below 0 become 0.
    bool MoveControl(TControlRef ref, double left, double top);
    // Refused by `BlockResize`; sizes below 0 become 0.
    bool ResizeControl(TControlRef ref, double width, double height);
    // Refused by `BlockDelete`.
    bool DeleteControl(TControlRef ref);
    // Every property but the place and size (which Move and Resize own). Refused by `BlockEdit`, and by
    // `BlockChange` when the content (text, expression, data set or field) would change.
    bool ChangeControl(TControlRef ref, const TReportControl &changed);

    // A new band of the kind at its place in print order; a child band goes under `parent`.
    TBandRef AddBand(TBandKind kind, TBandRef parent = {});
    bool SetBandHeight(TBandRef ref, double height);
    // Every property but the controls and the child band.
    bool ChangeBand(TBandRef ref, const TReportBand &changed);
    // Refused when one of its controls (or of its child bands) is locked against deleting.
    bool DeleteBand(TBandRef ref);
    void SetPage(const TReportPage &page);
    void SetReportProperties(const QString &title, const QString &dataSet, const TReportFont &font);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();
    // Whether the report differs from what was last saved (or loaded).
    bool IsModified() const { return !(m_report == m_saved); }
    void MarkSaved() { m_saved = m_report; }

    // The kind's next free control name in this report ("QRLabel1", "FqrBarCode2", …).
    QString NewControlName(TControlKind kind) const;

private:
    TReportBand *band(TBandRef ref);
    TReportControl *control(TControlRef ref);
    // Keeps the state before a change for undo; the redo steps are dropped.
    void remember();

    TReport m_report;
    TReport m_saved;
    std::vector<TReport> m_undo;
    std::vector<TReport> m_redo;
};

// A length moved to the nearest point of the grid; a grid of 0 leaves it.
double SnapToGrid(double mm, double grid);
