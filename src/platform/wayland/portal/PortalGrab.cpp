// SPDX-License-Identifier: MIT
// The desktop portal's Screenshot call, over libdbus: the portal writes a PNG
// of the whole desktop (on KWin 5.27 into ~/Pictures, without asking) and
// answers with its uri; the asked rectangle is cut from it and the file removed.
// GNOME first asks the user whether programs may take screenshots and keeps
// the answer in the portal's permission store, which tells beforehand whether
// the wait will be the user's.
#include "platform/wayland/shared/DBusDictionary.h"
#include "platform/wayland/shared/DesktopGrab.h"
#include "platform/wayland/shared/LibDBus.h"

#include "core/UniqueFd.h"
#include "platform/wayland/shared/WaylandDisplay.h"

#include "xdg-output-unstable-v1-client.h"

#include <dbus/dbus.h>
#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace orvel {

namespace {

constexpr const char *portalService = "org.freedesktop.portal.Desktop";
constexpr const char *portalPath = "/org/freedesktop/portal/desktop";
constexpr const char *requestInterface = "org.freedesktop.portal.Request";
constexpr const char *storeService = "org.freedesktop.impl.portal.PermissionStore";
constexpr const char *storePath = "/org/freedesktop/impl/portal/PermissionStore";
// The call itself answers at once; the Response follows the shot, which a
// desktop takes in well under a second unless it asks the user first.
constexpr int callTimeoutMs = 5000;
constexpr auto responseTimeout = std::chrono::seconds(10);
// GNOME takes the picture that follows the user's answer while its question
// may still be on screen; the question's window is gone well within this.
constexpr auto questionGone = std::chrono::milliseconds(300);

using libdbus::Connection;
using libdbus::Error;
using libdbus::Message;

struct SpngFree {
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};

// Removes the portal's file however the grab ends: it is a screen's worth
// of pixels in the user's pictures that nobody asked to keep.
struct FileRemoval {
    std::string path;
    ~FileRemoval()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

void appendEntry(DBusMessageIter *dict, const char *key, int type, const void *value)
{
    const char signature[2] = {char(type), 0};
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

bool subscribe(DBusConnection *connection, const std::string &path, std::string &why)
{
    const std::string rule = std::string("type='signal',sender='") + portalService + "',interface='"
        + requestInterface + "',member='Response',path='" + path + "'";
    Error error;
    dbus_bus_add_match(connection, rule.c_str(), &error);
    if (dbus_error_is_set(&error)) {
        why = "cannot watch the portal's answer: " + error.reason();
        return false;
    }
    return true;
}

// The Response's code and, on success, its "uri" result.
struct Response {
    std::uint32_t code = 2;
    std::string uri;
};

Response readResponse(DBusMessage *message)
{
    Response response;
    DBusMessageIter args;
    if (!dbus_message_iter_init(message, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
        return response;
    dbus_message_iter_get_basic(&args, &response.code);
    if (!dbus_message_iter_next(&args))
        return response;
    libdbus::forEachDictEntry(args, [&response](const char *key, DBusMessageIter &variant) {
        if (std::strcmp(key, "uri") == 0 && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
            const char *uri = nullptr;
            dbus_message_iter_get_basic(&variant, &uri);
            response.uri = uri;
        }
    });
    return response;
}

// What the desktop answered when last asked whether programs may take
// screenshots.
enum class Permission {
    granted,
    denied,
    unasked,      // it asks the user at the next shot, and keeps the answer
    askEachTime,  // it asks the user at every shot
    unknown,      // no permission store: whatever the desktop does
};

// The portal keeps the answer in its permission store, under the app id of
// programs outside a sandbox (""), and asks while it holds none.
Permission screenshotPermission(DBusConnection *connection)
{
    Message call(dbus_message_new_method_call(storeService, storePath, storeService, "Lookup"));
    const char *table = "screenshot";
    const char *id = "screenshot";
    if (!call
        || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &table, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID))
        return Permission::unknown;
    Error error;
    Message reply(dbus_connection_send_with_reply_and_block(connection, call.get(), callTimeoutMs, &error));
    if (!reply)
        return dbus_error_has_name(&error, "org.freedesktop.portal.Error.NotFound") ? Permission::unasked
                                                                                    : Permission::unknown;
    // (a{sas}v): each app id with its answers, the first the one that counts.
    DBusMessageIter args, apps;
    if (!dbus_message_iter_init(reply.get(), &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
        return Permission::unknown;
    for (dbus_message_iter_recurse(&args, &apps); dbus_message_iter_get_arg_type(&apps) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&apps)) {
        DBusMessageIter entry, answers;
        dbus_message_iter_recurse(&apps, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING)
            continue;
        const char *app = nullptr;
        dbus_message_iter_get_basic(&entry, &app);
        if (*app != 0 || !dbus_message_iter_next(&entry) || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_ARRAY)
            continue;
        dbus_message_iter_recurse(&entry, &answers);
        if (dbus_message_iter_get_arg_type(&answers) != DBUS_TYPE_STRING)
            return Permission::unasked;
        const char *answer = nullptr;
        dbus_message_iter_get_basic(&answers, &answer);
        if (std::strcmp(answer, "yes") == 0)
            return Permission::granted;
        if (std::strcmp(answer, "no") == 0)
            return Permission::denied;
        return std::strcmp(answer, "ask") == 0 ? Permission::askEachTime : Permission::unasked;
    }
    return Permission::unasked;
}

// Tells the end of a wait for the user however it ends.
class UserWaitScope {
public:
    explicit UserWaitScope(const UserWait &userWait) : userWait_(userWait)
    {
        if (userWait_)
            userWait_(true);
    }
    ~UserWaitScope()
    {
        if (userWait_)
            userWait_(false);
    }
    UserWaitScope(const UserWaitScope &) = delete;
    UserWaitScope &operator=(const UserWaitScope &) = delete;

private:
    const UserWait &userWait_;
};

// One Screenshot call and its Response: the picture's uri, or nothing with
// the reason and the Response's code (2 when none came). With `userWait`,
// the Response is the user's to give and is waited for without a limit.
std::optional<std::string> askForShot(DBusConnection *connection, std::string &why, std::uint32_t &code,
                                      const UserWait &userWait)
{
    code = 2;
    // The Request's path follows from our name and the token, so the
    // subscription is in place before the portal can answer.
    static std::atomic<unsigned> calls{0};
    const std::string token = "orvel_capture_" + std::to_string(::getpid()) + "_" + std::to_string(++calls);
    std::string sender = dbus_bus_get_unique_name(connection) + 1;
    std::replace(sender.begin(), sender.end(), '.', '_');
    std::string path = std::string(portalPath) + "/request/" + sender + "/" + token;
    if (!subscribe(connection, path, why))
        return std::nullopt;

    Message call(dbus_message_new_method_call(portalService, portalPath, "org.freedesktop.portal.Screenshot",
                                              "Screenshot"));
    if (!call) {
        why = "out of memory";
        return std::nullopt;
    }
    DBusMessageIter args, options;
    dbus_message_iter_init_append(call.get(), &args);
    const char *parentWindow = "";
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parentWindow);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    const char *tokenText = token.c_str();
    const dbus_bool_t no = false;
    appendEntry(&options, "handle_token", DBUS_TYPE_STRING, &tokenText);
    appendEntry(&options, "interactive", DBUS_TYPE_BOOLEAN, &no);
    appendEntry(&options, "modal", DBUS_TYPE_BOOLEAN, &no);
    dbus_message_iter_close_container(&args, &options);

    Error error;
    Message reply(dbus_connection_send_with_reply_and_block(connection, call.get(), callTimeoutMs, &error));
    if (!reply) {
        why = "the screenshot portal refused: " + error.reason();
        return std::nullopt;
    }
    const char *handle = nullptr;
    if (dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID)
        && path != handle) {
        // A portal older than predictable request paths.
        path = handle;
        if (!subscribe(connection, path, why))
            return std::nullopt;
    }

    const UserWaitScope waiting(userWait);
    const auto deadline = std::chrono::steady_clock::now() + responseTimeout;
    while (true) {
        while (Message message{dbus_connection_pop_message(connection)}) {
            const char *from = dbus_message_get_path(message.get());
            if (!dbus_message_is_signal(message.get(), requestInterface, "Response") || !from || path != from)
                continue;
            const Response response = readResponse(message.get());
            if (response.code != 0 || response.uri.empty()) {
                code = response.code == 0 ? 2 : response.code;
                why = response.code == 1 ? "the screenshot was cancelled" : "the screenshot portal failed";
                return std::nullopt;
            }
            code = 0;
            return response.uri;
        }
        int wait = -1;
        if (!userWait) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                why = "the screenshot portal did not answer in time (is it asking the user?)";
                return std::nullopt;
            }
            wait = int(left.count());
        }
        if (!dbus_connection_read_write(connection, wait)) {
            why = "the session bus closed the connection";
            return std::nullopt;
        }
    }
}

// A file:// uri's path, with its %XX escapes decoded.
std::optional<std::string> filePath(const std::string &uri)
{
    constexpr std::string_view scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string path;
    for (std::size_t i = scheme.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit((unsigned char)uri[i + 1])
            && std::isxdigit((unsigned char)uri[i + 2])) {
            path += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    return path;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string &path, std::string &why)
{
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        why = "cannot open the portal's picture " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = "cannot read the portal's picture: " + std::string(std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0)
            return data;
        data.insert(data.end(), buffer, buffer + n);
    }
}

std::optional<DesktopPicture> decodePng(const std::vector<std::uint8_t> &png, std::string &why)
{
    const std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    spng_ihdr header{};
    std::size_t size = 0;
    DesktopPicture picture;
    if (!ctx || spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0
        || spng_get_ihdr(ctx.get(), &header) != 0
        || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size) != 0) {
        why = "the portal's picture is no PNG we can read";
        return std::nullopt;
    }
    picture.width = int(header.width);
    picture.height = int(header.height);
    picture.rgb.resize(size);
    if (const int error = spng_decode_image(ctx.get(), picture.rgb.data(), size, SPNG_FMT_RGB8, 0)) {
        why = std::string("cannot decode the portal's picture: ") + spng_strerror(error);
        return std::nullopt;
    }
    return picture;
}

