// GoogleTest main with a QApplication on the offscreen platform, so that any
// test may use Qt (widgets included) without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include "IcuDoMotor.h"
#include "TestSupport.h"

int main(int argc, char **argv)
{
    testsupport::pastaIcu();
    testsupport::initProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::pastaPorCaso();
    const int resultado = RUN_ALL_TESTS();
    // A run whose every case skipped itself (cases run only as a child of
    // another, real-window cases without an X server) passed nothing: CTest
    // shows it as skipped, not passed.
    const ::testing::UnitTest &casos = *::testing::UnitTest::GetInstance();
    if (resultado == 0 && casos.skipped_test_count() > 0 && casos.successful_test_count() == 0)
        return 77;
    return resultado;
}
