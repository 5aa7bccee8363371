#include "WindowSystemGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's message hook is a plain function; it finds the one guard of the start through this.
WindowSystemGuard* watching = nullptr;

} // namespace

WindowSystemGuard::WindowSystemGuard() {
    watching = this;
    previous_ = qInstallMessageHandler(Watch);
}

WindowSystemGuard::~WindowSystemGuard() {
    qInstallMessageHandler(previous_);
    watching = nullptr;
    for (const HeldMessage& message : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void WindowSystemGuard::Watch(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    // While the application object is created, only a platform plugin that cannot connect
    // is fatal.
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "%s: Keine grafische Anzeige erreichbar, das Fenster kann nicht geöffnet "
                     "werden.\n",
                     program_invocation_short_name);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    watching->held_.push_back({type, QByteArray(context.category), text});
}
