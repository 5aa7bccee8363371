// Plays the file named on the command line through the real player and exits 0, so that a test
// can watch from outside what the player writes to the terminal and how long it blocks.
#include "PulseSoundPlayer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    PulseSoundPlayer player("kopfquiz-test");
    player.PlaySync(argv[1]);
    return 0;
}
