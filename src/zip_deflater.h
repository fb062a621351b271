#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// An entry's data deflated whole, at zlib's default level, by libdeflate: the same bytes on
/// every platform and for any number of threads.
struct Deflated {
    std::string data;            ///< raw deflate, as a zip entry holds it
    std::uint64_t size = 0;      ///< of the data before
    std::uint32_t crc = 0;       ///< of the data before
    unsigned attributes = 0;     ///< 1 where it looks like text, by zlib's rule over it all
    const char *fault = nullptr; ///< why it could not be deflated, if it could not
};

/// Deflates pieces of data on threads of its own and gives them back in the order given:
/// the bytes are the same however many threads there are.
class ZipDeflater {
public:
    /// With `threads` threads; with none, `give` deflates on the caller's, as it does a small
    /// piece.
    explicit ZipDeflater(unsigned threads);
    /// Waits for the threads, dropping what was not taken.
    ~ZipDeflater();
    ZipDeflater(const ZipDeflater &) = delete;
    ZipDeflater &operator=(const ZipDeflater &) = delete;

    /// Hands `bytes` over to be deflated.
    void give(std::string bytes);
    /// The oldest piece given and not yet taken, once it is deflated; at least one must wait.
    Deflated take();
    /// How many pieces were given and not yet taken.
    std::size_t waiting() const { return jobs_.size(); }
    /// How many bytes those pieces held before they were deflated.
    std::uint64_t waiting_bytes() const { return waiting_bytes_; }

private:
    struct Job {
        std::string in;
        Deflated out;
        bool done = false;
    };
    void work();

    std::deque<std::unique_ptr<Job>> jobs_; ///< given, not taken, oldest first
    std::deque<Job *> todo_;                ///< given, not yet begun
    std::uint64_t waiting_bytes_ = 0;
    std::mutex mutex_;
    std::condition_variable given_;
    std::condition_variable deflated_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
