// Tohlu: checks a sight reduced on paper by the Tohlu method.
#include <QApplication>

#include "application.h"
#include "form8.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PrepareApplication();

    Form8 window;
    window.show();
    return QApplication::exec();
}
