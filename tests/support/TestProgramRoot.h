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

private:
    std::unique_ptr<TestServerDatabase> m_database;
};
