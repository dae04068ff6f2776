#pragma once

#include "../Notifier.h"

namespace orvel {

// Posts on the desktop's notification server over the session bus.
class DBusNotifier final : public Notifier {
public:
    // desktopId names the installed desktop entry and icon, so that the server
    // can show Orvel's icon and group its notifications under it.
    explicit DBusNotifier(QString desktopId = QStringLiteral("org.orvel.Orvel"));

    void post(const QString &title, const QString &body) override;

    // Servers read the body as simple markup, whereas Orvel's texts are plain
    // (and may carry a file name), so the markup characters are written as entities.
    static QString escapeBody(const QString &body);

private:
    QString desktopId_;
};

} // namespace orvel
