// SPDX-License-Identifier: MIT
#include "GnomeUser.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <QUrl>

#include <atomic>

namespace {

const QString mutterService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
constexpr std::uint32_t buttonLeft = 0x110; // BTN_LEFT

QDBusConnection sessionBus()
{
    static std::atomic<int> count{0};
    return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                         QStringLiteral("orvel-gnome-user-%1").arg(++count));
}

} // namespace

// One portal request's Response.
class ScreenshotAnswer : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;
public slots:
    void response(uint responseCode, const QVariantMap &responseResults)
    {
        answered = true;
        code = responseCode;
        results = responseResults;
    }
};

std::unique_ptr<GnomeUser> GnomeUser::connect(QString &why)
{
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected()) {
        why = QStringLiteral("no session bus");
        return nullptr;
    }
    const QDBusMessage created = bus.call(QDBusMessage::createMethodCall(
        mutterService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), mutterService, QStringLiteral("CreateSession")));
    if (created.type() != QDBusMessage::ReplyMessage) {
        why = QStringLiteral("mutter made no input session: ") + created.errorMessage();
        return nullptr;
    }
    const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QDBusMessage started =
        bus.call(QDBusMessage::createMethodCall(mutterService, session, sessionInterface, QStringLiteral("Start")));
    if (started.type() != QDBusMessage::ReplyMessage) {
        why = QStringLiteral("mutter's input session did not start: ") + started.errorMessage();
        return nullptr;
    }
    std::unique_ptr<GnomeUser> user(new GnomeUser(bus, session));
    // The devices come with the first event, which mutter drops: a key that
    // does nothing goes first.
    user->chord({42}); // KEY_LEFTSHIFT
    QTest::qWait(300);
    return user;
}

GnomeUser::GnomeUser(QDBusConnection bus, QString session) : bus_(std::move(bus)), session_(std::move(session)) {}

GnomeUser::~GnomeUser()
{
    bus_.call(QDBusMessage::createMethodCall(mutterService, session_, sessionInterface, QStringLiteral("Stop")));
    const QString name = bus_.name();
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

bool GnomeUser::notify(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(mutterService, session_, sessionInterface, method);
    message.setArguments(arguments);
    return bus_.call(message).type() == QDBusMessage::ReplyMessage;
}

bool GnomeUser::chord(const std::vector<std::uint32_t> &evdevCodes)
{
    for (const std::uint32_t code : evdevCodes)
        if (!notify(QStringLiteral("NotifyKeyboardKeycode"), {code, true}))
            return false;
    for (auto it = evdevCodes.rbegin(); it != evdevCodes.rend(); ++it)
        if (!notify(QStringLiteral("NotifyKeyboardKeycode"), {*it, false}))
            return false;
    QTest::qWait(100);
    return true;
}

bool GnomeUser::clickAt(QPoint point, QSize screen)
{
    // Relative moves only (absolute ones need a screen cast): to the bottom
    // right corner first, where the pointer stops (the top left one opens
    // the overview), then to the point.
    if (!notify(QStringLiteral("NotifyPointerMotionRelative"), {100000.0, 100000.0})
        || !notify(QStringLiteral("NotifyPointerMotionRelative"),
                   {double(point.x() - screen.width() + 1), double(point.y() - screen.height() + 1)}))
        return false;
    QTest::qWait(200);
    const bool clicked = notify(QStringLiteral("NotifyPointerButton"), {int(buttonLeft), true})
        && (QTest::qWait(100), notify(QStringLiteral("NotifyPointerButton"), {int(buttonLeft), false}));
    QTest::qWait(200);
    return clicked;
}

QImage GnomeUser::screen()
{
    static int count = 0;
    const QString token = QStringLiteral("orveltest%1").arg(++count);
    const QString path = portalPath + QStringLiteral("/request/") + bus_.baseService().mid(1).replace(u'.', u'_')
        + u'/' + token;
    ScreenshotAnswer answer;
    bus_.connect(portalService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                 &answer, SLOT(response(uint, QVariantMap)));
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath,
                                                          QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                          QStringLiteral("Screenshot"));
    message.setArguments({QString(), QVariantMap{{QStringLiteral("handle_token"), token},
                                                 {QStringLiteral("interactive"), false}}});
    if (bus_.call(message).type() != QDBusMessage::ReplyMessage
        || !QTest::qWaitFor([&] { return answer.answered; }, 20000) || answer.code != 0)
        return {};
    const QString file = QUrl(answer.results.value(QStringLiteral("uri")).toString()).toLocalFile();
    const QImage image(file);
    QFile::remove(file);
    return image;
}

