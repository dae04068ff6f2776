// SPDX-License-Identifier: MIT
// KWin's screenshot interface: org.kde.KWin.ScreenShot2 CaptureArea writes
// the raw pixels into a pipe we hand over and answers with their layout.
#include "platform/wayland/shared/DBusDictionary.h"
#include "platform/wayland/shared/DesktopGrab.h"
#include "platform/wayland/shared/LibDBus.h"

#include <dbus/dbus.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace orvel {

namespace {

const char *const service = "org.kde.KWin.ScreenShot2";
const char *const path = "/org/kde/KWin/ScreenShot2";
const char *const interface = "org.kde.KWin.ScreenShot2";
// KWin answers once it has drawn the next frame; a busy desktop takes a while.
constexpr int callTimeoutMs = 10000;
// The pipe's size asked for: Linux's default limit for unprivileged programs.
constexpr int pipeBytes = 1 << 20;

using libdbus::Connection;
using libdbus::Error;
using libdbus::Message;
using libdbus::PendingCall;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The session bus at the address the environment names now (libdbus keeps
// the first address it read for the whole process otherwise).
Connection connectToSessionBus(std::string &why)
{
    Error error;
    Connection connection;
    if (const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        connection.reset(dbus_connection_open_private(address, &error));
        if (connection && !dbus_bus_register(connection.get(), &error))
            connection.reset();
    } else {
        connection.reset(dbus_bus_get_private(DBUS_BUS_SESSION, &error));
    }
    if (!connection) {
        why = "no session bus: " + error.text();
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    return connection;
}

bool appendBoolOption(DBusMessageIter &dict, const char *key, bool value)
{
    DBusMessageIter entry, variant;
    const dbus_bool_t v = value;
    return dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry)
        && dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key)
        && dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant)
        && dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &v)
        && dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(&dict, &entry);
}

Message captureAreaCall(const DesktopRect &area, int pipeWriteEnd)
{
    Message message(dbus_message_new_method_call(service, path, interface, "CaptureArea"));
    if (!message)
        return nullptr;
    const dbus_int32_t x = area.x, y = area.y;
    const dbus_uint32_t width = dbus_uint32_t(area.width), height = dbus_uint32_t(area.height);
    DBusMessageIter args, options;
    dbus_message_iter_init_append(message.get(), &args);
    const bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &x)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &y)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &width)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &height)
        && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options)
        // Every pixel of a scaled output, and the picture without the pointer.
        && appendBoolOption(options, "native-resolution", true) && appendBoolOption(options, "include-cursor", false)
        && dbus_message_iter_close_container(&args, &options)
        // The message holds a duplicate of the descriptor.
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_UNIX_FD, &pipeWriteEnd);
    return ok ? std::move(message) : nullptr;
}

struct Layout {
    std::uint32_t width = 0, height = 0, stride = 0, format = 0;
};

// The numbers of the results' a{sv}; other entries are skipped.
Layout layoutOf(DBusMessage *reply)
{
    Layout layout;
    DBusMessageIter args;
    if (!dbus_message_iter_init(reply, &args))
        return layout;
    libdbus::forEachDictEntry(args, [&layout](const char *key, DBusMessageIter &variant) {
        const int type = dbus_message_iter_get_arg_type(&variant);
        if (type != DBUS_TYPE_UINT32 && type != DBUS_TYPE_INT32)
            return;
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(&variant, &value);
        const std::string name = key;
        if (name == "width")
            layout.width = value;
        else if (name == "height")
            layout.height = value;
        else if (name == "stride")
            layout.stride = value;
        else if (name == "format")
            layout.format = value;
    });
    return layout;
}

// Everything until KWin closes its end, or until the deadline.
std::vector<std::uint8_t> readAll(int fd, std::chrono::steady_clock::time_point deadline)
{
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> chunk(pipeBytes);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.insert(data.end(), chunk.data(), chunk.data() + n);
    }
    return data;
}

// QImage's formats KWin sends: 32-bit 0xAARRGGBB words (RGB32, ARGB32,
// ARGB32_Premultiplied), or R, G, B, A bytes (RGBX8888, RGBA8888,
// RGBA8888_Premultiplied). The screen is opaque, so alpha is dropped.
enum class Order { word, bytes };
std::optional<Order> orderOf(std::uint32_t format)
{
    switch (format) {
    case 4:
    case 5:
    case 6:
        return Order::word;
    case 16:
    case 17:
    case 18:
        return Order::bytes;
    default:
        return std::nullopt;
    }
}

