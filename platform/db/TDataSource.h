#pragma once

#include "platform/db/TDataSet.h"

#include <QList>

#include <functional>

class TDataSource;

// What a control (or a detail table) bound to a data source is told: the steps a subclass overrides.
class TDataLink
{
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;
    bool Active() const { return m_active; }
    bool Editing() const { return m_editing; }
    bool ReadOnly = false;
    bool Edit(); // puts the dataset in edit state through the data source; true when editing
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance)
    {
        (void)distance;
        DataSetChanged();
    }
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField *field) { (void)field; }
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    void dataEvent(TDataEvent event, TField *field);
    void updateState();

    TDataSource *m_source = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_updating = false;
};

// The link of a control that shows one field: it finds the field by name whenever the dataset opens or
// changes its layout, tells the control when the field's value changes and asks it for the edited value
// when the record is written.
class TFieldDataLink : public TDataLink
{
public:
    const QString &FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    TField *Field() const { return m_field; }
    bool CanModify() const;
    bool Modified() const { return m_modified; }
    // The control's text differs from the field now; set when the user types, cleared on every reload.
    void SetModified() { m_modified = true; }
    // Throws the edits away and reloads the control from the field.
    void Reset();

    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;
    std::function<void()> OnEditingChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void UpdateData() override;

private:
    void updateField();

    QString m_fieldName;
    TField *m_field = nullptr;
    bool m_modified = false;
};

class TDataSource
{
public:
    explicit TDataSource(TDataSet *dataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource &) = delete;
    TDataSource &operator=(const TDataSource &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool AutoEdit = true;
    TDataSetState State() const { return m_state; }
    void Edit(); // when AutoEdit is on and the dataset browses

    std::function<void(TDataSource &, TField *)> OnDataChange;
    std::function<void(TDataSource &)> OnStateChange;
    std::function<void(TDataSource &)> OnUpdateData;

    // From the dataset.
    void DataEvent(TDataEvent event, TField *field);
    void dataSetDestroyed();

private:
    friend class TDataLink;
    void updateState();
    void notifyLinks(TDataEvent event, TField *field);

    TDataSet *m_dataSet = nullptr;
    bool m_enabled = true;
    TDataSetState m_state = dsInactive;
    QList<TDataLink *> m_links;
};
