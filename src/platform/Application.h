// The running application: bringing it to the front and ending it.
#pragma once

#include <functional>

namespace zumi {

class Application {
 public:
  virtual ~Application() = default;
  virtual void activate() = 0;
  // Runs the termination handler once, then ends the event loop. Returns to the caller, which
  // must do nothing more.
  virtual void terminate() = 0;
  virtual void setTerminationHandler(std::function<void()> handler) = 0;
};

}  // namespace zumi