struct Layout {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The bounds of every output in the compositor's logical layout; nothing
// when the compositor does not tell them.
std::optional<Layout> desktopLayout()
{
    std::string ignored;
    const std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(ignored);
    if (!display)
        return std::nullopt;
    struct ManagerFree {
        void operator()(zxdg_output_manager_v1 *m) const { zxdg_output_manager_v1_destroy(m); }
    };
    struct OutputFree {
        void operator()(wl_output *o) const { wl_output_destroy(o); }
    };
    struct XdgOutputFree {
        void operator()(zxdg_output_v1 *o) const { zxdg_output_v1_destroy(o); }
    };
    const std::unique_ptr<zxdg_output_manager_v1, ManagerFree> manager(
        static_cast<zxdg_output_manager_v1 *>(display->bind(&zxdg_output_manager_v1_interface, 3)));
    if (!manager)
        return std::nullopt;
    struct Output {
        std::unique_ptr<wl_output, OutputFree> output;
        std::unique_ptr<zxdg_output_v1, XdgOutputFree> xdg;
        int x = 0, y = 0, width = 0, height = 0;
    };
    static const zxdg_output_v1_listener listener{
        [](void *data, zxdg_output_v1 *, int32_t x, int32_t y) {
            static_cast<Output *>(data)->x = x;
            static_cast<Output *>(data)->y = y;
        },
        [](void *data, zxdg_output_v1 *, int32_t width, int32_t height) {
            static_cast<Output *>(data)->width = width;
            static_cast<Output *>(data)->height = height;
        },
        [](void *, zxdg_output_v1 *) {},
        [](void *, zxdg_output_v1 *, const char *) {},
        [](void *, zxdg_output_v1 *, const char *) {},
    };
    std::vector<std::unique_ptr<Output>> outputs;
    for (void *proxy : display->bindAll(&wl_output_interface, 1)) {
        auto output = std::make_unique<Output>();
        output->output.reset(static_cast<wl_output *>(proxy));
        output->xdg.reset(zxdg_output_manager_v1_get_xdg_output(manager.get(), output->output.get()));
        zxdg_output_v1_add_listener(output->xdg.get(), &listener, output.get());
        outputs.push_back(std::move(output));
    }
    if (outputs.empty() || !display->roundtrip())
        return std::nullopt;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const auto &output : outputs) {
        if (output->width <= 0 || output->height <= 0)
            return std::nullopt;
        left = std::min(left, output->x);
        top = std::min(top, output->y);
        right = std::max(right, output->x + output->width);
        bottom = std::max(bottom, output->y + output->height);
    }
    return Layout{left, top, right - left, bottom - top};
}

} // namespace

