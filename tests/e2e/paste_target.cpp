// A window with one text field that prints its whole text on a line of its own at every change:
// the application in front that a paste lands in.
#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("paste target"));
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString &text) {
        QTextStream out(stdout);
        out << text << Qt::endl;
    });
    field.show();
    return app.exec();
}
