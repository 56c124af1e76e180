// One remembered answer of a pure function: the answer for the inputs of the last call, given
// again while the inputs stay equal. The inputs are compared whole, so the answer is always the
// one the function would give; the caller holds the memory and passes it in. Every answer the
// program keeps from one tick to the next is kept this way.
#pragma once

#include <optional>
#include <tuple>
#include <utility>

namespace zumi {

template <class Answer, class... Inputs>
class LastAnswer {
 public:
  // compute(inputs...), or the kept answer when the inputs equal those of the last call. Inputs
  // passed as temporaries are moved into the memory rather than copied.
  template <class Compute, class... Given>
  const Answer& operator()(Compute&& compute, Given&&... inputs) {
    static_assert(sizeof...(Given) == sizeof...(Inputs), "one value for each input");
    if (!last_ || !(last_->inputs == std::tie(inputs...))) {
      last_.reset();
      Answer answer = std::forward<Compute>(compute)(std::as_const(inputs)...);
      last_.emplace(Last{{std::forward<Given>(inputs)...}, std::move(answer)});
    }
    return last_->answer;
  }

  // The answer of the last call, whatever its inputs were; null before the first.
  const Answer* kept() const { return last_ ? &last_->answer : nullptr; }

 private:
  struct Last {
    std::tuple<Inputs...> inputs;
    Answer answer;
  };
  std::optional<Last> last_;
};

}  // namespace zumi
