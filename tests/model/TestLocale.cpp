// Runs the model's tests in one collation locale, whatever the environment they start in.
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class EnglishCollation : public testing::Environment {
 public:
  // Before any test, so before the first comparison makes the collator.
  void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
};

[[maybe_unused]] testing::Environment* const kEnglishCollation =
    testing::AddGlobalTestEnvironment(new EnglishCollation);

}  // namespace
