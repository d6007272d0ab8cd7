#pragma once
// The bare level field of headless scripts: a test fixture for the field's own issues.

#include <string>

#include <nlohmann/json.hpp>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// The script commands `field-fixture FILE|test`, `field-fixture close`, `log-field` and
/// `wait-settled [MS]`. A fixture is a field built from level data alone at a fixed stage
/// point, without the level screen; only a headless script reaches it.
class FieldFixture final {
public:
    FieldFixture() = delete;
    static void registerCommands();
    /// Reads a level-data file (at most 1 MiB, a JSON object) into record; why it cannot, else
    /// empty.
    static std::string readLevelFile(const std::string& path, nlohmann::json& record);

    static std::string fieldFixture(const std::string& arguments);
    static std::string logField(const std::string& arguments);
    static std::string waitSettled(const std::string& arguments, vexel::ScriptHost& host);
    /// The "[field] " line's JSON of the running field (null without one).
    static std::string fieldJson();

    static void resetForTests();
};

}  // namespace nestora
