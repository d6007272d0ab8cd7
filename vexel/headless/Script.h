#pragma once
// The step list of a headless run: one command per line.
//
//   wait MS            frames N            wait-for TEXT [MS]
//   tap X Y            press X Y           move X Y            release X Y
//   tap-name NAME      key NAME            type TEXT
//   deactivate         activate            resize W H
//   shot FILE.png      expect-log TEXT     expect-name NAME    expect-no-name NAME
//   quit               close-window
//
// The program may add commands of its own (ScriptExtensions); they take the rest of the line.
//
// Lines whose first visible character is '#' are comments; blank lines are skipped. X and Y
// are window coordinates. TEXT is the rest of the line; written in double quotes it is
// taken literally (so it can end in a number or keep outer spaces). In `wait-for`, when an
// unquoted TEXT has several words and the last is a whole number, that number is the time
// limit in ms (default 60000): `wait-for level 3 started 5000` waits 5 s for "level 3
// started", `wait-for "score 100"` waits up to 60 s for "score 100".

#include <cstdint>
#include <string>
#include <vector>

namespace vexel {

/// One parsed step.
struct ScriptCommand {
    enum class Op {
        Wait,
        Frames,
        WaitFor,
        Tap,
        Press,
        Move,
        Release,
        TapName,
        Key,
        Type,
        Deactivate,
        Activate,
        Resize,
        Shot,
        ExpectLog,
        ExpectNoLog,
        ExpectName,
        ExpectNoName,
        Quit,
        CloseWindow,
        Extension,  // a command of ScriptExtensions, named in `name`
    };
    Op op = Op::Quit;
    int line = 0;         // 1-based line in the file
    std::string source;   // the line as written (trimmed), for messages
    std::string text;     // TEXT, NAME or FILE (an extension's arguments)
    std::string name;     // an extension's command name
    double x = 0, y = 0;  // pointer commands
    int64_t number = 0;   // MS, N or W
    int64_t number2 = 0;  // H
};

/// A parsed script, or the first error met (naming its line).
struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;
    std::string error;  // empty when the script is good
    bool ok() const { return error.empty(); }
};

/// The time limit of `wait-for` when the line gives none.
constexpr int64_t kDefaultWaitForMs = 60000;

/// Parses script text.
ScriptParse parseScript(const std::string& text);
/// Reads and parses a script file (a file that cannot be read is an error on line 0).
ScriptParse loadScript(const std::string& path);

}  // namespace vexel
