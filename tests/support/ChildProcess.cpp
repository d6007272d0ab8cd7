#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>

namespace nestora::test {

std::vector<std::string> splitArguments(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Options& options) {
    // Everything the child needs is made before the fork: after it, in a program with threads,
    // the child may only make system calls until it runs the program.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string dir = options.workingDir.string();
    const std::string output = options.outputFile.string();
    int fds[2] = {-1, -1};
    if (output.empty() && pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Killed with the test: the kernel sends the signal when the parent goes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // the test went before the line above ran
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        const int out = output.empty() ? fds[1] : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (output.empty()) {
        close(fds[1]);
        if (pid_ > 0)
            pipe_ = fds[0];
        else
            close(fds[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) stop();
    if (pipe_ >= 0) close(pipe_);
}

std::string ChildProcess::readAll() {
    std::string text;
    if (pipe_ < 0) return text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(pipe_, buffer.data(), buffer.size());
        if (n > 0) {
            text.append(buffer.data(), static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_);
    pipe_ = -1;
    return text;
}

void ChildProcess::noteExit(int raw) {
    exited_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    while (!exited_) {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, 0);
        if (done == pid_) noteExit(raw);
        if (done < 0 && errno != EINTR) {
            exited_ = true;  // not ours to wait for any more
        }
    }
    return status_;
}

bool ChildProcess::hasExited() {
    if (pid_ <= 0 || exited_) return true;
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) noteExit(raw);
    if (done < 0) exited_ = true;
    return exited_;
}

void ChildProcess::stop(int graceMs) {
    if (pid_ <= 0 || hasExited()) return;
    kill(pid_, SIGTERM);
    // Waits for the exit itself, not for a time: the grace is only the bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!hasExited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!hasExited()) {
        kill(pid_, SIGKILL);
        wait();
    }
}

}  // namespace nestora::test
