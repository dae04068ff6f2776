// SPDX-License-Identifier: MIT
#pragma once

#include "OrvelLog.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

// Orvel started as a user would, in a home of its own with its log on
// (OrvelLog.h), and its commands run beside it, for the tests of a desktop.
// Its update check stays on this machine.
class OrvelProcess {
public:
    QTemporaryDir home;
    // A stand-in for the capture tool, where the desktop offers no screenshot.
    QString captureTool;

    static QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!captureTool.isEmpty())
            env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), captureTool);
        const QMap<QString, QString> log = orvelLogEnvironment();
        for (auto it = log.begin(); it != log.end(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }
    // A command left running: one that waits for the running Orvel's answer.
    std::unique_ptr<QProcess> begin(const QStringList &args) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        p->start(bin(QStringLiteral("orvel")), args);
        return p;
    }
    int command(const QStringList &args) const
    {
        const std::unique_ptr<QProcess> p = begin(args);
        if (!p->waitForFinished(30000)) {
            p->kill();
            p->waitForFinished();
            return -1;
        }
        return p->exitCode();
    }
    // Writes the settings, then starts the program.
    bool start(const std::vector<std::pair<const char *, const char *>> &settings = {})
    {
        std::vector<std::pair<const char *, const char *>> all{{"qel.remote.origin", "http://127.0.0.1:9"}};
        all.insert(all.end(), settings.begin(), settings.end());
        for (const auto &[key, value] : all)
            if (command({QStringLiteral("defaults"), QStringLiteral("write"), QString::fromLatin1(key),
                         QString::fromLatin1(value)})
                != 0)
                return false;
        program_.setProcessEnvironment(environment());
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(bin(QStringLiteral("orvel")), {});
        return program_.waitForStarted();
    }
    // All it has said so far, log included.
    QByteArray said()
    {
        output_ += program_.readAll();
        return output_;
    }
    ~OrvelProcess()
    {
        program_.terminate();
        if (!program_.waitForFinished(5000))
            program_.kill();
        program_.waitForFinished();
    }

private:
    QProcess program_;
    QByteArray output_;
};
