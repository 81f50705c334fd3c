/*
 * Checks which environment variable decides the program directory, by passing ResolveProgramDir a
 * lookup over a fixed map instead of the real environment.
 */
#include "shell/program_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace bw {
namespace {

// The lambda keeps its own copy of the map, so it can outlive this call's argument.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ProgramDir, HomeVariableThenXdgDataThenTheDefault) {
  EXPECT_EQ(ResolveProgramDir(FakeEnv({{"BRACKWATER_HOME", "/b"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
            std::filesystem::path("/b"));
  EXPECT_EQ(ResolveProgramDir(FakeEnv({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
            std::filesystem::path("/x/brackwater"));
  EXPECT_EQ(ResolveProgramDir(FakeEnv({{"HOME", "/h"}})), std::filesystem::path("/h/.local/share/brackwater"));
}

}  // namespace
}  // namespace bw
