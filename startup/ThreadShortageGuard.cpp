#include "ThreadShortageGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's message hook is a plain function; it finds the one guard of the start through this.
ThreadShortageGuard* watching = nullptr;

// How QThread::start reports a thread the system refused; the reason follows in brackets.
constexpr QStringView ThreadCreationError = u"QThread::start: Thread creation error";

} // namespace

ThreadShortageGuard::ThreadShortageGuard() {
    watching = this;
    previous_ = qInstallMessageHandler(Watch);
}

ThreadShortageGuard::~ThreadShortageGuard() {
    qInstallMessageHandler(previous_);
    watching = nullptr;
}

void ThreadShortageGuard::Watch(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
    if (text.startsWith(ThreadCreationError)) {
        std::fprintf(stderr,
                     "%s: Das System erlaubt keinen weiteren Thread (etwa weil die Grenze der "
                     "Prozesse dieses Benutzers erreicht ist), das Fenster kann nicht geöffnet "
                     "werden.\n",
                     program_invocation_short_name);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    watching->previous_(type, context, text);
}
