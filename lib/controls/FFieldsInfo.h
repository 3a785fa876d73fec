#pragma once

#include "platform/db/TDataSource.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class TTable;

// One field's user settings: its place in the sort order and its tab-stop and duplicate flags.
struct TFFieldsInfoItem
{
    QString FieldName;
    int OrderState = 0; // 0 none, 1 ascending, 2 descending
    bool Tabelator = false;
    bool Duplikace = false;
};

// The field metadata of a data form's dataset: tab stops, duplicate flags and the sort order, which it
// applies to the table through a matching index or the work index "PracIndex". Grids and labels that
// show the markers follow its signals.
class TFFieldsInfo : public QObject
{
    Q_OBJECT
public:
    explicit TFFieldsInfo(QObject *owner = nullptr);
    ~TFFieldsInfo() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    bool UseWrkQuery = false;
    std::function<void(TFFieldsInfo &)> OnReOrderDataSet;

    bool IsActive() const;
    TDataSet *DataSet() const;

    bool IsTabelator(const QString &fieldName) const;
    bool IsDuplikace(const QString &fieldName) const;
    void GetFieldFlags(const QString &fieldName, bool &duplikace, bool &tabelator) const;
    void SetTabelator(const QString &fieldName, bool value);
    void SetDuplikace(const QString &fieldName, bool value);
    void BatchSetTabelator(const QString &fieldName, bool value);
    void BatchSetDuplikace(const QString &fieldName, bool value);
    void SetFieldFlags(const QString &fieldName, bool duplikace, bool tabelator);
    int TabelatorCount() const;
    bool HasDuplikace() const;

    int GetOrder(const QString &fieldName, int &position) const;
    int NextOrderState(const QString &fieldName, bool append) const;
    void SetOrder(const QString &fieldName, int state, bool append);
    void ClearOrder();
    void RefreshOrderFromIndex();
    int OrderCount() const { return m_orderCount; }
    virtual void ReOrderDataSet();
    virtual bool ApplyIndex(TTable &table, const QString &fields, bool &changed, TIndexOptions options);

    int Count() const { return int(m_items.size()); }
    const TFFieldsInfoItem &Items(int index) const { return *m_items.at(index); }
    const TFFieldsInfoItem *FindItem(const QString &fieldName, int &index) const;

    void LayoutChanged();
    void RefreshControls();

Q_SIGNALS:
    // Every grid repaints its titles and every label re-reads its field and markers.
    void layoutChanged();
    // Every grid re-applies the tab stops of its columns.
    void tabStopsChanged();
    // The controls of one field repaint its markers.
    void fieldFlagsChanged(const QString &fieldName);

private:
    class Link;

    TFFieldsInfoItem *item(const QString &fieldName);
    TFFieldsInfoItem &requireItem(const QString &fieldName, const QString &assertion);
    TTable *table() const;
    void rebuildFieldList();
    void setOrderItem(const QString &fieldName, int state);
    bool orderMatchesIndex() const;
    struct OrderText
    {
        QString fields;
        TIndexOptions options;
        QString readable;
    };
    OrderText orderText() const;

    std::unique_ptr<Link> m_link;
    std::vector<std::unique_ptr<TFFieldsInfoItem>> m_items;
    int m_orderCount = 0;
    // Flags by field name, kept while the dataset is closed so that reopening restores them.
    QHash<QString, std::pair<bool, bool>> m_knownFlags; // tab stop, duplicate
};
