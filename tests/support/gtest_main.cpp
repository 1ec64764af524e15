// GoogleTest main with a QApplication on the offscreen platform, so that any
// test may use Qt (widgets included) without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char **argv)
{
    testsupport::initProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::pastaPorCaso();
    return RUN_ALL_TESTS();
}
