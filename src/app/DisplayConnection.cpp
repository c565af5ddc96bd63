#include "app/DisplayConnection.h"

#include "platform/ExitStatus.h"

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

QtMessageHandler previousHandler = nullptr;

QByteArray displayVariables()
{
    QByteArray text;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const QByteArray value = qgetenv(name);
        text += QByteArray(" ") + name + '=' + (value.isEmpty() ? QByteArray("(unset)") : value);
    }
    return text;
}

// Qt ends with a fatal message when its platform plugin cannot open the
// display. That is the one fatal message the application's construction
// gives, so it stands for "no display".
void failOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "quellon-online: cannot open the display (%s)\n", displayVariables().trimmed().constData());
    std::fflush(stderr);
    std::_Exit(platform::ExitNoDisplay);
}

}  // namespace

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "quellon-online: no display to show the window on (DISPLAY, WAYLAND_DISPLAY and "
                     "QT_QPA_PLATFORM are unset)\n");
        std::exit(platform::ExitNoDisplay);
    }
    previousHandler = qInstallMessageHandler(failOnFatal);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return application;
}

}  // namespace app
