// The QML stopwatch's few lines of C++: the window of Main.qml.
//
//   brevolo-quick-stopwatch                  the window
//   brevolo-quick-stopwatch --snapshot FILE  draws the window once, at a fixed reading, into FILE (PNG) and exits

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const qsizetype snapshot = arguments.indexOf(QStringLiteral("--snapshot"));
    const QString snapshotFile =
            snapshot > 0 && snapshot + 1 < arguments.size() ? arguments.at(snapshot + 1) : QString();

    QQmlApplicationEngine engine;
    if (!snapshotFile.isEmpty())
        engine.setInitialProperties({{QStringLiteral("fixedTime"), QStringLiteral("12:34:56")}});
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    auto *window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    if (!snapshotFile.isEmpty()) {
        // Once the window has drawn its first frame.
        QObject::connect(
                window, &QQuickWindow::frameSwapped, &application,
                [window, snapshotFile] {
                    QTimer::singleShot(0, window, [window, snapshotFile] {
                        QCoreApplication::exit(window->grabWindow().save(snapshotFile) ? 0 : 1);
                    });
                },
                Qt::SingleShotConnection);
    }
    return QGuiApplication::exec();
}
