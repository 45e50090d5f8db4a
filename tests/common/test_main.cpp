// Test main: a QApplication on the offscreen platform, then every test of the program.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KX7300 Viewer");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
