// nestora: the game client.
#include <cstdio>
#include <cstring>

#include "game/version/BuildInfo.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("nestora %s (build %d)\n", nestora::BuildInfo::version().c_str(),
                        nestora::BuildInfo::build());
            return 0;
        }
    }
    return 0;
}
