// nestora-server: game server, mob server and content-update server.
#include <cstdio>
#include <cstring>

#include "server/app/ServerVersion.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", nestora::server::versionLine().c_str());
            return 0;
        }
    }
    return 0;
}
