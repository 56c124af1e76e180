// Random request ids from libuuid.
#include "creation/RequestId.h"

#include <uuid/uuid.h>

namespace zumi {

std::string newRequestId() {
  uuid_t uuid;
  uuid_generate_random(uuid);
  char text[37];  // 36 characters and the terminating NUL
  uuid_unparse_upper(uuid, text);
  return std::string(text);
}

}  // namespace zumi
