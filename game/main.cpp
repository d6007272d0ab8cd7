// nestora: the game client.
#include "game/mobile/ClientStart.h"

int main(int argc, char** argv) {
    return nestora::clientMain(argc, argv);
}
