// The yardstick of the start-up benchmark: a minimal Qt Widgets program showing an empty
// window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(584, 423);
    window.show();
    return application.exec();
}
