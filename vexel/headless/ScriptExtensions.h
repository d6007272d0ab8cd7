#pragma once
// Script commands that the program on top of the platform layer adds to headless scripts.

#include <functional>
#include <map>
#include <string>

namespace vexel {

class ScriptHost;

/// Commands by name, each with its usage and a handler given the rest of the line (quotes
/// kept). A handler answers an empty text on success, otherwise why the step failed. The
/// built-in commands keep their names: an extension of the same name is never asked.
class ScriptExtensions final {
public:
    ScriptExtensions() = delete;
    using Handler = std::function<std::string(const std::string& arguments)>;
    /// A handler that runs frames itself (through the host), such as a command that waits.
    using HostHandler = std::function<std::string(const std::string& arguments, ScriptHost& host)>;
    struct Command {
        std::string usage;  // e.g. "open-dialog KEY"
        bool needsArguments = true;
        Handler handler;
        HostHandler hostHandler;         // used instead of `handler` when set
        bool optionalArguments = false;  // takes arguments or none (`needsArguments` unused)
    };

    /// Adds or replaces the command `name`.
    static void add(const std::string& name, Command command) { table()[name] = std::move(command); }
    /// The command of that name, or nullptr.
    static const Command* find(const std::string& name) {
        auto it = table().find(name);
        return it == table().end() ? nullptr : &it->second;
    }
    static void clear() { table().clear(); }

private:
    static std::map<std::string, Command>& table() {
        static std::map<std::string, Command> commands;
        return commands;
    }
};

}  // namespace vexel
