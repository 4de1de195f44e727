// Glowvane: the music-spectrum program.
#include "GlowvaneMain.h"

int main(int argc, char** argv) {
    return GlowvaneMain(argc, argv);
}