bool GnomeUser::answerDialog()
{
    // A click can be lost while the dialog settles: until the button is gone.
    for (int click = 0; click < 5; ++click) {
        const QImage shot = screen();
        const std::optional<QPoint> button = suggestedButton(shot, SuggestedButton::enabled);
        if (!button)
            return click > 0;
        if (!clickAt(*button, shot.size()))
            return false;
        QTest::qWait(500);
    }
    return false;
}

bool GnomeUser::allowRemoteInteraction()
{
    const auto shareEnabled = [this] {
        return QTest::qWaitFor([&] { return suggestedButton(screen(), SuggestedButton::enabled).has_value(); }, 3000);
    };
    // "_Share" by its mnemonic, as the dialog has the keyboard; a click
    // where that did not close it.
    const auto share = [this] {
        chord({56, 31}); // KEY_LEFTALT, KEY_S
        const bool gone = QTest::qWaitFor(
            [&] {
                const QImage shot = screen();
                return !suggestedButton(shot, SuggestedButton::enabled)
                    && !suggestedButton(shot, SuggestedButton::disabled);
            },
            3000);
        return gone || answerDialog();
    };
    // The switch turned on shows a moment later: "Share" may be enabled
    // already, from an earlier try.
    const QImage shot = screen();
    if (suggestedButton(shot, SuggestedButton::enabled))
        return share();
    const std::optional<QPoint> disabled = suggestedButton(shot, SuggestedButton::disabled);
    if (!disabled)
        return false;
    // The switch's row has the keyboard focus when the dialog has it.
    if (chord({57}) && shareEnabled()) // KEY_SPACE
        return share();
    // Else a click on the row, the white band below "Share".
    const int x = std::max(0, disabled->x() - 60);
    int top = -1;
    for (int y = disabled->y() + 20; y < std::min(shot.height(), disabled->y() + 200); ++y) {
        const bool white = shot.pixel(x, y) == qRgb(255, 255, 255);
        if (white && top < 0)
            top = y;
        if (!white && top >= 0)
            return clickAt(QPoint(x, (top + y) / 2), shot.size()) && shareEnabled() && share();
    }
    return false;
}

std::optional<QPoint> suggestedButton(const QImage &screen, SuggestedButton state)
{
    // Adwaita's accent blue, #3584e4, a little lighter under the pointer;
    // half faded into the dialog's white while it cannot be pressed.
    const QRgb colour = state == SuggestedButton::enabled ? qRgb(0x35, 0x84, 0xe4) : qRgb(0x97, 0xbf, 0xef);
    const auto accent = [colour](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(colour)) < 30 && std::abs(qGreen(pixel) - qGreen(colour)) < 30
            && std::abs(qBlue(pixel) - qBlue(colour)) < 12;
    };
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    // Inside a filled area of the colour, which a focus ring's thin lines
    // of a near colour are not.
    constexpr int inset = 3;
    const auto filled = [&](int x, int y) {
        return accent(image.pixel(x, y)) && accent(image.pixel(x - inset, y)) && accent(image.pixel(x + inset, y))
            && accent(image.pixel(x, y - inset)) && accent(image.pixel(x, y + inset));
    };
    int left = image.width(), top = image.height(), right = -1, bottom = -1, count = 0;
    for (int y = inset; y < image.height() - inset; ++y) {
        for (int x = inset; x < image.width() - inset; ++x) {
            if (!filled(x, y))
                continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // One button's worth, in one place.
    if (count < 200 || right - left > 300 || bottom - top > 100)
        return std::nullopt;
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

#include "GnomeUser.moc"
