#pragma once

#include <future>
#include <system_error>
#include <utility>

// Starts the work on a thread of its own; where no thread can be had, the work is done when its
// result is first asked for, by the thread that asks.
template <typename Work>
auto startWork(Work work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(work));
    }
}
