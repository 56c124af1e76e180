// One remembered answer of a pure function: the answer for the inputs of the last call, given
// again while the inputs stay equal. The inputs are compared whole, so the answer is always the
// one the function would give; the caller holds the memory and passes it in.
#pragma once

#include <optional>
#include <tuple>
#include <utility>

namespace zumi {

template <class Answer, class... Inputs>
class LastAnswer {
 public:
  // compute(inputs...), or the kept answer when the inputs equal those of the last call.
  template <class Compute>
  const Answer& operator()(Compute&& compute, const Inputs&... inputs) {
    if (!last_ || !(last_->inputs == std::tie(inputs...))) {
      last_.reset();
      last_.emplace(Last{{inputs...}, std::forward<Compute>(compute)(inputs...)});
    }
    return last_->answer;
  }

 private:
  struct Last {
    std::tuple<Inputs...> inputs;
    Answer answer;
  };
  std::optional<Last> last_;
};

}  // namespace zumi
