#pragma once

class QWidget;
class TFFieldsInfo;
class TField;
class TInterfaceToMarkedRows;

// What a command needs of the data control the user is in: its marked-rows adapter, its field metadata
// and its field (for a grid, the selected one).
struct TControlDataInfo
{
    QWidget *Control = nullptr; // the data control itself, after a grid's or radio group's child stood for it
    TInterfaceToMarkedRows *MarkedRows = nullptr;
    TFFieldsInfo *FieldsInfo = nullptr;
    TField *Field = nullptr;
};

// For a data grid, field edit, check box or radio group (a child of a grid or radio group counts as its
// parent); all empty for other controls and for nil.
TControlDataInfo GetControlDataInfo(QWidget *control);
// The same for the control that has the focus in the application.
TControlDataInfo GetActiveControlDataInfo();
