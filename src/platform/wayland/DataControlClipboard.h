// SPDX-License-Identifier: MIT
#pragma once

#include "../Clipboard.h"
#include "platform/wayland/shared/WaylandDisplay.h"

#include <QByteArray>
#include <QPointer>

#include <chrono>
#include <list>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_source_v1;
struct zwlr_data_control_offer_v1;

namespace orvel {

// The protocol's destructors are inline functions of the generated header,
// private to each file that includes it: these stand in for them.
namespace dataControl {
void destroySeat(wl_seat *);
void destroyManager(zwlr_data_control_manager_v1 *);
void destroyDevice(zwlr_data_control_device_v1 *);
void destroySource(zwlr_data_control_source_v1 *);
void destroyOffer(zwlr_data_control_offer_v1 *);
} // namespace dataControl

// The clipboard (and, on request, the primary selection) served by Orvel
// itself through the compositor's data-control extension, on a connection of
// its own dispatched from the main loop. Data-control needs no keyboard
// focus, which Orvel, without windows of its own most of the time, never has.
// Readers are fed through non-blocking writes driven by the main loop: one
// that stops reading holds only its own transfer, never the program.
// Nothing is handed over at quit: the desktop's clipboard managers copy the
// contents as soon as they change.
class DataControlClipboard final : public Clipboard {
public:
    DataControlClipboard();
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard &) = delete;
    DataControlClipboard &operator=(const DataControlClipboard &) = delete;

    void clear() override;
    void setFormats(Formats formats) override;
    bool copyToPrimary() override;
    std::uint64_t contentReads() const override { return contentReads_; }

private:
    // What one setFormats() put up, shared by the clipboard and primary
    // sources that offer it: each reader's request is answered from here.
    struct Publication {
        struct Name {
            QByteArray mime;
            std::size_t format; // index into formats
            bool latin1;        // STRING: the UTF-8 text in ISO 8859-1
        };
        Formats formats;
        std::vector<Name> names;
    };
    using Offer = WaylandPtr<zwlr_data_control_offer_v1, dataControl::destroyOffer>;
    using Source = WaylandPtr<zwlr_data_control_source_v1, dataControl::destroySource>;
    struct Selection {
        Source source;
        std::shared_ptr<Publication> what;
    };
    // One reader being fed: its pipe, what is left to write, and when it last
    // took something.
    struct Transfer {
        ~Transfer();
        int fd = -1;
        QByteArray data;
        qsizetype offset = 0;
        std::chrono::steady_clock::time_point touched;
        QPointer<QSocketNotifier> notifier;
    };

    bool connected();
    void drop();
    void pump();
    void flush();
    Source offer(const std::shared_ptr<Publication> &what);
    void release(Selection &selection);
    void send(zwlr_data_control_source_v1 *source, const char *mime, int fd);
    void write(Transfer &transfer);
    void finish(Transfer *transfer);
    void sweep();

    static void onSend(void *data, zwlr_data_control_source_v1 *source, const char *mime, std::int32_t fd);
    static void onCancelled(void *data, zwlr_data_control_source_v1 *source);
    static void onDataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer);
    static void onSelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer);
    static void onFinished(void *data, zwlr_data_control_device_v1 *);
    static void onPrimarySelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer);

    // Members go in reverse: proxies before the connection they live on.
    std::unique_ptr<WaylandDisplay> display_;
    WaylandPtr<wl_seat, dataControl::destroySeat> seat_;
    WaylandPtr<zwlr_data_control_manager_v1, dataControl::destroyManager> manager_;
    WaylandPtr<zwlr_data_control_device_v1, dataControl::destroyDevice> device_;
    // Whether the compositor keeps a primary selection: it announces one on
    // a fresh device only then.
    bool hasPrimary_ = false;
    // The device ended (its seat went away): the connection is dropped after
    // the events at hand, and the next publication starts afresh.
    bool lost_ = false;
    // Every send request is a read: the compositor tells a source nothing of
    // the readers that only look at which forms it offers.
    std::uint64_t contentReads_ = 0;
    // Other clients' offers, which the compositor announces to every device:
    // only the latest of each selection is alive.
    Offer fresh_, clipboardOffer_, primaryOffer_;
    Selection clipboard_, primary_;
    std::list<std::unique_ptr<Transfer>> transfers_;
    // Owned by the application object when there is one, which may go first.
    QPointer<QSocketNotifier> reader_, writer_;
    QPointer<QTimer> sweeper_;
};

} // namespace orvel
