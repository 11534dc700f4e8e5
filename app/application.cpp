// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "fonts.h"
#include "translations.h"

namespace {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tohlu"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
}

// The options the program itself takes. Qt's own are single-dash words
// (-platform, -style), so single-dash words are read as long options, never
// as a run of letters that might spell -h or -v.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version and exits.")};

    CommandLine()
    {
        parser.setApplicationDescription(
            QStringLiteral("Tohlu Checker: checks a celestial sight reduced on paper by the "
                           "Tohlu method.\nIt also takes Qt's own options, such as -platform."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
};

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

void PrepareApplication()
{
    NameTheProgram();
    // The launcher's name: the Wayland app id, so a shell ties the window to
    // org.tohlu.Tohlu.desktop (on X11 its StartupWMClass does).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tohlu.Tohlu"));
    LoadTahoma();
    LoadQtTranslations();
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line;
    // Qt's options are unknown here: the parse fails on them, and still
    // finds ours.
    line.parser.parse(arguments);
    if (!line.parser.isSet(line.help) && !line.parser.isSet(line.version)) return std::nullopt;

    // A core application, which needs no display, gives the help its
    // program name.
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    NameTheProgram();
    if (line.parser.isSet(line.help))
        Print(stdout, line.parser.helpText());
    else
        Print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    return 0;
}

std::optional<int> RefuseLeftoverArguments()
{
    CommandLine line;
    QString why;
    if (!line.parser.parse(QCoreApplication::arguments()))
        why = line.parser.errorText();
    else if (!line.parser.positionalArguments().isEmpty())
        why = QStringLiteral("Unexpected argument '%1'.").arg(line.parser.positionalArguments()[0]);
    else
        return std::nullopt;
    Print(stderr, QStringLiteral("Tohlu: ") + why + u'\n' + line.parser.helpText());
    return 2;
}