std::optional<DesktopPicture> toPicture(const Layout &layout, const std::vector<std::uint8_t> &data, std::string &why)
{
    const std::optional<Order> order = orderOf(layout.format);
    if (!order) {
        why = "org.kde.KWin.ScreenShot2 sent pixels in an unknown format (" + std::to_string(layout.format) + ")";
        return std::nullopt;
    }
    const std::size_t rowBytes = std::size_t(layout.width) * 4;
    if (layout.width == 0 || layout.height == 0 || layout.stride < rowBytes
        || data.size() < std::size_t(layout.stride) * (layout.height - 1) + rowBytes) {
        why = "org.kde.KWin.ScreenShot2 sent " + std::to_string(data.size()) + " bytes for a "
            + std::to_string(layout.width) + "x" + std::to_string(layout.height) + " picture";
        return std::nullopt;
    }
    DesktopPicture picture;
    picture.width = int(layout.width);
    picture.height = int(layout.height);
    picture.rgb.resize(std::size_t(layout.width) * layout.height * 3);
    std::uint8_t *out = picture.rgb.data();
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        const std::uint8_t *in = data.data() + std::size_t(layout.stride) * y;
        for (std::uint32_t x = 0; x < layout.width; ++x, in += 4, out += 3) {
            if (*order == Order::bytes) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {
                std::uint32_t word;
                std::memcpy(&word, in, 4);
                out[0] = std::uint8_t(word >> 16);
                out[1] = std::uint8_t(word >> 8);
                out[2] = std::uint8_t(word);
            }
        }
    }
    return picture;
}

std::string reasonOf(const Error &error)
{
    const std::string name = error.name ? error.name : "";
    if (name.find("NoAuthorized") != std::string::npos || name == DBUS_ERROR_ACCESS_DENIED)
        return std::string(service) + " refused: " + (error.message ? error.message : name)
            + "; grant it in orvel's desktop entry (X-KDE-DBUS-Restricted-Interfaces=" + service + ")";
    if (name == DBUS_ERROR_SERVICE_UNKNOWN || name == DBUS_ERROR_NAME_HAS_NO_OWNER || name == DBUS_ERROR_UNKNOWN_OBJECT
        || name == DBUS_ERROR_UNKNOWN_METHOD || name == DBUS_ERROR_UNKNOWN_INTERFACE)
        return std::string(service) + " is not offered on this desktop (" + error.text() + ")";
    return std::string(service) + " failed: " + error.text();
}

} // namespace

std::optional<DesktopPicture> grabWithKWin(const DesktopRect &area, std::string &why)
{
    const Connection connection = connectToSessionBus(why);
    if (!connection)
        return std::nullopt;
    if (!dbus_connection_can_send_type(connection.get(), DBUS_TYPE_UNIX_FD)) {
        why = "the session bus passes no file descriptors";
        return std::nullopt;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    // A screen's pixels are megabytes: through the default 64 KiB pipe KWin's
    // writer and our reader take turns some 300 times per 2880x1800 screen.
    // Refused beyond the system's limit, which only slows the copy.
    ::fcntl(readEnd.get(), F_SETPIPE_SZ, pipeBytes);
    Message call = captureAreaCall(area, writeEnd.get());
    // From here only KWin holds the writing end: its closing ends the picture.
    writeEnd.reset();
    if (!call) {
        why = "out of memory";
        return std::nullopt;
    }
    DBusPendingCall *rawPending = nullptr;
    if (!dbus_connection_send_with_reply(connection.get(), call.get(), &rawPending, callTimeoutMs) || !rawPending) {
        why = "the session bus closed";
        return std::nullopt;
    }
    PendingCall pending(rawPending);
    dbus_connection_flush(connection.get());
    call.reset();

    // KWin may write before it answers or after: the pipe is drained meanwhile.
    std::vector<std::uint8_t> data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(callTimeoutMs);
    std::thread reader([&] { data = readAll(readEnd.get(), deadline); });
    dbus_pending_call_block(pending.get());
    const Message reply(dbus_pending_call_steal_reply(pending.get()));
    reader.join();

    if (!reply) {
        why = std::string(service) + " did not answer";
        return std::nullopt;
    }
    Error error;
    if (dbus_set_error_from_message(&error, reply.get())) {
        why = reasonOf(error);
        return std::nullopt;
    }
    return toPicture(layoutOf(reply.get()), data, why);
}

} // namespace orvel
