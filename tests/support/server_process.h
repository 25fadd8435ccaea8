#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace orv::test {

// The real orvanta-server on a free port and a fresh data folder, stopped with the object.
class ServerProcess {
public:
    ServerProcess() { start(0); }
    ~ServerProcess() { stop(); }
    // Stops and starts again on the same port with the same data, as after an outage.
    void restart() {
        stop();
        start(m_baseUrl.section(QLatin1Char(':'), 2).section(QLatin1Char('/'), 0, 0).toInt());
    }
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished();
    }
    const QString& baseUrl() const { return m_baseUrl; }

private:
    void start(int port) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(ORVANTA_SERVER_PATH),
                        {"--port", QString::number(port), "--data", m_dir.path(), "--demo-password", "demo1234"});
        if (!m_process.waitForStarted()) throw std::runtime_error("orvanta-server did not start");
        const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
        QByteArray output;
        while (m_process.waitForReadyRead(20000)) {
            output += m_process.readAll();
            const auto m = listening.match(QString::fromUtf8(output));
            if (m.hasMatch()) {
                m_baseUrl = m.captured(1);
                return;
            }
        }
        throw std::runtime_error("orvanta-server did not say where it listens: " + output.toStdString());
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_baseUrl;
};

} // namespace orv::test
