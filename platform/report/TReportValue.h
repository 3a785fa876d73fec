#pragma once

#include <QString>
#include <QtGlobal>

enum class TValueKind
{
    Integer,
    Float,
    Text,
    Boolean,
    Error
};

// One value of a report expression: an argument or a result. An error may carry a text.
struct TReportValue
{
    TValueKind Kind = TValueKind::Error;
    qint32 Int = 0;
    double Float = 0;
    bool Bool = false;
    QString Text; // the text, or the error's text

    static TReportValue integer(qint32 v)
    {
        TReportValue r;
        r.Kind = TValueKind::Integer;
        r.Int = v;
        return r;
    }
    static TReportValue number(double v)
    {
        TReportValue r;
        r.Kind = TValueKind::Float;
        r.Float = v;
        return r;
    }
    static TReportValue text(const QString &v)
    {
        TReportValue r;
        r.Kind = TValueKind::Text;
        r.Text = v;
        return r;
    }
    static TReportValue boolean(bool v)
    {
        TReportValue r;
        r.Kind = TValueKind::Boolean;
        r.Bool = v;
        return r;
    }
    static TReportValue error(const QString &why = {})
    {
        TReportValue r;
        r.Text = why;
        return r;
    }

    bool isNumber() const { return Kind == TValueKind::Integer || Kind == TValueKind::Float; }
    bool isError() const { return Kind == TValueKind::Error; }
    double toNumber() const { return Kind == TValueKind::Integer ? double(Int) : Float; }
    // The value as printed without a mask.
    QString toText() const;
};
