/*
 * Starts the program; the windows are declared after the application and so destroyed before it.
 */
#include "app/ImageWin.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::prepareApplication();
    const app::Windows windows = app::createWindows();
    ImageForm->show();
    return application.exec();
}
