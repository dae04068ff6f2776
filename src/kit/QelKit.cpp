// SPDX-License-Identifier: MIT
#include "QelKit.h"

#include "MainBundle.h"
#include "QelRemote.h"
#include "QelPalette.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace orvel {

namespace {

// Connects the kit to the running program and supplies the texts and icon its views show. The
// services and the settings hook live in function-local statics, built at first use and reached by
// reference, so a replaced member takes effect at the next call. The overloads without arguments
// fetch the information keys through kitServices() and pass them to the overloads that take a map,
// which depend on nothing but that map.
KitServices defaultServices()
{
    KitServices services;
    services.info = [] { return MainBundle::info(); };
    services.resource = [](const QString &name) { return MainBundle::resource(name); };
    services.checkForUpdates = [] { QelRemote::checkNow(); };
    services.quit = [] { QCoreApplication::quit(); };
    services.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return services;
}

std::function<void()> &settingsHook()
{
    static std::function<void()> hook;
    return hook;
}

// Only a string is text: a number or a list under the key is as good as absent.
QString textValue(const QVariantMap &info, const QString &key)
{
    // A missing key yields an invalid QVariant, which fails the type test like a number does.
    const QVariant value = info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

KitServices &kitServices()
{
    static KitServices services = defaultServices();
    return services;
}

// Assigns into the same static object, so references obtained earlier from kitServices() see the
// defaults again.
void resetKitServices() { kitServices() = defaultServices(); }

void setKitSettingsHook(std::function<void()> hook) { settingsHook() = std::move(hook); }

bool hasKitSettingsHook() { return bool(settingsHook()); }

void runKitSettingsHook()
{
    // A copy: the hook may replace itself while it runs.
    if (const std::function<void()> hook = settingsHook())
        hook();
}

QString kitDisplayName(const QVariantMap &info)
{
    // textValue() would not do here, as it merges absent and empty: a name that is present but
    // empty is returned as it is, without the fallback.
    const QVariant value = info.value(QStringLiteral("CFBundleDisplayName"));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return QStringLiteral("Vemmary");
}

QString kitDisplayName() { return kitDisplayName(kitServices().info()); }

QString kitVersionText(const QVariantMap &info)
{
    // "2.1" and "57" give "2.1 (57)"; with the build stored as the number 57 the result is "2.1
    // ()".
    return textValue(info, QStringLiteral("CFBundleShortVersionString")) + QStringLiteral(" (")
        + textValue(info, QStringLiteral("CFBundleVersion")) + QStringLiteral(")");
}

QString kitVersionText() { return kitVersionText(kitServices().info()); }

QUrl kitWebSite() { return QUrl(QStringLiteral("https://orvel.org/")); }

// Derived from kitWebSite(), so the host shown and the address opened cannot drift apart.
QString kitWebSiteHost() { return kitWebSite().host(); }

QString kitNotice()
{
    return QCoreApplication::translate("QelKit", "© 2026 The Orvel developers");
}

QPixmap kitAppIcon(int side)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(side, side);
    // A rounded tile with the name's initial keeps the layouts whole.
    QPixmap tile(side, side);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QelPalette::accent());
    p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.225, side * 0.225);
    QFont font = p.font();
    // Integer halving gives 0 for a side of 1, and a pixel size must be above 0. A side of 64
    // gives 32.
    font.setPixelSize(qMax(1, side / 2));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, kitDisplayName().left(1).toUpper());
    return tile;
}

} // namespace orvel
