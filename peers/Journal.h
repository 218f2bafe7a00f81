#pragma once
// What a peer records of what its clients sent, for the tests that read it back: the newest entries
// within a bound on their number and on their bytes, the oldest dropped first. A test peer keeps far
// more than any test sends; a long-running peer (the sandbox) keeps a short tail, so that a client
// sending for hours, or a hostile one sending large requests, cannot grow it without end.
//
//   Journal<Bytes> frames{JournalLimits{.Entries = 1000}};
//   frames.Add(frame);
//   frames.Total();   // every entry added since the last Clear, kept or not (what Wait* helpers count)
//   frames.Copy();    // the kept ones, oldest first
//
// The newest entry is always kept, even when it alone is over the byte bound, until the next one comes.
// Not guarded: the owning peer holds its own lock around every call.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace TestPeers {

struct JournalLimits {
    std::size_t Entries = 100'000;
    std::size_t Bytes = std::size_t{256} * 1024 * 1024;
};

// What an entry costs, roughly: its own size and what it holds on the heap. Peers add overloads for
// their records (found by argument-dependent lookup).
inline std::size_t JournalBytes(const std::string& text) {
    return sizeof text + text.size();
}
inline std::size_t JournalBytes(const std::vector<std::uint8_t>& bytes) {
    return sizeof bytes + bytes.size();
}
template <class T>
std::size_t JournalBytes(const T&) {
    return sizeof(T);
}

template <class T>
class Journal {
public:
    explicit Journal(JournalLimits limits = {}) : limits_(limits) {}

    void Add(T entry) {
        bytes_ += JournalBytes(entry);
        entries_.push_back(std::move(entry));
        ++total_;
        Trim();
    }
    void Clear() {
        entries_.clear();
        bytes_ = 0;
        total_ = 0;
    }
    void SetLimits(JournalLimits limits) {
        limits_ = limits;
        Trim();
    }

    std::size_t Total() const { return total_; }
    std::size_t Kept() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const T& Back() const { return entries_.back(); }
    std::vector<T> Copy() const { return {entries_.begin(), entries_.end()}; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto rbegin() const { return entries_.rbegin(); }
    auto rend() const { return entries_.rend(); }

private:
    void Trim() {
        while (!entries_.empty() &&
               (entries_.size() > limits_.Entries || (entries_.size() > 1 && bytes_ > limits_.Bytes))) {
            bytes_ -= JournalBytes(entries_.front());
            entries_.pop_front();
        }
    }

    JournalLimits limits_;
    std::deque<T> entries_;
    std::size_t bytes_ = 0;
    std::size_t total_ = 0;
};

}  // namespace TestPeers
