// Test entry point: every test program runs headless and with a throw-away home folder,
// so no test can touch a real user's files or need a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Headless.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path home = MakeTemporaryHome();
    ConfigureHeadlessEnvironment(home);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
