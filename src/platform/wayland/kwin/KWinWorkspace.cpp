// SPDX-License-Identifier: MIT
#include "KWinWorkspace.h"

#include "KWinScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvel {

namespace {

// Looks up the active window and the pointer, and activates or raises windows, by building short
// scripts and waiting for the reply to each. A window is named by a 32-bit number: its X id when
// KWin gives one, otherwise a number from ownNumbers upward that numberFor hands out.
// frontApplication fills the table of those numbers and activate reads it back, so a window
// without an X id can be activated only after this object has reported it as the front one. The
// mutex guards just the two hashes and is not held while a script runs.
constexpr std::uint32_t ownNumbers = 0x80000000;

// A string as a JavaScript literal. JSON leaves the line and paragraph
// separators as they are, which older script engines take for line ends.
QString jsString(const QString &s)
{
    // The string is wrapped in an array to get JSON's quoting and escaping, then the brackets are
    // cut off: a"b becomes ["a\"b"] and then "a\"b". Compact output matters, since the cut assumes
    // exactly one extra byte at each end.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
}

// Finds the window an application names: by X id, else by KWin's own id.
QString findWindow(std::uint32_t xid, const QString &internalId)
{
    // An xid of 0 is false in JavaScript, so the filter then compares internalId instead. With no
    // match, [0] leaves wanted undefined, which callers can test.
    return QStringLiteral("const wanted = orvel.windows().filter(function (w) { return %1 ? w.windowId === %1 : "
                          "String(w.internalId) === %2; })[0];\n")
        .arg(xid)
        .arg(jsString(internalId));
}

const QString activeScript = QStringLiteral(R"JS(
const w = orvel.active();
orvel.reply(w ? {xid: w.windowId || 0, id: String(w.internalId), pid: w.pid || 0,
                 names: [w.resourceClass, w.resourceName, w.desktopFileName].map(function (n) { return String(n || ""); })}
              : null);
)JS");

} // namespace

KWinWorkspace::KWinWorkspace(std::shared_ptr<KWinScript> script) : script_(std::move(script)) {}
KWinWorkspace::~KWinWorkspace() = default;

std::uint32_t KWinWorkspace::numberFor(const QString &internalId)
{
    std::lock_guard lock(mutex_);
    const auto it = numbers_.constFind(internalId);
    if (it != numbers_.constEnd())
        return *it;
    // The first window gets 0x80000001, the second 0x80000002. This stays unique only because
    // entries are never removed: after a removal, size() would lead to a number still in use.
    const std::uint32_t number = ownNumbers + std::uint32_t(numbers_.size()) + 1;
    numbers_.insert(internalId, number);
    internalIds_.insert(number, internalId);
    return number;
}

std::optional<RunningApplication> KWinWorkspace::frontApplication()
{
    const std::optional<QJsonValue> reply = script_->query(activeScript);
    if (!reply || !reply->isObject())
        return std::nullopt;
    const QJsonObject w = reply->toObject();
    // 0 when the window has no X id, which sends the next line to numberFor.
    const auto xid = std::uint32_t(w.value(QStringLiteral("xid")).toInteger());
    return RunningApplication{xid ? xid : numberFor(w.value(QStringLiteral("id")).toString()),
                              w.value(QStringLiteral("pid")).toInteger()};
}

bool KWinWorkspace::isActive(const RunningApplication &app)
{
    const std::optional<RunningApplication> front = frontApplication();
    // Compares the window, not the pid, so another window of the same program does not count as
    // active.
    return app.window != 0 && front && front->window == app.window;
}

void KWinWorkspace::activate(const RunningApplication &app)
{
    if (app.window == 0)
        return;
    QString internalId;
    if (app.window >= ownNumbers) {
        // The lock ends with this block, before the query, which may wait a second and would
        // otherwise hold up numberFor on other threads.
        std::lock_guard lock(mutex_);
        internalId = internalIds_.value(app.window);
        if (internalId.isEmpty())
            return; // not a number of ours
    }
    // The reply comes after the activation, so its arrival means the script has got that far. It
    // is sent even when the window is gone, as the query would otherwise wait out its timeout.
    script_->query(findWindow(app.window >= ownNumbers ? 0 : app.window, internalId)
                   + QStringLiteral("if (wanted) orvel.activate(wanted);\norvel.reply(!!wanted);\n"));
}

std::optional<QPoint> KWinWorkspace::pointer()
{
    const std::optional<QJsonValue> reply =
        script_->query(QStringLiteral("orvel.reply({x: workspace.cursorPos.x, y: workspace.cursorPos.y});"));
    if (!reply || !reply->isObject())
        return std::nullopt;
    return QPoint(reply->toObject().value(QStringLiteral("x")).toInt(), reply->toObject().value(QStringLiteral("y")).toInt());
}

QStringList KWinWorkspace::focusedProgramNames()
{
    const std::optional<QJsonValue> reply = script_->query(activeScript);
    QStringList names;
    if (!reply || !reply->isObject())
        return names;
    // The script's order is kept: "kate", "kate", "org.kde.kate" gives "kate", "org.kde.kate".
    for (const QJsonValue &name : reply->toObject().value(QStringLiteral("names")).toArray())
        if (!name.toString().isEmpty() && !names.contains(name.toString()))
            names.append(name.toString());
    return names;
}

bool KWinWorkspace::keepAbove(const QString &caption, std::optional<QPoint> topLeft)
{
    const QString move = topLeft ? QStringLiteral("w.frameGeometry = {x: %1, y: %2, width: w.frameGeometry.width, "
                                                  "height: w.frameGeometry.height};")
                                       .arg(topLeft->x())
                                       .arg(topLeft->y())
                                 : QString();
    // Both values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a title containing "%2" would have the move code pasted into it.
    const std::optional<QJsonValue> reply = script_->query(
        // KWin tells windows of the same title apart with " <2>" and a left-to-right mark.
        QStringLiteral("const matching = orvel.windows().filter(function (w) {\n"
                       "  return String(w.caption).replace(/ <\\d+>\\u200e?$/, \"\") === %1; });\n"
                       "matching.forEach(function (w) { w.keepAbove = true; %2 });\n"
                       "orvel.reply(matching.length > 0);\n")
            .arg(jsString(caption), move));
    return reply && reply->toBool();
}

} // namespace orvel
