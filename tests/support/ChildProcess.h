#pragma once
// A program the test starts (the client, the server) that cannot outlive the test: the kernel
// kills it when the test's process ends, however it ends (a failed assertion, CTest's time-out
// kill, a crash).

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nestora::test {

/// A started program, its output going to a pipe the test reads or to a file.
class ChildProcess {
public:
    struct Options {
        std::filesystem::path workingDir;  ///< the test's own when empty
        std::filesystem::path outputFile;  ///< standard output and error; a pipe when empty
    };

    /// Starts `program` with `arguments`; running() is false when it could not be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const Options& options);
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
        : ChildProcess(program, arguments, Options{}) {}
    /// Stops the program if it still runs (see stop()).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !exited_; }
    /// Reads the pipe to its end (the program's whole output), then waits for the exit.
    std::string readAll();
    /// Waits for the exit: the exit status, or -1 when a signal ended it.
    int wait();
    /// True once the program has exited; never blocks.
    bool hasExited();
    /// SIGTERM, then SIGKILL when it has not gone within `graceMs`; reaps it either way.
    void stop(int graceMs = 10'000);

private:
    pid_t pid_ = -1;
    int pipe_ = -1;
    bool exited_ = false;
    int status_ = -1;
    void noteExit(int raw);
};

/// The words of a command line split at blanks (the tests' arguments hold no quoted blanks).
std::vector<std::string> splitArguments(const std::string& line);

}  // namespace nestora::test
