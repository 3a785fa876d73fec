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
    explicit TestProgramRoot(const QString &root);
    ~TestProgramRoot();
    TestProgramRoot(const TestProgramRoot &) = delete;
    TestProgramRoot &operator=(const TestProgramRoot &) = delete;

    // The root's own database on the server; empty on local files.
    QString DatabaseName() const;
    // On the server: the root's database made again, from a template database instead of the image's.
    void UseDatabaseFrom(const QString &templateName);

private:
    QString m_root;
    std::unique_ptr<TestServerDatabase> m_database;
};
