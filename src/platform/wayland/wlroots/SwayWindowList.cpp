// SPDX-License-Identifier: MIT
#include "SwayWindowList.h"

#include "SwayTree.h"


namespace orvel {

// Turns sway's layout tree into window descriptions, front-most first. Each call fetches a new
// tree through ipc_, whose connection is kept between calls, and converts the views that
// SwayTree::visibleViews() returns.
SwayWindowList::SwayWindowList(QString socketPath) : ipc_(std::move(socketPath)) {}

std::optional<std::vector<WindowDescription>> SwayWindowList::onScreenWindows()
{
    const std::optional<QJsonObject> root = ipc_.tree();
    // No answer from sway gives nothing, whereas a tree without visible views gives an empty list.
    if (!root)
        return std::nullopt;
    std::vector<WindowDescription> entries;
    for (const QJsonObject &view : SwayTree::visibleViews(*root)) {
        const QJsonObject rect = view.value(QLatin1String("rect")).toObject();
        WindowDescription entry; // a normal window, captured by its frame
        // A missing or zero pid leaves ownerPid at its default.
        if (const qint64 pid = view.value(QLatin1String("pid")).toInteger(); pid > 0)
            entry.ownerPid = pid;
        entry.bounds = QRectF(rect.value(QLatin1String("x")).toDouble(), rect.value(QLatin1String("y")).toDouble(),
                              rect.value(QLatin1String("width")).toDouble(),
                              rect.value(QLatin1String("height")).toDouble());
        entry.ownerName = SwayTree::ownerName(view);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace orvel
