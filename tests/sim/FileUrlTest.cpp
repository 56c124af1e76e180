// Tests of the file URLs written as window targets.
#include "catalog-sim/FileUrl.h"

#include <gtest/gtest.h>

namespace catalogsim {
namespace {

struct UrlCase {
  const char* name;
  std::string path;
  std::string url;
};

class FileUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTest, EncodesThePath) {
  EXPECT_EQ(fileUrl(GetParam().path), GetParam().url);
}

// Slashes and the characters - _ . ~ stay, while "#", "?" and "%" become %23, %3F and %25. Other
// text is encoded byte by byte in UTF-8 with uppercase hex, so one Cyrillic letter gives two
// escapes.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileUrlTest,
    testing::Values(
        UrlCase{"plain", "/home/user/project", "file:///home/user/project"},
        UrlCase{"unreserved_kept", "/a-b_c.d~e/F9", "file:///a-b_c.d~e/F9"},
        UrlCase{"root", "/", "file:///"}, UrlCase{"space", "/tmp/a b", "file:///tmp/a%20b"},
        UrlCase{"cyrillic_bytes", "/Новый проект",
                "file:///%D0%9D%D0%BE%D0%B2%D1%8B%D0%B9%20%D0%BF%D1%80%D0%BE%D0%B5%D0%BA%D1%82"},
        UrlCase{"url_delimiters", "/x#1?y%z", "file:///x%231%3Fy%25z"},
        UrlCase{"workspace_file", "/w/team.code-workspace", "file:///w/team.code-workspace"}),
    [](const testing::TestParamInfo<UrlCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace catalogsim
