// SPDX-License-Identifier: MIT
#include "KWinWindowList.h"

#include "KWinScript.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvel {

namespace {

// The layers mirror the X11 list's (X11WindowList.cpp), so the logic above
// sees the same numbers on both.
const QString listScript = QStringLiteral(R"JS(
function layerOf(w) {
  if (w.desktopWindow) return -1000;
  if (w.toolbar || w.menu) return 3;
  if (w.splash) return 8;
  if (w.dock) return 20;
  if (w.notification || w.criticalNotification || w.onScreenDisplay) return 25;
  if (w.dropdownMenu || w.popupMenu || w.comboBox || w.popupWindow) return 101;
  if (w.tooltip) return 200;
  if (w.dndIcon) return 500;
  return 0;
}
const shown = orvel.windows().filter(function (w) {
  return !w.deleted && !w.minimized && !w.hidden && orvel.onCurrentDesktop(w);
});
shown.sort(function (a, b) { return b.stackingOrder - a.stackingOrder; });
orvel.reply(shown.map(function (w) {
  const g = w.frameGeometry;
  return {layer: layerOf(w), pid: w.pid || 0, alpha: w.opacity, cls: String(w.resourceClass || ""),
          xid: w.windowId || 0, x: g.x, y: g.y, width: g.width, height: g.height};
}));
)JS");

} // namespace

KWinWindowList::KWinWindowList(std::shared_ptr<KWinScript> script) : script_(std::move(script)) {}
KWinWindowList::~KWinWindowList() = default;

// The script has already filtered the windows and sorted them by stacking order, so this only
// turns each JSON object into an entry and must keep the array's order. The caller waits for
// KWin's answer, for up to the default timeout of 1000 ms.
std::optional<std::vector<WindowDescription>> KWinWindowList::onScreenWindows()
{
    const std::optional<QJsonValue> reply = script_->query(listScript);
    // Nothing here means KWin gave no usable answer. An empty vector means it answered and no
    // window is showing.
    if (!reply || !reply->isArray())
        return std::nullopt;
    std::vector<WindowDescription> entries;
    for (const QJsonValue &value : reply->toArray()) {
        const QJsonObject w = value.toObject();
        WindowDescription entry;
        entry.layer = w.value(QStringLiteral("layer")).toInt();
        // The script sends 0 for a window without a pid, and ownerPid then stays as it was
        // constructed.
        if (const qint64 pid = w.value(QStringLiteral("pid")).toInteger(); pid > 0)
            entry.ownerPid = pid;
        // Without this check a missing opacity would read as 0, that is, fully transparent.
        if (w.value(QStringLiteral("alpha")).isDouble())
            entry.alpha = w.value(QStringLiteral("alpha")).toDouble();
        entry.number = std::uint32_t(w.value(QStringLiteral("xid")).toInteger());
        // Read as doubles because frame geometry can have fractions under fractional scaling, and
        // toInt would turn a value such as 10.5 into 0.
        entry.bounds = QRectF(w.value(QStringLiteral("x")).toDouble(), w.value(QStringLiteral("y")).toDouble(),
                              w.value(QStringLiteral("width")).toDouble(), w.value(QStringLiteral("height")).toDouble());
        entry.ownerName = w.value(QStringLiteral("cls")).toString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace orvel
