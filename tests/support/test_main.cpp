// The one main of every test program, on the offscreen platform (also while ctest discovers
// the tests at build time, when no display exists), then GoogleTest. Programs that test
// widgets get a QApplication; the core's own tests a QGuiApplication (fonts and metrics
// without widgets), so a widget dependency in the core fails to link there.
#ifdef NORVU_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
