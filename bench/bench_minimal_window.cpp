// The yardsticks of the start-up benchmark: a minimal Qt Widgets program showing an empty
// window, or (with the argument "text") one line of text in it, which is what makes a program
// read the system's font configuration at start.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(584, 423);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        new QLabel(QStringLiteral("Ovalith Zentrio"), &window);
    window.show();
    return application.exec();
}
