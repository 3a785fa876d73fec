#pragma once

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Writes every event, system event, step and question of a table into one list, in the order they run.
class EventLog
{
public:
    void attach(TFTable &table);
    void add(const QString &entry) { m_entries << entry; }
    const QStringList &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QStringList m_entries;
};

// A table that also logs its write and its flush, and can be told that the flush fails.
class LoggedTable : public TFTable
{
public:
    LoggedTable(TDatabase *db, EventLog &log)
        : TFTable(db)
        , m_log(log)
    {}
    bool FailFlush = false;

protected:
    void InternalPost() override;
    void SaveChanges() override;

private:
    EventLog &m_log;
};

// Message boxes that answer from a script and note each question in the event log.
class LoggedMessages : public ScriptedMessages
{
public:
    explicit LoggedMessages(EventLog &log)
        : m_log(log)
    {}
    int Show(const MessageRequest &request) override;

private:
    EventLog &m_log;
};

// A data folder with the table of documents: DoklRada A5 and DoklCislo I (the primary key), Castka $,
// Text A20, Datum D, Hotovo L; index ixCastka.
class ControlsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<LoggedTable> makeTable();
    void addDoc(TFTable &t, const QString &rada, int cislo, double castka = 0);
    static QStringList keys(TFTable &t); // "FV12" for every record in the table's order

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    EventLog log;
    LoggedMessages messages{log};
};
