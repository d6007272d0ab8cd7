#pragma once
// The shared layouts of the small birds, looked up by their exact key.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// The layout stored under exactly `key`, or a one-frame layout without parts (logged) when
/// none is loaded, so a bird without its layout is an empty element, never an error.
std::shared_ptr<const nlohmann::json> birdLayout(const std::string& key);

}  // namespace nestora
