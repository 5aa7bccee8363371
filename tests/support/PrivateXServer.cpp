/*
 * Runs Xvfb on a display it picks itself and drives it with command-line X tools, each started as
 * a child whose DISPLAY names that server. Start must succeed first, because display_ stays empty
 * until then and every tool gets it through ToolEnvironment. Run is the shared path: it starts the
 * tool, waits up to 20 s, reports success through ok and returns what the tool printed.
 * WaitForWindow, Geometry, Property, Xdotool and SetKeyboardLayout all build on Run. Screenshot
 * starts its own process because it reads PNG bytes, not text.
 */
#include "PrivateXServer.h"

#include "HelperProcess.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int ToolTimeoutMs = 20000;

} // namespace

PrivateXServer::~PrivateXServer() {
    StopProcess(server_);
}

bool PrivateXServer::Start(QString& error) {
    // With -displayfd Xvfb picks a free display and writes its number once it takes clients.
    // -noreset: between two programs of a test no client is connected, and a server that
    // resets then refuses the next program while it does.
    const QString number = StartAndReadFirstLine(
        server_, QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
         QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        ToolTimeoutMs, error);
    // Without a number there is no display to point the tools at, so Start fails and display_
    // keeps its old value.
    if (number.isEmpty()) {
        return false;
    }
    // A number such as "1" becomes ":1", the form DISPLAY takes.
    display_ = QLatin1Char(':') + number;
    return true;
}

QProcessEnvironment PrivateXServer::ToolEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

QString PrivateXServer::Run(const QString& program, const QStringList& arguments, bool* ok) const {
    QProcess tool;
    tool.setProcessEnvironment(ToolEnvironment());
    tool.start(program, arguments);
    // ok is false when the tool timed out, crashed or exited nonzero, but whatever it printed is
    // still returned.
    const bool finished = tool.waitForFinished(ToolTimeoutMs);
    if (ok != nullptr) {
        *ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString PrivateXServer::WaitForWindow(const QString& namePattern, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    // The do-while always searches at least once. HasWindow passes 0, which gives one search and
    // one 50 ms pause.
    do {
        const QStringList found = Run(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), namePattern})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!found.isEmpty()) {
            // xdotool prints one window id per line, and when several windows match, the first is
            // taken.
            return found.first();
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return {};
}

bool PrivateXServer::HasWindow(const QString& namePattern) const {
    return !WaitForWindow(namePattern, 0).isEmpty();
}

QRect PrivateXServer::Geometry(const QString& window) const {
    QRect geometry;
    const QStringList lines = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                              QStringLiteral("--shell"), window})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // --shell prints lines such as "WIDTH=640", and the text before the first '=' names the
        // value. Other names are ignored. moveLeft and moveTop keep the size, and setWidth and
        // setHeight keep the corner, so the lines may come in any order. Missing lines leave the
        // default QRect.
        const QString name = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (name == QLatin1String("X")) {
            geometry.moveLeft(value);
        } else if (name == QLatin1String("Y")) {
            geometry.moveTop(value);
        } else if (name == QLatin1String("WIDTH")) {
            geometry.setWidth(value);
        } else if (name == QLatin1String("HEIGHT")) {
            geometry.setHeight(value);
        }
    }
    return geometry;
}

QList<quint32> PrivateXServer::Property(const QString& window, const QString& name) const {
    // xprop prints "NAME(TYPE) = 0x3, 0x2c, ..." with -f NAME 32x forcing hexadecimal.
    const QString line =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("-f"), name,
                                      QStringLiteral("32x"), name});
    QList<quint32> values;
    // Output without " = " carries no values, for example when the window lacks the property or
    // the tool failed.
    if (!line.contains(QLatin1String(" = "))) {
        return values;
    }
    // "_NET_WM_STATE(ATOM) = 0x3, 0x2c" keeps "0x3, 0x2c" after the " = ", splits at the commas,
    // and the base-16 parse of the trimmed parts gives 3 and 44. A part that does not parse
    // becomes 0.
    for (const QString& value : line.section(QStringLiteral(" = "), 1).split(QLatin1Char(','))) {
        values << value.trimmed().toUInt(nullptr, 16);
    }
    return values;
}

bool PrivateXServer::Xdotool(const QStringList& arguments) const {
    bool ok = false;
    Run(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

bool PrivateXServer::SetKeyboardLayout(const QString& layout) const {
    bool ok = false;
    Run(QStringLiteral("setxkbmap"), {layout}, &ok);
    return ok;
}

QImage PrivateXServer::Screenshot() const {
    QProcess tool;
    tool.setProcessEnvironment(ToolEnvironment());
    tool.start(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    // The output is read whether or not import finished, so a failed or timed-out capture yields a
    // null QImage.
    tool.waitForFinished(ToolTimeoutMs);
    return QImage::fromData(tool.readAllStandardOutput(), "PNG");
}
