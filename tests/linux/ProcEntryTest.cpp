// Tests of parsing /proc entries.
//
// Stat lines, entry names, NUL-separated lists, helper and Node.js processes, replaced executables.
#include "backends/linux/ProcEntry.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

using namespace std::string_literals;

// A stat line with everything after the state zero except the start time.
std::string statLine(const std::string& command, char state, const std::string& startTime) {
  // The line opens with fields 1 to 3: pid, command in parentheses, state. The loop then adds
  // fields 4 to 21, eighteen zeros, so the start time lands in field 22.
  std::string line = "1234 (" + command + ") " + state;
  for (int field = 4; field < 22; ++field) line += " 0";
  // More fields follow the start time, so a parser that simply took the last number would fail.
  return line + " " + startTime + " 4096 0\n";
}

struct StatCase {
  // The name becomes part of the test's name, where GoogleTest accepts no spaces or punctuation.
  const char* name;
  std::string text;
  std::optional<ProcStat> expected;
};

class ParseProcStat : public ::testing::TestWithParam<StatCase> {};

TEST_P(ParseProcStat, ReadsStateAndStartTime) {
  EXPECT_EQ(parseProcStat(GetParam().text), GetParam().expected);
}

// The command may itself hold spaces and parentheses: "1234 (a) b (c) R" gives state R only if the
// command is taken to end at the last closing parenthesis. The large start time is the greatest
// 64-bit unsigned value, so a signed type would not do. A line that ends before field 22, or has
// trailing letters in it, gives no result at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseProcStat,
    ::testing::Values(StatCase{"Plain", statLine("code", 'S', "5678"), ProcStat{'S', 5678}},
                      StatCase{"CommandWithSpacesAndParentheses", statLine("a) b (c", 'R', "99"),
                               ProcStat{'R', 99}},
                      StatCase{"Zombie", statLine("code", 'Z', "1"), ProcStat{'Z', 1}},
                      StatCase{"LargeStartTime", statLine("code", 'S', "18446744073709551615"),
                               ProcStat{'S', 18446744073709551615ULL}},
                      StatCase{"Truncated", "1234 (code) S 1 2 3", std::nullopt},
                      StatCase{"NoCommand", "1234 code S", std::nullopt},
                      StatCase{"StartTimeNotANumber", statLine("code", 'S', "12x"), std::nullopt},
                      StatCase{"Empty", "", std::nullopt}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(HasEnded, ZombiesAndDeadProcesses) {
  EXPECT_TRUE(hasEnded({'Z', 0}));
  EXPECT_TRUE(hasEnded({'X', 0}));
  EXPECT_FALSE(hasEnded({'S', 0}));
  EXPECT_FALSE(hasEnded({'R', 0}));
}

// "012" is refused although it reads as a number, so each process has one spelling. "99999999999"
// is refused because it does not fit an int, rather than being cut down to some other pid.
TEST(ProcessIdFromName, OnlyPositiveDecimalNumbers) {
  EXPECT_EQ(processIdFromName("1"), 1);
  EXPECT_EQ(processIdFromName("4194304"), 4194304);
  EXPECT_EQ(processIdFromName("self"), std::nullopt);
  EXPECT_EQ(processIdFromName("0"), std::nullopt);
  EXPECT_EQ(processIdFromName("012"), std::nullopt);
  EXPECT_EQ(processIdFromName("12a"), std::nullopt);
  EXPECT_EQ(processIdFromName("99999999999"), std::nullopt);
  EXPECT_EQ(processIdFromName(""), std::nullopt);
}

// The final newline is optional, but the count of fields is strict: a missing or empty fifth field
// and a sixth one both give nothing.
TEST(NewestProcessId, FifthFieldOfTheLoadLine) {
  EXPECT_EQ(newestProcessId("0.20 0.18 0.12 1/80 11206\n"), 11206);
  EXPECT_EQ(newestProcessId("0.20 0.18 0.12 1/80 11206"), 11206);
  EXPECT_EQ(newestProcessId("0.20 0.18 0.12 1/80"), std::nullopt);
  EXPECT_EQ(newestProcessId("0.20 0.18 0.12 1/80 "), std::nullopt);
  EXPECT_EQ(newestProcessId("0.20 0.18 0.12 1/80 11206 7"), std::nullopt);
  EXPECT_EQ(newestProcessId(""), std::nullopt);
}

// The s suffix keeps the NULs inside the literal; a plain one would end at the first. A NUL closes
// an entry, so the last one adds no empty string, while two in a row do enclose one, and a last
// entry without its NUL still counts.
TEST(NulSeparated, SplitsAtEachNul) {
  EXPECT_EQ(nulSeparated("code\0--type=gpu\0"s), (std::vector<std::string>{"code", "--type=gpu"}));
  EXPECT_EQ(nulSeparated("a\0\0b"s), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(nulSeparated(""), std::vector<std::string>{});
}

// The equals sign belongs to the prefix, which is why "--typed=x" does not match.
TEST(IsHelperProcess, AnArgumentBeginningWithType) {
  EXPECT_TRUE(isHelperProcess({"/usr/share/code/code", "--type=renderer", "--lang=ru"}));
  EXPECT_FALSE(isHelperProcess({"/usr/share/code/code", "--new-window", "/p"}));
  EXPECT_FALSE(isHelperProcess({"/usr/share/code/code", "--typed=x", "-type=x"}));
  EXPECT_FALSE(isHelperProcess({"--type=renderer"}));  // the program name is not an argument
  EXPECT_FALSE(isHelperProcess({}));
}

// The name has to start the entry and be followed directly by the equals sign, so a longer name on
// either side does not match.
TEST(RunsAsNode, ElectronRunAsNodeSetAndNotEmpty) {
  EXPECT_TRUE(runsAsNode({"HOME=/home/u", "ELECTRON_RUN_AS_NODE=1"}));
  EXPECT_FALSE(runsAsNode({"ELECTRON_RUN_AS_NODE="}));
  EXPECT_FALSE(runsAsNode({"XELECTRON_RUN_AS_NODE=1", "ELECTRON_RUN_AS_NODE_X=1"}));
  EXPECT_FALSE(runsAsNode({}));
}

// The mark counts only at the end of the path; a directory that has it in its name keeps it.
TEST(WithoutDeletedMark, DropsTheKernelMarkOnly) {
  EXPECT_EQ(withoutDeletedMark("/usr/share/code/code (deleted)"), "/usr/share/code/code");
  EXPECT_EQ(withoutDeletedMark("/usr/share/code/code"), "/usr/share/code/code");
  EXPECT_EQ(withoutDeletedMark("/opt/app (deleted)/code"), "/opt/app (deleted)/code");
}

}  // namespace
}  // namespace zumi
