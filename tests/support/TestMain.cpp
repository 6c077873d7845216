// Test entry point: every test program runs headless and with a throw-away home folder,
// so no test can touch a real user's files or need a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "support/Headless.h"

namespace {

// Every test starts with the empty data folder of a new player, as it does when run alone: a save
// or options file left by an earlier test in the same program would change what a start shows.
class FreshDataFolder : public testing::EmptyTestEventListener {
public:
    explicit FreshDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void OnTestStart(const testing::TestInfo&) override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path home = MakeTemporaryHome();
    ConfigureHeadlessEnvironment(home);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolder(home / ".local/share/Ostrel"));
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
