// The yardstick for start-up: a bare Qt Quick window that quits after its first frame and
// reports its memory then, like `orvanta --quit-after-first-frame`.
#include <QFile>
#include <QGuiApplication>
#include <QQuickView>
#include <QQmlEngine>
#include <cstdio>

static long rssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl("data:text/plain,import QtQuick%0ARectangle { width: 390; height: 844; color: \"#E6EFF3\" }"));
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first frame: rss %ld kB\n", rssKb());
        QCoreApplication::quit();
    }, Qt::SingleShotConnection);
    view.resize(390, 844);
    view.show();
    return app.exec();
}
