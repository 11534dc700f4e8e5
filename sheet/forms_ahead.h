// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of the lines read ahead of the one being reduced, worked on
// threads of their own while it is: the almanac is most of a whole sight's
// work, and each form is worked from its texts alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sight/whole_sight.h"

namespace tohlu::sheet {

class FormsAhead {
public:
    // threads beside the caller's, which works forms too while it waits.
    explicit FormsAhead(unsigned threads);
    FormsAhead(const FormsAhead&) = delete;
    FormsAhead& operator=(const FormsAhead&) = delete;
    // Waits for the forms being worked, then ends the threads.
    ~FormsAhead();

    // A form to work, known by its key (FormKey).
    void Add(std::string key, const sight::FormTexts& form, almanac::ExactPlace exact);

    // The work of the form of that key and exact place, if it was added: a
    // thread's, or the caller's own when no thread has begun it; the forms
    // added before it are dropped. None when it was not added.
    std::optional<sight::WholeSight> Take(std::string_view key, almanac::ExactPlace exact);

    // Drops every form added: their lines are to be read anew.
    void Clear();

private:
    enum class State { Waiting, Working, Done, Dropped };
    struct Form {
        std::string key;
        sight::FormTexts texts;
        almanac::ExactPlace exact;
        State state = State::Waiting;
        sight::WholeSight worked;
    };

    // The next form no one works, marked as worked (under the lock); null
    // for none.
    std::shared_ptr<Form> NextWaitingLocked();
    // Works the form (the lock let go meanwhile) and marks it done.
    void Work(std::unique_lock<std::mutex>& lock, Form& form);
    void Thread();

    std::mutex lock_;
    std::condition_variable waiting_;                  // a form added, or the end
    std::condition_variable done_;                     // a form worked
    std::deque<std::shared_ptr<Form>> forms_;          // in the order added, not yet taken
    std::deque<std::shared_ptr<Form>> waiting_forms_;  // those no one has begun
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tohlu::sheet
