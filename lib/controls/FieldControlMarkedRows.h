#pragma once

#include "lib/controls/InterfaceToMarkedRows.h"

class TFieldControl;

// The field controls' way to the marks of the table behind their data source. Each control kind has its
// own name so that a command can tell where the marks came from; they behave alike.
class TEditMarkedRows : public TDataControlMarkedRows
{
public:
    explicit TEditMarkedRows(TFieldControl &control);
};

class TCbMarkedRows : public TDataControlMarkedRows
{
public:
    explicit TCbMarkedRows(TFieldControl &control);
};

class TRgMarkedRows : public TDataControlMarkedRows
{
public:
    explicit TRgMarkedRows(TFieldControl &control);
};
