#pragma once

#include "lib/util/SqlText.h"
#include "platform/db/TDataSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Kinds of fields; each offers its own operator templates, in its own order.
enum class TFilterFieldKind
{
    Memo,
    Text,
    Time,
    Date,
    Unknown,
    Boolean,
    Number
};

// One operator of a condition: the caption the user picks, how many values it takes, and the
// expression it stands for (":Field", ":Value", ":Value1", ":Value2" and the date names ":SYS…").
struct TFilterTemplate
{
    QString Caption;
    int Values = 1;
    QString Expression;
    QString Before; // put before the typed value
    QString After;  // put after the typed value
};

const QList<TFilterTemplate> &FilterTemplates();
const TFilterTemplate *FindFilterTemplate(const QString &caption);
// The templates a field of the kind offers, in their order (memo fields offer only the two null tests).
QList<const TFilterTemplate *> FilterTemplatesFor(TFilterFieldKind kind);

struct TFilterField
{
    QString Name;
    QString Label; // display label; the name when empty
    TFilterFieldKind Kind = TFilterFieldKind::Text;
};

// One condition: a field, an operator caption, the values as typed, whether it takes part, its
// indent level (a deeper level groups it with its neighbours) and how it joins the next condition.
struct TFilterCondition
{
    QString Field;
    QString Template;
    QString Value1;
    QString Value2;
    bool Checked = true;
    int Level = 0;
    bool Or = false; // joins the next condition with "nebo", else with "a"
};

// The filter box's condition list bound to the fields of one data set. The text form is our own
// (versioned JSON), so a saved text loads back into the same list in any later run; the outputs need
// only the text and the fields, never the editor.
class TFilterBox
{
public:
    explicit TFilterBox(QList<TFilterField> fields = {});

    const QList<TFilterField> &Fields() const { return m_fields; }
    const TFilterField *FindField(const QString &name) const;

    QList<TFilterCondition> Conditions;

    QString SaveToText() const;
    // Throws EConvertError for a text that is not a condition list of a known version.
    void LoadFromText(const QString &text);

    // The condition as the box shows it: label, caption and values, then "a"/"nebo" unless it is last.
    QString DisplayText(int index, bool last) const;

    // For the data layer's filter parser: fields bracketed, every value a literal between apostrophes
    // with its apostrophes doubled. Throws EConvertError for an unknown field or operator.
    QString FilterString(const QDate &today) const;
    // The same as an SQL condition without WHERE; every typed value and date is a bound value.
    // Throws EConvertError also for a value that does not fit its field (a bad date or number).
    TSqlText SqlWhere(const QDate &today) const;

private:
    QList<int> checkedIndexes() const;

    QList<TFilterField> m_fields;
};

// The readable Czech description of the checked conditions with their levels as parentheses.
QString DescribeFilterBox(const TFilterBox &box);

// The dates the ":SYS…" names of the templates stand for, relative to today (weeks begin on Monday).
QDate FilterSysDate(const QString &name, const QDate &today);

// Services on a text alone; an empty result on any fault, as a caller shows the filter as absent.
QString GetFilterStr(const QString &text, const QList<TFilterField> &fields, const QDate &today);
TSqlText GetFilterSqlWhere(const QString &text, const QList<TFilterField> &fields, const QDate &today);
QString GetFilterDescription(const QString &text, const QList<TFilterField> &fields);
QString GetEmptyFilterText();

// The fields of a data set as the box offers them, with their display labels and kinds.
QList<TFilterField> FilterFieldsOf(const TDataSet &dataSet);

TFilterOptions EncodeFilterOptions(bool caseSensitive, bool noPartialCompare);
void DecodeFilterOptions(TFilterOptions options, bool &caseSensitive, bool &noPartialCompare);
