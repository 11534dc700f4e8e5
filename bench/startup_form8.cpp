// Starts Tohlu's window as the program does and quits at its first paint.
#include <QApplication>

#include "first_paint.h"
#include "fonts.h"
#include "form8.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tohlu"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    LoadTahoma();
    Form8 window;
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
