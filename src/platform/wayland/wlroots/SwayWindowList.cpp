// SPDX-License-Identifier: MIT
#include "SwayWindowList.h"

#include "SwayTree.h"

#include <QVariantMap>

namespace orvel {

SwayWindowList::SwayWindowList(QString socketPath) : ipc_(std::move(socketPath)) {}

std::optional<QVariantList> SwayWindowList::onScreenWindows()
{
    const std::optional<QJsonObject> root = ipc_.tree();
    if (!root)
        return std::nullopt;
    QVariantList entries;
    for (const QJsonObject &view : SwayTree::visibleViews(*root)) {
        const QJsonObject rect = view.value(QLatin1String("rect")).toObject();
        QVariantMap entry;
        entry.insert(QStringLiteral("layer"), 0);
        const qint64 pid = view.value(QLatin1String("pid")).toInteger();
        if (pid > 0)
            entry.insert(QStringLiteral("ownerPID"), pid);
        entry.insert(QStringLiteral("number"), 0u);
        entry.insert(QStringLiteral("bounds"),
                     QVariantMap{{QStringLiteral("X"), rect.value(QLatin1String("x")).toDouble()},
                                 {QStringLiteral("Y"), rect.value(QLatin1String("y")).toDouble()},
                                 {QStringLiteral("Width"), rect.value(QLatin1String("width")).toDouble()},
                                 {QStringLiteral("Height"), rect.value(QLatin1String("height")).toDouble()}});
        const QString name = SwayTree::ownerName(view);
        if (!name.isEmpty())
            entry.insert(QStringLiteral("ownerName"), name);
        entries.append(entry);
    }
    return entries;
}

} // namespace orvel
