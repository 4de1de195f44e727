// Keyvane: the keyboard configuration program. The main window arrives with
// its own unit; until then the program shows an empty frame.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget frame;
    frame.setWindowTitle("Q7-ORV KeyBoard Config Tools V1.1(Disconnect)");
    frame.setFixedSize(1271, 502);
    frame.show();
    return app.exec();
}
