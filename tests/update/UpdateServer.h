#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

// The local update server of the tests (update_server.py on Debian's python3), serving the files
// of one folder on 127.0.0.1; stopped when the object goes.
class UpdateServer
{
public:
    explicit UpdateServer(const QString &root)
        : m_root(root)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral(PELORIN_UPDATE_FIXTURES_DIR "/update_server.py"), root});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test that crashes takes its server with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {}
        const int port = m_process.readLine().trimmed().toInt();
        if (port > 0)
            m_address = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    }

    ~UpdateServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    UpdateServer(const UpdateServer &) = delete;
    UpdateServer &operator=(const UpdateServer &) = delete;

    bool isRunning() const { return m_address.isValid(); }
    QUrl address() const { return m_address; }

    // How named files are answered from now on (see update_server.py).
    void setRoutes(const QJsonObject &routes) const
    {
        QFile file(m_root + QStringLiteral("/routes.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(routes).toJson());
    }

    // The paths requested so far, in order.
    QStringList requestedPaths() const
    {
        QFile log(m_root + QStringLiteral("/requests.log"));
        QStringList paths;
        if (!log.open(QIODevice::ReadOnly))
            return paths;
        while (!log.atEnd())
            paths.append(QJsonDocument::fromJson(log.readLine()).object().value(QStringLiteral("path")).toString());
        return paths;
    }

private:
    QString m_root;
    QProcess m_process;
    QUrl m_address;
};
