#include "tests/support/TestServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Every test executable runs with a QApplication on the offscreen platform, so that widget tests and
// headless tests share one main.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::unique_ptr<TestServer> server;
    try {
        server = TestServer::ApplyTestEngine();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The test server did not start: %s\n", e.what());
        return 1;
    }
    return RUN_ALL_TESTS();
}
