/*
 * Gives each kind of field control its access to marked rows, differing in type only.
 */
#include "lib/controls/FieldControlMarkedRows.h"

#include "platform/ui/TFieldControl.h"

namespace {

TDataControlMarkedRows::SourceOf sourceOf(TFieldControl &control)
{
    // Asks the control at each call, so a later change of data source is seen; the control must
    // outlive the function.
    return [&control] { return control.DataSource(); };
}

} // namespace

TEditMarkedRows::TEditMarkedRows(TFieldControl &control)
    : TDataControlMarkedRows(sourceOf(control), FieldControl)
{}

TCbMarkedRows::TCbMarkedRows(TFieldControl &control)
    : TDataControlMarkedRows(sourceOf(control), FieldControl)
{}

TRgMarkedRows::TRgMarkedRows(TFieldControl &control)
    : TDataControlMarkedRows(sourceOf(control), FieldControl)
{}
