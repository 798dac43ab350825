// Start-up probe, bare side: a plain Qt application with one window of the game's size
// that paints the navy glass and one line of text, and nothing else; it ends once that first paint is on the
// screen. See FirstFrame.h and BareWindow.h.

#include "BareWindow.h"
#include "FirstFrame.h"

#include <QApplication>

int main(int argc, char** argv) {
    FirstFrameApp<QApplication> application(argc, argv);
    BareWindow window;
    window.ShowLine(QStringLiteral("Level"));
    application.Watch(&window);
    window.show();
    return application.exec();
}