std::optional<DesktopPicture> grabWithPortal(const DesktopRect &area, std::string &why, bool *refused,
                                             const UserWait &userWait)
{
    if (area.width <= 0 || area.height <= 0) {
        why = "nothing to capture: the rectangle is empty";
        return std::nullopt;
    }
    Error error;
    Connection connection(dbus_bus_get_private(DBUS_BUS_SESSION, &error));
    if (!connection) {
        why = "no session bus: " + error.reason();
        return std::nullopt;
    }
    dbus_connection_set_exit_on_disconnect(connection.get(), false);

    // Where the desktop is about to ask the user, the wait is theirs.
    const Permission before = screenshotPermission(connection.get());
    const bool asks = before == Permission::unasked || before == Permission::askEachTime;
    std::uint32_t code = 2;
    std::optional<std::string> uri = askForShot(connection.get(), why, code, asks ? userWait : UserWait());
    if (!uri) {
        // A refusal, now or stored from before, answers as any failure does.
        if (code == 2 && screenshotPermission(connection.get()) == Permission::denied) {
            why = "the desktop refuses programs its screenshots: it asked whether they may take them and was told no";
            if (refused)
                *refused = true;
        }
        return std::nullopt;
    }
    if (before == Permission::unasked && screenshotPermission(connection.get()) == Permission::granted) {
        // The user has just said yes, and the question may be in this
        // picture: the next one, once it has gone, asks nothing.
        if (const std::optional<std::string> answered = filePath(*uri))
            ::unlink(answered->c_str());
        std::this_thread::sleep_for(questionGone);
        uri = askForShot(connection.get(), why, code, {});
        if (!uri)
            return std::nullopt;
    }
    const std::optional<std::string> path = filePath(*uri);
    if (!path) {
        why = "the screenshot portal answered with no local file: " + *uri;
        return std::nullopt;
    }
    const FileRemoval removal{*path};
    const std::optional<std::vector<std::uint8_t>> png = readFile(*path, why);
    if (!png)
        return std::nullopt;
    std::optional<DesktopPicture> shot = decodePng(*png, why);
    if (!shot)
        return std::nullopt;

    // The shot shows the whole layout from its top-left corner, at the
    // outputs' own pixel density when they are scaled.
    const Layout layout = desktopLayout().value_or(Layout{0, 0, shot->width, shot->height});
    const double scaleX = double(shot->width) / layout.width;
    const double scaleY = double(shot->height) / layout.height;
    const int left = std::max(0, int(std::floor((area.x - layout.left) * scaleX)));
    const int top = std::max(0, int(std::floor((area.y - layout.top) * scaleY)));
    const int right = std::min(shot->width, int(std::ceil((area.x + area.width - layout.left) * scaleX)));
    const int bottom = std::min(shot->height, int(std::ceil((area.y + area.height - layout.top) * scaleY)));
    if (right <= left || bottom <= top) {
        why = "the rectangle lies outside the desktop";
        return std::nullopt;
    }
    if (left == 0 && top == 0 && right == shot->width && bottom == shot->height)
        return shot;
    DesktopPicture picture;
    picture.width = right - left;
    picture.height = bottom - top;
    picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgb.data() + std::size_t(y) * std::size_t(picture.width) * 3,
                    shot->row(top + y) + std::size_t(left) * 3, std::size_t(picture.width) * 3);
    return picture;
}

} // namespace orvel
