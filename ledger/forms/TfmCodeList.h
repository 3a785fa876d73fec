#pragma once

#include "app/dataforms/QFAbsDb.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TFDBEdit;
class TFDBGrid;
struct TCellColors;

// A column of the grid or an edit of the detail panel.
struct TCodeListField
{
    const char *Field;
    const char *Label;
    int Width = 80;
    const char *Beside = nullptr; // a field shown read-only beside the edit (a name of the code)
    const char *Group = nullptr;  // the caption of the group box the edit belongs to; none: no box
};

// What one code-list window shows: the rules are the data module's, the window only presents them.
struct TCodeListDescription
{
    const char *ClassName;
    const char *ObjectName;
    std::function<QString()> Caption; // asked at creation and when the company changes
    int AccessEntity = 0;             // 0: no rights check
    const char *ReportGroup = "";
    int DefaultView = 2; // grid only
    std::vector<TCodeListField> Columns;
    std::vector<TCodeListField> Edits;
};

// The list window of a code list: its grid and a detail panel of edits over one data source.
class TfmCodeList : public TfmAbsDb
{
    Q_OBJECT
public:
    // The window does not own Source unless it is given as OwnSource.
    TfmCodeList(const TCodeListDescription &description, TDataSource *source, std::unique_ptr<TDataSource> ownSource = {});
    ~TfmCodeList() override;

    const TCodeListDescription &Description() const { return m_description; }
    TFDBEdit *Edit(const QString &field) const;
    // Shows or hides a field's edit with its label.
    void SetFieldVisible(const QString &field, bool visible);

    int GetDefaultViewMode() const override { return m_description.DefaultView; }
    QString GetReportGroupName() const override { return QString::fromLatin1(m_description.ReportGroup); }
    void OnFirmaChanged() override;
    // Lets RowColors colour the rows the grid paints.
    void WireDataControls() override;

protected:
    void InitAccessEntity() override;
    // The colours of a row after the base's; the base leaves them.
    virtual void RowColors(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
    {
        (void)grid;
        (void)dataRow;
        (void)selected;
        (void)colors;
    }
    // Runs Read with the grid's data set on the row DataRow shows, wherever its cursor stands.
    static void ReadGridRow(TFDBGrid &grid, int dataRow, const std::function<void(TDataSet &)> &read);

private:
    TCodeListDescription m_description;
    std::unique_ptr<TDataSource> m_ownSource;
    std::vector<TFDBEdit *> m_edits;
    std::vector<QWidget *> m_rows; // the field widget of each edit's row
};
