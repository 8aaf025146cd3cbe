#include "application.h"

#include "unit1.h"

#include <QFileInfo>
#include <QFont>
#include <QMessageBox>

#include <deque>
#include <exception>

Application::Application(int &argc, char **argv) : app(argc, argv)
{
    QApplication::setApplicationName(title());
    substituteFonts();
}

Application::~Application() = default;

int Application::run(const Edition &edition)
{
    puzzleBoard = PuzzleBoard(Puzzle::edition(edition.number));
    form = std::make_unique<TForm1>(edition.position);
    Form1 = form.get();
    guard([&] { form->FormCreate(); });
    form->show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}

QString Application::title()
{
    const QStringList arguments = QCoreApplication::arguments();
    return titleFromFileName(arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName());
}

QString Application::titleFromFileName(const QString &fileName)
{
    const QString name = fileName.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString Application::withFinalFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void Application::guard(const std::function<void()> &handler, const std::function<void()> &onFailure)
{
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown failure");
    }
    if (onFailure)
        onFailure();
    showError(message);
}

void Application::showError(const QString &message)
{
    static std::deque<QString> waiting;
    static bool boxOpen = false;

    waiting.push_back(message);
    if (boxOpen)
        return;
    boxOpen = true;
    while (!waiting.empty()) {
        QWidget *owner = Form1 && Form1->isVisible() ? Form1 : nullptr;
        QMessageBox box(QMessageBox::Critical, title(), withFinalFullStop(waiting.front()), QMessageBox::Ok, owner);
        waiting.pop_front();
        box.exec();
    }
    boxOpen = false;
}

void Application::substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
