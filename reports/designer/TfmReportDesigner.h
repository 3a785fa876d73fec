#pragma once

#include "platform/report/TReportDesign.h"
#include "reports/designer/DesignerData.h"

#include <QDialog>

#include <functional>

class QActionGroup;
class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QScrollArea;
class TDesignerProperties;
class TReportCanvas;

// "Návrh sestavy": a template edited on its bands, saved to its file; the report's data sets are offered
// to its controls, and the preview runs the edited template over them.
class TfmReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // `preview` shows the template as edited (over the report's data); empty: no preview.
    TfmReportDesigner(TReport report, QString path, TDesignDataSets dataSets,
                      std::function<void(const TReport &)> preview, QWidget *parent = nullptr);

    TReportDesign &Design() { return m_design; }
    TReportCanvas *Canvas() const { return m_canvas; }
    TDesignerProperties *Properties() const { return m_properties; }
    // The palette's tool: 0 selection, the designer's own kinds below 100, the own controls' codes.
    int Tool() const { return m_tool; }
    void SetTool(int code);
    QAction *ToolAction(int code) const;
    // Saves to the template file; false (after the message) when it cannot.
    bool Save();
    // Places a control of the current tool on the band at (x, y) mm; the tool goes back to selection.
    void Place(TBandRef band, double left, double top);
    // The property editing of a control: the own controls' dialogs first, else the property panel.
    void EditControl(TControlRef control);
    void AddBand(TBandKind kind);
    void PageSetup();

    QAction *acUlozit = nullptr;
    QAction *acZpet = nullptr;
    QAction *acZnovu = nullptr;
    QAction *acNahled = nullptr;
    QAction *acSmazat = nullptr;

    // Closing asks whether unsaved changes are to be saved first.
    void reject() override;

private:
    void changed();
    void selectionChanged();
    void updateCommands();

    TReportDesign m_design;
    QString m_path;
    TDesignDataSets m_dataSets;
    std::function<void(const TReport &)> m_preview;
    TReportCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    TDesignerProperties *m_properties = nullptr;
    QActionGroup *m_tools = nullptr;
    QCheckBox *m_snap = nullptr;
    QDoubleSpinBox *m_grid = nullptr;
    QCheckBox *m_frames = nullptr;
    int m_tool = 0;
};
