// Tohlu: checks a sight reduced on paper by the Tohlu method.
#include <QApplication>

#include "fonts.h"
#include "form8.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tohlu"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    LoadTahoma();

    Form8 window;
    window.show();
    return QApplication::exec();
}
