// SPDX-License-Identifier: MIT
#include "GnomeShellScreen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>

// Asks GNOME Shell for a picture of the screen over D-Bus, and counts the pixels in which two
// pictures differ. The shell writes a PNG into a temporary folder below `folder`, loaded before
// that folder is removed. A refused name or call gives a null image and the reason in `why`.
QImage gnomeShellScreen(const QString &folder, QString &why)
{
    static std::atomic<int> count{0};
    // connectToBus hands back an existing connection for a known name, so each call numbers its
    // own.
    const QString name = QStringLiteral("orvel-gnome-shell-screen-%1").arg(++count);
    QImage image;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), name);
        // GNOME Shell serves its screenshots to the few names of its own
        // tools only; the session's bus is the test's.
        if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.gnome.Screenshot"))) {
            why = QStringLiteral("cannot take the name of GNOME's screenshot tool: ") + bus.lastError().message();
        } else {
            QTemporaryDir dir(folder + QStringLiteral("/shell-screen-XXXXXX"));
            const QString file = dir.filePath(QStringLiteral("screen.png"));
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
                QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
            call.setArguments({false, false, file});
            const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
            // A valid reply can still carry false; an empty one also counts as failure.
            if (reply.type() != QDBusMessage::ReplyMessage || !reply.arguments().value(0).toBool())
                why = QStringLiteral("GNOME Shell took no screenshot: ") + reply.errorMessage();
            else
                image = QImage(file).convertToFormat(QImage::Format_RGB32);
        }
    }
    // `bus` must be gone by now: the connection, and the claimed name with it, lasts while a
    // reference remains.
    QDBusConnection::disconnectFromBus(name);
    return image;
}

int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    // Sizes 4x4 and 4x2 give 24; two null images give 0.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        // With tolerance 2, reds 100 and 102 match; 103 counts the pixel, once however many
        // channels differ.
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++count;
    }
    return count;
}
