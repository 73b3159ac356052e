// Fonts and images need a GUI application object (offscreen in the tests).
#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

struct GuiApp : ::testing::Environment {
    void SetUp() override {
        static int argc = 1;
        static char name[] = "draw_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

const auto* const kGuiApp = ::testing::AddGlobalTestEnvironment(new GuiApp);

}  // namespace
