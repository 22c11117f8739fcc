#pragma once
// The JSON value of the core: members keep the order they were written in,
// as the records, the backup file and JavaScript's objects do.

#include <nlohmann/json.hpp>

namespace quimbo {

using Json = nlohmann::ordered_json;

}  // namespace quimbo
