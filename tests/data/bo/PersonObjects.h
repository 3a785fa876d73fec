#pragma once

#include "data/bo/TBo.h"
#include "data/bo/TDb.h"
#include "data/bo/TDbList.h"
#include "data/bo/TIdList.h"
#include "data/bo/TTblInfo.h"

#include <QString>

#include <memory>

// A small business object over the table OSOBY of a test folder: Id, Jmeno A30, Castka N, Poznamka M.
class TDbOsoba : public TDb
{
public:
    explicit TDbOsoba(QString folder)
        : m_folder(std::move(folder))
    {}

    int NewId() override { return int(MaxOf(QStringLiteral("Id"))) + 1; }
    void Delete(int id) override;
    std::unique_ptr<TTblInfo> GetTableInfo() const override;
    QString GetTableName() const override { return QStringLiteral("OSOBY.DB"); }
    QString GetDatabaseFolder() const override { return m_folder; }
    void BeginLoad() override { ++beginLoads; }
    void EndLoad() override { ++endLoads; }

    bool Read(int id, QString &jmeno, double &castka, QString &poznamka);
    // Replaces the row of the id, or stores a new row when id is 0; the id stored, or -1.
    int Write(int id, const QString &jmeno, double castka, const QString &poznamka);

    int loads = 0;
    int beginLoads = 0;
    int endLoads = 0;
    int failLoadOfId = 0;         // a load of this id throws
    bool failAfterDelete = false; // a write fails between removing the old row and storing the new one

private:
    QString m_folder;
};

class TBoOsoba : public TBo
{
public:
    explicit TBoOsoba(TDb *db)
        : TBo(db)
    {}

    void Assign(const TBo &source) override;
    bool SameAs(const TBo &other) const override;
    int Save() override;
    void Load() override;

    QString Jmeno;
    double Castka = 0;
    QString Poznamka;

private:
    TDbOsoba &db() const { return static_cast<TDbOsoba &>(*Db()); }
};

class TdbOsoby : public TDbList
{
public:
    explicit TdbOsoby(QString folder)
        : m_folder(std::move(folder))
    {}

    QString GetDatabaseFolder() const override { return m_folder; }
    QString GetTableName() const override { return QStringLiteral("OSOBY.DB"); }
    std::unique_ptr<TIdList> GetAllIds();

private:
    QString m_folder;
};
