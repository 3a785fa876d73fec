#pragma once

#include "tests/support/TestServer.h"

#include <QString>

#include <memory>

// A fresh root for a test that starts the program on it, with the data image that the program builds at
// its first start already in place: built once per test program and copied into each root (on the server
// as a database of the test's own, made from the image's), so that each test does not build it again.
// Building the image is not what these tests test (the schema's own tests do).
class TestProgramRoot
{
public:
    // Where the root's data come from: the data image, or (Later) a company image copied in before the
    // program first runs on the root (on the server UseDatabaseFrom gives its database). A root that is to
    // hold a company image's copy is not made from the data image first: the copy brings it along, and on
    // the server each database made and dropped costs seconds.
    enum class Database
    {
        FromImage,
        Later
    };
    // Whether the root's database on the server holds the company templates (CompanyTemplates.h): only a
    // test that makes a company (a new one, an example, a new period) needs them.
    enum class Templates
    {
        LeftOut,
        Kept
    };
    explicit TestProgramRoot(const QString &root, Database database = Database::FromImage,
                             Templates templates = Templates::LeftOut);
    ~TestProgramRoot();
    TestProgramRoot(const TestProgramRoot &) = delete;
    TestProgramRoot &operator=(const TestProgramRoot &) = delete;

    // The root's own database on the server; empty on local files.
    QString DatabaseName() const;
    // On the server: the root's database made again, from a template database instead of the image's.
    void UseDatabaseFrom(const QString &templateName);
    bool KeepsTemplates() const { return m_templates == Templates::Kept; }
    // Before the database of a root made Later is given: it will hold the templates, for a test that makes
    // a company in it (a second one, an imported one, a new period).
    void KeepTemplates() { m_templates = Templates::Kept; }

private:
    QString m_root;
    bool m_onServer = false;
    Templates m_templates;
    std::unique_ptr<TestServerDatabase> m_database;
};

// The data image put in place in Root's program data, for a test that only needs it there (one that
// builds it or has the program build it at its first start, not testing the building): on local files
// only, where it is a copy of the files. On the server the image's tables live in the root's database,
// so nothing is copied: answers false, and the test builds it there as before.
bool CopyDataImage(const QString &root);
