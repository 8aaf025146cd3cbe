// The reference for the start-up time: the least Qt program that opens a
// 972 × 721 window with a 64 px bold italic line and a push button, as the
// game's window has them. With --full-screen, the window is the screen's
// size: the reference for the game's memory full screen.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    if (app.arguments().contains(QStringLiteral("--full-screen"))) {
        // A window of the screen's size where no window manager runs.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(window.screen()->geometry());
    } else {
        window.setFixedSize(972, 721);
        window.move(177, 108);
    }
    QLabel line(QStringLiteral("Крутите барабан"), &window);
    QFont font = line.font();
    font.setPixelSize(64);
    font.setBold(true);
    font.setItalic(true);
    line.setFont(font);
    line.move(8, 208);
    QPushButton button(QStringLiteral("Кручу барабан"), &window);
    button.setGeometry(264, 624, 289, 41);
    window.show();
    return app.exec();
}
