// Connects the real player and plays the file named on the command line while a second thread
// writes numbered lines to standard error, as the window's thread may at any moment. Prints how
// many lines that thread wrote, so that a test can count how many reached the terminal.
#include "PulseSoundPlayer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::atomic<bool> started = false;
    std::atomic<bool> done = false;
    int written = 0;
    std::thread writer([&] {
        while (!done) {
            std::fprintf(stderr, "line %d of the other thread\n", written);
            ++written;
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    {
        PulseSoundPlayer player("kopfquiz-test");
        player.Connect();
        player.PlaySync(argv[1]);
    }
    done = true;
    writer.join();
    std::printf("%d\n", written);
    return 0;
}
