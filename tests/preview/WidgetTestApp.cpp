// Widgets need an application object (offscreen in the tests).
#include <gtest/gtest.h>

#include <QApplication>

namespace {

struct WidgetApp : ::testing::Environment {
    void SetUp() override {
        static int argc = 1;
        static char name[] = "preview_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

const auto* const kWidgetApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

}  // namespace
