// Random identifiers in the standard UUID text form.
#include "protocol/RandomId.h"

#include <uuid/uuid.h>

namespace zumi {

std::string randomUuid() {
  uuid_t value;
  uuid_generate_random(value);
  char text[37];
  uuid_unparse_upper(value, text);
  return text;
}

}  // namespace zumi
