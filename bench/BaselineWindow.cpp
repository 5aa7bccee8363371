// The yardstick for the program's start-up: the least a Qt Widgets program with a window and
// one line edit costs on this machine.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(" kq-baseline"));
    window.resize(200, 48);
    auto* field = new QLineEdit(&window);
    field->setGeometry(8, 8, 184, 32);
    field->setFocus();
    window.show();
    return QApplication::exec();
}
