// The label of a table's case as the name of its parameterised test.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zumi {

template <class Case>
std::string caseLabel(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.label;
}

}  // namespace zumi
