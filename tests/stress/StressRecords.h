// Window registry records for stress tests, each sealed with a checksum over its content so that
// a reader can tell one complete write from a fragment or a mixture of two.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/Records.h"

namespace zumi::stress {

// The JSON text of record `id` as written for the `sequence`-th time: 1 to 16 projects under
// "/stress/<id>/<sequence>/", a padding key of varying length (so that writes differ in size),
// and the checksum of everything the decoder keeps as the agent's status.
std::string stressRecord(const std::string& id, int pid, double timeMs, std::uint64_t sequence);

// Whether a decoded record is one complete stress record: the checksum matches, and the target
// and every project folder name the record's id.
bool intactStressRecord(const WindowEntry& entry);

}  // namespace zumi::stress
