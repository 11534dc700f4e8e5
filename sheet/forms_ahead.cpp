// SPDX-License-Identifier: GPL-3.0-or-later
// FormsAhead
//
// Notes:
// 1) A form's work is the same on any thread (the almanac's places do not
//    depend on the places worked before them), so the lines' output is the
//    one they get worked in turn; only the order in which forms are worked
//    changes.
// 2) The caller waits for its form only when a thread is working it, and
//    works a waiting form meanwhile: with two processors, the caller and
//    one thread both work forms.
#include "sheet/forms_ahead.h"

#include <algorithm>
#include <utility>

namespace tohlu::sheet {

FormsAhead::FormsAhead(unsigned threads)
{
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Thread(); });
}

FormsAhead::~FormsAhead()
{
    {
        std::lock_guard lock(lock_);
        ending_ = true;
    }
    waiting_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void FormsAhead::Add(std::string key, const sight::FormTexts& form, almanac::ExactPlace exact)
{
    auto added = std::make_shared<Form>();
    added->key = std::move(key);
    added->texts = form;
    added->exact = exact;
    {
        std::lock_guard lock(lock_);
        forms_.push_back(added);
        waiting_forms_.push_back(std::move(added));
    }
    waiting_.notify_one();
}

std::shared_ptr<FormsAhead::Form> FormsAhead::NextWaitingLocked()
{
    while (!waiting_forms_.empty()) {
        std::shared_ptr<Form> next = std::move(waiting_forms_.front());
        waiting_forms_.pop_front();
        if (next->state != State::Waiting) continue;  // dropped
        next->state = State::Working;
        return next;
    }
    return nullptr;
}

void FormsAhead::Work(std::unique_lock<std::mutex>& lock, Form& form)
{
    lock.unlock();
    sight::WholeSight worked = sight::WorkWholeSight(form.texts, form.exact);
    lock.lock();
    form.worked = std::move(worked);
    if (form.state == State::Working) form.state = State::Done;
    done_.notify_all();
}

void FormsAhead::Thread()
{
    std::unique_lock lock(lock_);
    for (;;) {
        waiting_.wait(lock, [this] { return ending_ || !waiting_forms_.empty(); });
        if (ending_) return;
        // Kept alive while worked, even if dropped meanwhile.
        if (const std::shared_ptr<Form> form = NextWaitingLocked()) Work(lock, *form);
    }
}

std::optional<sight::WholeSight> FormsAhead::Take(std::string_view key, almanac::ExactPlace exact)
{
    std::unique_lock lock(lock_);
    const auto found = std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) {
        return f->key == key && f->exact == exact;
    });
    if (found == forms_.end()) return std::nullopt;
    const std::shared_ptr<Form> form = *found;
    // The lines before it are past: their forms are no longer wanted.
    for (auto f = forms_.begin(); f != found; ++f)
        if ((*f)->state == State::Waiting || (*f)->state == State::Working)
            (*f)->state = State::Dropped;
    forms_.erase(forms_.begin(), std::next(found));
    if (form->state == State::Waiting) {
        form->state = State::Working;
        Work(lock, *form);
    }
    while (form->state == State::Working) {
        if (const std::shared_ptr<Form> other = NextWaitingLocked())
            Work(lock, *other);
        else
            done_.wait(lock);
    }
    return std::move(form->worked);
}

void FormsAhead::Clear()
{
    std::lock_guard lock(lock_);
    for (const auto& f : forms_)
        if (f->state == State::Waiting || f->state == State::Working) f->state = State::Dropped;
    forms_.clear();
    waiting_forms_.clear();
}

}  // namespace tohlu::sheet
