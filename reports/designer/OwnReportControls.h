#pragma once

#include "platform/report/TReportModel.h"
#include "reports/designer/DesignerData.h"

#include <QDialog>

#include <memory>
#include <optional>

// The program's own controls in the designer: the three tools that place them, and their property
// dialogs, which the designer asks for before it opens its own property editing.

// Tool codes of the designer's palette for the own controls.
enum TOwnTool : int
{
    ToolDBBarcode = 101,
    ToolBarcode = 102,
    ToolRoundRect = 103
};

// One screen pixel of the designer in millimetres; the own controls' sizes are given in pixels.
constexpr double DesignPixelMm = 25.4 / 96.0;

// The control a tool places at (x, y) mm of its band. A data-aware bar code takes the report's first
// data set; without one the user is told "No Databases Available" and nothing is placed. Any other
// code places nothing.
std::optional<TReportControl> CreateOwnControl(int toolCode, const TDesignDataSets &dataSets, double x, double y);

// A property dialog of an own control; Result is the control as the dialog leaves it after OK.
class TOwnControlDialog : public QDialog
{
public:
    using QDialog::QDialog;
    virtual TReportControl Result() const = 0;
};

// Opens the kind's own dialog to edit the control; nullptr for a control that is not one of the own
// ones, so that the designer edits it in its own way.
std::unique_ptr<TOwnControlDialog> OwnPropertyDialog(const TReportControl &control, const TDesignDataSets &dataSets,
                                                     QWidget *parent);
