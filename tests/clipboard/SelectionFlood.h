// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// A hostile reader of CLIPBOARD on an X connection and a thread of its own:
// it keeps a few MULTIPLE requests in flight, each listing many pairs of one
// target into properties that do not exist, and sends the next as soon as one
// is answered, until it is told to stop. What an owner must survive without
// making its other readers, or its own program, wait.
class SelectionFlood {
public:
    struct Options {
        int pairs = 32768;    // per request: what one get of the property can hold
        int inFlight = 3;     // requests sent and not yet answered
        const char *target = "image/png";
    };
    explicit SelectionFlood(const Options &options);
    ~SelectionFlood();
    SelectionFlood(const SelectionFlood &) = delete;
    SelectionFlood &operator=(const SelectionFlood &) = delete;

    // True once its connection, windows and atoms are made.
    bool ok() const { return ok_; }
    int sent() const { return sent_; }
    // Requests answered by a SelectionNotify for that requestor and request.
    int answered() const { return answered_; }
    // No more requests; the answers still owed are waited for until `patience` has passed.
    void stop(std::chrono::milliseconds patience);
    // True once stopped and every answer arrived or the patience ran out.
    bool finished() const { return finished_; }
    // The longest a request waited for its answer.
    std::chrono::milliseconds longestWait() const { return std::chrono::milliseconds(longest_.load()); }

private:
    void run(Options options);

    std::atomic<bool> ok_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<long long> patience_{0};
    std::atomic<int> sent_{0};
    std::atomic<int> answered_{0};
    std::atomic<long long> longest_{0};
    std::thread thread_;
};
