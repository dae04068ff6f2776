// SPDX-License-Identifier: MIT
#include "SwayTree.h"

#include <QJsonArray>

#include <algorithm>

namespace orvel::SwayTree {

namespace {

// Reads sway's layout tree as plain JSON, without keeping state. visibleViews() walks outputs,
// workspaces and containers in focus order, gathers the views and then filters them, while
// focusedView() searches the whole tree for the focused node. The remaining functions take a
// single node and read its names or id. Missing members read as empty, zero or false, so an
// incomplete node yields less rather than an error.
QList<QJsonObject> objects(const QJsonValue &list)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : list.toArray())
        out.append(v.toObject());
    return out;
}

// The children most recently focused first, as the node's focus list has them.
QList<QJsonObject> byFocus(const QJsonObject &node, QList<QJsonObject> children)
{
    const QJsonArray focus = node.value(QLatin1String("focus")).toArray();
    // The rank is the child's place in the focus list, or the list's size when it is not there.
    // With focus [7, 5], children 5, 9, 7 rank 1, 2, 0 and come out as 7, 5, 9.
    const auto rank = [&focus](const QJsonObject &child) {
        const qint64 id = child.value(QLatin1String("id")).toInteger();
        for (qsizetype i = 0; i < focus.size(); ++i)
            if (focus.at(i).toInteger() == id)
                return i;
        return focus.size();
    };
    // A stable sort keeps children missing from the focus list, which all rank equal, in tree
    // order at the end.
    std::stable_sort(children.begin(), children.end(),
                     [&rank](const QJsonObject &a, const QJsonObject &b) { return rank(a) < rank(b); });
    return children;
}

// Appends the views under a node depth first, so all views of a more recently focused container
// come before those of its siblings. A view ends the descent.
void collectViews(const QJsonObject &node, QList<QJsonObject> &out)
{
    if (isView(node)) {
        out.append(node);
        return;
    }
    for (const QJsonObject &child : byFocus(node, objects(node.value(QLatin1String("nodes")))))
        collectViews(child, out);
}

void collectWorkspace(const QJsonObject &workspace, QList<QJsonObject> &out)
{
    // sway raises a floating container when it gets the focus and draws the
    // list in order, so the last one is on top.
    QList<QJsonObject> floating = objects(workspace.value(QLatin1String("floating_nodes")));
    // Floating nodes listed as A, B are collected as B, A, and before any tiled one, which keeps
    // the front-most first.
    std::reverse(floating.begin(), floating.end());
    for (const QJsonObject &node : floating)
        collectViews(node, out);
    for (const QJsonObject &node : byFocus(workspace, objects(workspace.value(QLatin1String("nodes")))))
        collectViews(node, out);
}

// Depth first, returning the first node marked focused. That may be a container or an empty
// workspace, which is why focusedView() still checks for a view.
std::optional<QJsonObject> findFocused(const QJsonObject &node)
{
    if (node.value(QLatin1String("focused")).toBool())
        return node;
    for (const char *list : {"nodes", "floating_nodes"})
        for (const QJsonValue &child : node.value(QLatin1String(list)).toArray())
            if (auto found = findFocused(child.toObject()))
                return found;
    return std::nullopt;
}

} // namespace

bool isView(const QJsonObject &node)
{
    // Only views say which shell protocol their program speaks.
    return node.contains(QLatin1String("shell"));
}

QList<QJsonObject> visibleViews(const QJsonObject &root)
{
    QList<QJsonObject> all;
    for (const QJsonObject &output : byFocus(root, objects(root.value(QLatin1String("nodes")))))
        for (const QJsonObject &workspace : byFocus(output, objects(output.value(QLatin1String("nodes")))))
            collectWorkspace(workspace, all);
    // Filtering comes last and keeps the order, so hidden views drop out without disturbing the
    // ranking of the others.
    QList<QJsonObject> shown;
    for (const QJsonObject &view : all)
        if (view.value(QLatin1String("visible")).toBool())
            shown.append(view);
    return shown;
}

std::optional<QJsonObject> focusedView(const QJsonObject &root)
{
    std::optional<QJsonObject> node = findFocused(root);
    if (node && isView(*node))
        return node;
    return std::nullopt;
}

QStringList programNames(const QJsonObject &view)
{
    const QString appId = view.value(QLatin1String("app_id")).toString();
    if (!appId.isEmpty())
        return {appId};
    const QJsonObject properties = view.value(QLatin1String("window_properties")).toObject();
    QStringList names;
    // Instance before class, as X11 programs list them in WM_CLASS.
    for (const char *key : {"instance", "class"}) {
        const QString name = properties.value(QLatin1String(key)).toString();
        // Many programs give the same instance and class; the name is then listed once.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

// Unlike programNames(), this prefers the class to the instance.
QString ownerName(const QJsonObject &view)
{
    const QString appId = view.value(QLatin1String("app_id")).toString();
    if (!appId.isEmpty())
        return appId;
    const QJsonObject properties = view.value(QLatin1String("window_properties")).toObject();
    const QString wmClass = properties.value(QLatin1String("class")).toString();
    return wmClass.isEmpty() ? properties.value(QLatin1String("instance")).toString() : wmClass;
}

std::uint32_t conId(const QJsonObject &node)
{
    return std::uint32_t(node.value(QLatin1String("id")).toInteger());
}

} // namespace orvel::SwayTree
