#pragma once
// The generic copy of a server object onto a game record.

#include <nlohmann/json.hpp>

namespace nestora {

/// Base of records filled from server objects: every key that names a public member of the
/// receiver is assigned to it (through its setter, converted to its type); others are ignored.
class BaseData {
public:
    virtual ~BaseData() = default;
    /// No effect for a missing (null) source.
    void updateFromObject(const nlohmann::json& source);

protected:
    /// Assigns one member by name; false when the receiver has no such public member.
    virtual bool assignMember(const std::string& name, const nlohmann::json& value) = 0;
};

}  // namespace nestora
