#pragma once

#include "lib/search/FilterBox.h"

#include <QTableWidget>

// The condition list of a filter as the user edits it: one row per condition with its check mark,
// field, operator, values and the word joining it to the next one; the level indents the field. The
// last row only invites a new condition.
class TFilterBoxEdit : public QTableWidget
{
    Q_OBJECT
public:
    static inline const QString AddText = QStringLiteral("<Klepnutím nebo klávesou Insert přidáte podmínku>");

    explicit TFilterBoxEdit(QWidget *parent = nullptr);

    // The fields offered; the box keeps its conditions.
    void SetFields(const QList<TFilterField> &fields);
    TFilterBox Box() const;
    void SetBox(const TFilterBox &box);
    QString SaveToText() const { return Box().SaveToText(); }
    // Throws EConvertError for a text that is no condition list.
    void LoadFromText(const QString &text);

    void AddCondition(const TFilterCondition &condition = {});
    void DeleteCondition(int row);
    void Indent(int row, int delta);
    void UncheckAll();
    void ClearConditions();
    int ConditionCount() const { return rowCount() - 1; }

Q_SIGNALS:
    void conditionsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setRow(int row, const TFilterCondition &condition);
    TFilterCondition condition(int row) const;
    void fillOperators(int row, const QString &field, const QString &selected);
    void addRow();
    void changed();

    QList<TFilterField> m_fields;
    QList<int> m_levels;
    bool m_loading = false;
};
