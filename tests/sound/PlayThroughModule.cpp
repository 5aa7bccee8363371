// Plays the file named second through the sound module named first, as the program does, and
// exits 0, so that a test can watch from outside what happens when the module is unusable.
#include "SoundModulePlayer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    SoundModulePlayer player(argv[1], "kopfquiz-test");
    player.PlaySync(argv[2]);
    return 0;
}
