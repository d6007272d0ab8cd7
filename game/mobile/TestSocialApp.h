#pragma once
// The network application a test run lends its test back end, read from a file (a secret has
// no place on a command line, where every process of the machine can read it).

#include <optional>
#include <string>

#include "game/net/socialapi/Networks/TestSocNetwork.h"

namespace nestora {

/// The file's one line "APP_ID:SECRET" (a final line break allowed, at most 1 KiB), or nothing
/// with the reason in `error`.
std::optional<TestSocNetwork::App> readTestSocialApp(const std::string& file, std::string& error);

}  // namespace nestora
