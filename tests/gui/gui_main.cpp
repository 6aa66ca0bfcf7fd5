#include <gtest/gtest.h>
#include <gtkmm/main.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests must work without a display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    Gtk::Main toolkit(argc, argv);
    return RUN_ALL_TESTS();
}
