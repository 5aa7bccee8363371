#include "ServingSoundPlayer.h"

#include <QEventLoop>
#include <QMetaObject>

#include <system_error>
#include <thread>

ServingSoundPlayer::ServingSoundPlayer(SoundPlayer& player) : player_(player) {}

void ServingSoundPlayer::PlaySync(const std::string& path) {
    QEventLoop whilePlaying;
    std::thread play;
    try {
        play = std::thread([this, &path, &whilePlaying] {
            player_.PlaySync(path);
            // Queued to the loop's thread: an end that comes before the loop runs still ends it.
            QMetaObject::invokeMethod(&whilePlaying, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the sound plays all the same, with the window waiting for it.
        player_.PlaySync(path);
        return;
    }
    whilePlaying.exec();
    play.join();
}
