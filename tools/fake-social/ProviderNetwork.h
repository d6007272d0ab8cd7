#pragma once
// One network of the provider: its server on its own port and its switched-on failures.

#include <httplib.h>

#include <map>
#include <string>
#include <thread>

#include "tools/fake-social/FakeSocialProvider.h"

namespace nestora::fakesocial {

struct FakeSocialProvider::Network {
    std::string name;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::map<std::string, FailMode> failModes;  // by route, under the provider's mutex
};

}  // namespace nestora::fakesocial
