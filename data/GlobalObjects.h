#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TBoPrgParam;
class TCompanyObjects;

// The program-wide objects every part relies on: the sessions (inside the program parameters), the
// users with the user of this run, the companies, and the program parameters. The program creates the
// one set before anything else and frees it after everything else; the tests do the same.
class TGlobalObjects
{
public:
    // programDir and arguments as for the program parameters.
    TGlobalObjects(const QString &programDir, const QStringList &arguments);
    ~TGlobalObjects();
    TGlobalObjects(const TGlobalObjects &) = delete;
    TGlobalObjects &operator=(const TGlobalObjects &) = delete;

private:
    std::unique_ptr<TBoPrgParam> m_prgParam;
    std::unique_ptr<TCompanyObjects> m_companies;
};

std::unique_ptr<TGlobalObjects> CreateGlobalObjects(const QString &programDir, const QStringList &arguments);
