/*
 * Passes commands on marked records from a data-aware control to the TMarkedRows of the TFTable
 * behind its data source. Attach looks that table up and keeps a plain pointer to its marks, which
 * the other methods test before use. None of them looks it up again, so Attach must be called
 * whenever the data source or its data set changes.
 */
#include "lib/controls/InterfaceToMarkedRows.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

TDataControlMarkedRows::TDataControlMarkedRows(SourceOf source, Kind kind)
    : m_source(std::move(source))
    , m_kind(kind)
{
    // The source function is called already here, so it must be usable as soon as the adapter is
    // made.
    Attach();
}

TMarkedRows *TDataControlMarkedRows::Attach()
{
    TDataSource *source = m_source ? m_source() : nullptr;
    // A data set that is no TFTable, or none at all, leaves the adapter without marks and drops an
    // earlier pointer.
    auto *table = source ? dynamic_cast<TFTable *>(source->DataSet()) : nullptr;
    m_markedRows = table ? &table->MarkedRows() : nullptr;
    return m_markedRows;
}

QColor TDataControlMarkedRows::GetRowColor(const QColor &defaultColor)
{
    // An unattached control paints its rows as usual.
    if (m_markedRows && m_markedRows->IsCurrentMarked())
        return m_markedRows->MarkColor();
    return defaultColor;
}

void TDataControlMarkedRows::UnmarkAll()
{
    if (m_markedRows && m_markedRows->Count() > 0)
        m_markedRows->Clear();
}

void TDataControlMarkedRows::ToggleCurrent()
{
    if (m_markedRows)
        m_markedRows->ToggleCurrent();
}

void TDataControlMarkedRows::ClickMark(Qt::KeyboardModifiers shift)
{
    if (m_markedRows && m_kind == Grid)
        m_markedRows->ClickMark(shift);
}

void TDataControlMarkedRows::MarkRange(const TBookmark &anchor, const TBookmark &target)
{
    if (m_markedRows && m_kind == Grid)
        m_markedRows->MarkRange(anchor, target);
}

void TDataControlMarkedRows::Clear()
{
    // Unlike UnmarkAll, this does nothing for a field control.
    if (m_markedRows && m_kind == Grid)
        m_markedRows->Clear();
}

void TDataControlMarkedRows::DeleteMarked()
{
    if (m_markedRows)
        m_markedRows->DeleteMarked();
}

bool TDataControlMarkedRows::Next()
{
    return m_markedRows && m_markedRows->Next();
}

bool TDataControlMarkedRows::Prior()
{
    return m_markedRows && m_markedRows->Prior();
}

bool TDataControlMarkedRows::First()
{
    return m_markedRows && m_markedRows->First();
}

bool TDataControlMarkedRows::Last()
{
    return m_markedRows && m_markedRows->Last();
}

bool TDataControlMarkedRows::Bof()
{
    return m_markedRows && m_kind == Grid ? m_markedRows->Bof() : TInterfaceToMarkedRows::Bof();
}

bool TDataControlMarkedRows::Eof()
{
    // For a field control the base answers true, so a loop running until Eof ends at once.
    return m_markedRows && m_kind == Grid ? m_markedRows->Eof() : TInterfaceToMarkedRows::Eof();
}

int TDataControlMarkedRows::Count()
{
    return m_markedRows ? m_markedRows->Count() : 0;
}

bool TDataControlMarkedRows::IsCurrentMarked()
{
    return m_markedRows && m_markedRows->IsCurrentMarked();
}
