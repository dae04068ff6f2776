// SPDX-License-Identifier: MIT
#include "DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

namespace orvel {

namespace {

// Long enough for a file manager that the bus starts on demand to come up,
// short enough that the user still connects the folder window to the click.
constexpr int showItemsTimeoutMs = 10000;

} // namespace

DesktopOpener::DesktopOpener() : pending_(std::make_unique<QObject>()) {}

DesktopOpener::~DesktopOpener() = default;

bool DesktopOpener::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

void DesktopOpener::openFolderOf(const QString &absolutePath)
{
    openUrl(QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath()));
}

void DesktopOpener::revealFile(const QString &path)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(absolutePath);
        return;
    }
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // No startup id: Orvel has no launch feedback of its own to hand over.
    showItems << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)} << QString();
    // The call may start a file manager that the bus knows how to activate; an
    // error reply (no such name, no answer in time, a refusal) means no file
    // manager will show the file.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems, showItemsTimeoutMs), pending_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending_.get(), [this, watcher, absolutePath] {
        watcher->deleteLater();
        if (watcher->isError())
            openFolderOf(absolutePath);
    });
}

} // namespace orvel
