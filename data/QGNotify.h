#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class TDataSet;
class TDataSource;
class TField;

// What a data form receives from the notifier of a data source it follows. The data-form base of the
// form framework implements it; the notifier only knows this interface.
class TNotifyReceiver
{
public:
    virtual ~TNotifyReceiver() = default;
    virtual QString NotifyName() const = 0; // the form's component name, for the consistency checks
    virtual void NotifyDataChange(TDataSource &sender, TField *field)
    {
        (void)sender;
        (void)field;
    }
    virtual void NotifyStateChange(TDataSource &sender) { (void)sender; }
    virtual void NotifyAfterScroll(TDataSet &dataSet) { (void)dataSet; }
    virtual void NotifyAfterInsert(TDataSet &dataSet) { (void)dataSet; }
    virtual void NotifyAfterDelete(TDataSet &dataSet) { (void)dataSet; }
};

enum THookType : int
{
    htDataChange = 0,
    htStateChange = 1,
    htAfterScroll = 2,
    htAfterInsert = 3,
    htAfterDelete = 4
};

// Registration masks: one bit per hook type.
constexpr std::uint8_t hmDataChange = 1;
constexpr std::uint8_t hmStateChange = 2;
constexpr std::uint8_t hmAfterScroll = 4;
constexpr std::uint8_t hmAfterInsert = 8;
constexpr std::uint8_t hmAfterDelete = 16;

// The forms registered for one hook type, in registration order (not owned). The last position found
// is remembered, so registering and removing one form for several hook types in a row searches once.
class TFormList
{
public:
    int IndexOf(TNotifyReceiver *form);
    void Add(TNotifyReceiver *form) { m_items.append(form); }
    void Delete(int index);
    int Count() const { return int(m_items.size()); }
    TNotifyReceiver *Items(int index) const { return m_items.at(index); }
    QList<TNotifyReceiver *> Snapshot() const { return m_items; }
    int LastIndex = -1;

private:
    QList<TNotifyReceiver *> m_items;
};

// Takes over five events of one data source (and its data set) and fans each out to every registered
// form, then calls the handler that was there before.
class TNotifyEvents
{
public:
    explicit TNotifyEvents(TDataSource *dataSource);
    ~TNotifyEvents();
    TNotifyEvents(const TNotifyEvents &) = delete;
    TNotifyEvents &operator=(const TNotifyEvents &) = delete;

    TDataSource *DataSource() const { return m_dataSource; }
    // The notifier that took over the data source's events; null when none did.
    static TNotifyEvents *Of(const TDataSource *dataSource);

    void AddHooks(TNotifyReceiver *form, std::uint8_t mask);
    void RemoveHooks(TNotifyReceiver *form, std::uint8_t mask);
    void AddHook(TNotifyReceiver *form, int hookType);
    void RemoveHook(TNotifyReceiver *form, int hookType);

private:
    TFormList &list(int hookType);
    bool controlsDisabled() const;
    // Calls every form still registered when its turn comes: a form may leave (or close another) while
    // being notified.
    void fanOut(TFormList &forms, const std::function<void(TNotifyReceiver &)> &call);
    void restoreEvents();

    TDataSource *m_dataSource;
    TDataSet *m_dataSet; // taken at creation: a data set assigned later is not hooked
    TFormList m_lists[5];
    std::function<void(TDataSource &, TField *)> m_savedOnDataChange;
    std::function<void(TDataSource &)> m_savedOnStateChange;
    std::function<void(TDataSet &)> m_savedAfterScroll;
    std::function<void(TDataSet &)> m_savedAfterInsert;
    std::function<void(TDataSet &)> m_savedAfterDelete;
};
