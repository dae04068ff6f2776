// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <memory>

// One run of Orvel as a user starts it, in a home of its own with its
// settings written first, and its commands run beside it; for the tests of
// a desktop. `extra` takes more of the environment (orvelLogEnvironment()
// for its log).
class OrvelRun {
public:
    static QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

    QTemporaryDir home;
    // A stand-in for the capture tool, where the desktop offers no screenshot.
    QString captureTool;
    // What every command and the program run under (another user's rights).
    QStringList prefix;
    // More of the environment (log rules).
    QMap<QString, QString> extra;

    // Orvel's programs copied where any user may run them: the build
    // folder may sit where only its owner goes.
    bool copyPrograms()
    {
        if (!programs_.isValid())
            return false;
        QFile::setPermissions(programs_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char *name : {"orvel", "orvel-desktop.so", "orvel-capture", "orvel-capture-wayland.so"})
            if (!QFile::copy(bin(QString::fromLatin1(name)), programs_.filePath(QString::fromLatin1(name))))
                return false;
        binDir_ = programs_.path();
        return true;
    }
    // Runs Orvel as `user`, owner of its home, as a desktop that runs as
    // that user starts it; false when there is no such user.
    bool runAs(const char *user)
    {
        const passwd *pw = getpwnam(user);
        if (!pw || ::chown(QFile::encodeName(home.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
            return false;
        prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(pw->pw_uid),
                  QStringLiteral("--regid=%1").arg(pw->pw_gid), QStringLiteral("--clear-groups"), QStringLiteral("--")};
        return true;
    }
    // The shell words of an Orvel command with this run's home, for a
    // desktop's key binding.
    QString shellCommand(const QString &args) const
    {
        return QStringLiteral("env HOME=%1 XDG_CONFIG_HOME=%1/.config %2 %3").arg(home.path(), program(), args);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!captureTool.isEmpty())
            env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), captureTool);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }
    // A command left running: one that waits for the running Orvel's answer.
    std::unique_ptr<QProcess> begin(const QStringList &args) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        start(*p, args);
        return p;
    }
    int command(const QStringList &args, QByteArray *out = nullptr, int timeoutMs = 20000) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        start(p, args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (out)
            *out = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitCode();
    }
    bool set(const QString &key, const QString &value) const
    {
        return command({QStringLiteral("defaults"), QStringLiteral("write"), key, value}) == 0;
    }
    // Writes these settings, then starts the program.
    bool start(const QMap<QString, QString> &settings = {})
    {
        // The update check stays on this machine.
        if (!set(QStringLiteral("qel.remote.origin"), QStringLiteral("http://127.0.0.1:9")))
            return false;
        for (auto it = settings.begin(); it != settings.end(); ++it)
            if (!set(it.key(), it.value()))
                return false;
        program_ = std::make_unique<QProcess>();
        program_->setProcessEnvironment(environment());
        program_->setProcessChannelMode(QProcess::MergedChannels);
        start(*program_, {});
        return program_->waitForStarted();
    }
    QByteArray said()
    {
        if (program_)
            output_ += program_->readAll();
        return output_;
    }
    // Whether the program ended by itself within `ms`.
    bool waitForEnd(int ms)
    {
        if (!program_ || !program_->waitForFinished(ms))
            return false;
        output_ += program_->readAll();
        program_.reset();
        return true;
    }
    void stop()
    {
        if (!program_)
            return;
        program_->terminate();
        if (!program_->waitForFinished(5000))
            program_->kill();
        program_->waitForFinished();
        output_ += program_->readAll(); // what it said on its way out too
        program_.reset();
    }
    ~OrvelRun() { stop(); }
    QString captures() const { return home.filePath(QStringLiteral("Pictures/Orvel")); }
    QStringList files() const
    {
        return QDir(captures()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    }
    // The one capture besides `known`. Two captures of one second are told
    // apart by a suffix, which sorts before the first one's name, so the
    // order of names says nothing of which is new.
    QString otherCapture(const QString &known) const
    {
        QStringList names = files();
        names.removeAll(QFileInfo(known).fileName());
        return names.size() == 1 ? QDir(captures()).filePath(names.first()) : QString();
    }

private:
    QString program() const
    {
        return binDir_.isEmpty() ? bin(QStringLiteral("orvel")) : QDir(binDir_).filePath(QStringLiteral("orvel"));
    }
    void start(QProcess &p, const QStringList &args) const
    {
        if (prefix.isEmpty())
            p.start(program(), args);
        else
            p.start(prefix.first(), prefix.mid(1) + QStringList{program()} + args);
    }

    QTemporaryDir programs_;
    QString binDir_;
    std::unique_ptr<QProcess> program_;
    QByteArray output_;
};
