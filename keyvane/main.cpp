// Keyvane: the keyboard configuration program.
#include "KeyvaneMain.h"

int main(int argc, char** argv) {
    return KeyvaneMain(argc, argv);
}
