#pragma once

#include "platform/db/TDataSet.h"

#include <QColor>

#include <functional>

class TDataSource;
class TMarkedRows;

// The one way in which commands reach the marked records of the active grid or field control, whatever
// its class. This base answers for a control without marks.
class TInterfaceToMarkedRows
{
public:
    virtual ~TInterfaceToMarkedRows() = default;

    bool IsAttached() const { return m_markedRows != nullptr; }
    virtual TMarkedRows *Attach() { return nullptr; }
    virtual QColor GetRowColor(const QColor &defaultColor) { return Qt::yellow; }
    virtual void UnmarkAll() {}
    virtual void ToggleCurrent() {}
    virtual void ClickMark(Qt::KeyboardModifiers shift) {}
    virtual void MarkRange(const TBookmark &anchor, const TBookmark &target) {}
    virtual void Clear() {}
    virtual void DeleteMarked() {}
    virtual bool Next() { return false; }
    virtual bool Prior() { return false; }
    virtual bool First() { return false; }
    virtual bool Last() { return false; }
    virtual bool Bof() { return false; }
    virtual bool Eof() { return true; }
    virtual int Count() { return 0; }
    virtual bool IsCurrentMarked() { return false; }

protected:
    TMarkedRows *m_markedRows = nullptr;
};

// The adapter of a data-aware control: it reaches the marks of the table behind the control's data
// source. Only a grid takes the mouse rules and the walk's position flags; the field controls leave
// those to the base.
class TDataControlMarkedRows : public TInterfaceToMarkedRows
{
public:
    enum Kind
    {
        FieldControl,
        Grid
    };
    using SourceOf = std::function<TDataSource *()>;

    TDataControlMarkedRows(SourceOf source, Kind kind);

    TMarkedRows *Attach() override;
    QColor GetRowColor(const QColor &defaultColor) override;
    void UnmarkAll() override;
    void ToggleCurrent() override;
    void ClickMark(Qt::KeyboardModifiers shift) override;
    void MarkRange(const TBookmark &anchor, const TBookmark &target) override;
    void Clear() override;
    void DeleteMarked() override;
    bool Next() override;
    bool Prior() override;
    bool First() override;
    bool Last() override;
    bool Bof() override;
    bool Eof() override;
    int Count() override;
    bool IsCurrentMarked() override;

private:
    SourceOf m_source;
    Kind m_kind;
};
