// A stand-in for the program's start, for the one-copy tests: claims the
// single instance in DIRECTORY and reports on stdout what happened, one word
// a line. "first" stays running and prints "shown" for every later start that
// asked for the window. With --hold-lock it only takes the lock, as a copy
// that hangs would.
//
// --quick closes silent connections after 300 ms and checks every 100 ms
// that it still listens; --max-files N limits its file descriptors to N.
//
//   single_instance_helper DIRECTORY [--patience MILLISECONDS | --hold-lock | --quick [--max-files N]]
#include "app/SingleInstance.h"
#include "platform/ExitStatus.h"

#include <QCoreApplication>
#include <QLockFile>

#include <sys/resource.h>

#include <cstdio>

namespace {

void say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString directory = arguments.value(1);

    if (arguments.value(2) == QLatin1String("--hold-lock")) {
        QLockFile lock(directory + QStringLiteral("/quellon-online.lock"));
        if (!lock.tryLock(0))
            return 1;
        say("holding");
        return QCoreApplication::exec();
    }

    app::HandoverPatience patience;
    if (arguments.value(2) == QLatin1String("--patience"))
        patience.listenMilliseconds = patience.answerMilliseconds = arguments.value(3).toInt();
    if (arguments.value(2) == QLatin1String("--quick")) {
        patience.silentMilliseconds = 300;
        patience.listenCheckMilliseconds = 100;
    }
    if (arguments.value(3) == QLatin1String("--max-files")) {
        const rlimit files{arguments.value(4).toULong(), arguments.value(4).toULong()};
        if (setrlimit(RLIMIT_NOFILE, &files) != 0)
            return 1;
    }
    app::SingleInstance instance(directory, patience);
    switch (instance.claim()) {
    case app::SingleInstance::Claim::HandedOver:
        say("handed-over");
        return platform::ExitNormal;
    case app::SingleInstance::Claim::OtherCopyNotAnswering:
        say("not-answering");
        return platform::ExitOtherCopyNotAnswering;
    case app::SingleInstance::Claim::First:
        break;
    }
    QObject::connect(&instance, &app::SingleInstance::showRequested, [] { say("shown"); });
    say("first");
    return QCoreApplication::exec();
}
